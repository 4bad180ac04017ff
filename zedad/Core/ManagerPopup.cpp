/*
 * Closes popups and keeps the shared shadow in step with them. Hide switches a popup's object off
 * and raises the close event; the manager listens for it from Awake to OnDestroy and rescans its
 * list to decide whether the shadow stays on. Present does the reverse for a popup about to be
 * shown.
 */
#include "zedad/Core/ManagerPopup.h"

namespace Zedad {

void Popup::Init() {
    if (init) return;
    init = true;
    engine::Ref<Popup> self(this);
    for (auto& button : btnClose) {
        if (!button) continue;
        button->OnClick([self] {
            // The Ref is looked up at click time, so a click after the popup is destroyed does
            // nothing.
            if (Popup* p = self.Get()) p->Hide();
        });
    }
}

void Popup::Hide() {
    gameObject()->SetActive(false);
    // Raised after the deactivation, so that CheckPopup's scan of active popups no longer counts
    // this one.
    ManagerEvent::RaiseEvent(EventCMD::EVENT_POPUP_CLOSE, engine::Ref<Popup>(this));
}

void ManagerPopup::Awake() {
    sInstance = this;
    ManagerEvent::RegEvent(EventCMD::EVENT_POPUP_CLOSE, EventCallback::Bind(this, &ManagerPopup::CheckPopup));
}

void ManagerPopup::OnDestroy() {
    ManagerEvent::RemoveEvent(EventCMD::EVENT_POPUP_CLOSE,
                              EventCallback::Bind(this, &ManagerPopup::CheckPopup));
}

void ManagerPopup::CheckPopup(std::any) {
    ManagerPopup* source = Instance() ? Instance() : this;
    bool any = false;
    for (auto& ref : source->listPopup) {
        if (Popup* p = ref.Get(); p != nullptr && p->gameObject()->activeSelf()) {
            any = true;
            break;
        }
    }
    if (engine::Transform* shadow = nShadow.Get()) {
        shadow->SetAsFirstSibling();
        shadow->gameObject()->SetActive(any);
    }
}

bool ManagerPopup::IsShowing() {
    ManagerPopup* manager = Instance();
    if (manager == nullptr) return false;
    for (auto& ref : manager->listPopup)
        if (Popup* p = ref.Get(); p != nullptr && p->gameObject()->activeSelf()) return true;
    return false;
}

void ManagerPopup::Present(ManagerPopup* manager, Popup* popup) {
    popup->gameObject()->SetActive(true);
    if (engine::Transform* shadow = manager->nShadow.Get()) {
        shadow->gameObject()->SetActive(true);
        // The order matters: the shadow goes last first, then the popup goes last and so ends up
        // directly above it.
        shadow->SetAsLastSibling();
    }
    popup->transform()->SetAsLastSibling();
}

}  // namespace Zedad
