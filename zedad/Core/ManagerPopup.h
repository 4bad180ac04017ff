#pragma once
// The framework's popup layer: popups kept under the manager's transform behind one shared shadow,
// reused when inactive or loaded by their class name through the keyed content loader.
#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "zedad/Core/AsyncResult.h"
#include "zedad/Core/EasyButton.h"
#include "zedad/Core/ManagerAsset.h"
#include "zedad/Core/ManagerEvent.h"

namespace Zedad {

class Popup : public engine::ScriptBehaviour {
public:
    std::vector<engine::Ref<EasyButton>> btnClose;
    bool init = false;

    // Once: every close button hides this popup (through the virtual Hide).
    virtual void Init();
    // Deactivates the popup, then raises EVENT_POPUP_CLOSE with the popup (a Ref<Popup>) as payload.
    virtual void Hide();
};

class ManagerPopup : public engine::ScriptBehaviour {
public:
    engine::Ref<engine::Transform> nShadow;
    std::vector<engine::Ref<Popup>> listPopup;

    // The last manager created (null once it is destroyed).
    static ManagerPopup* Instance() { return sInstance.Get(); }

    void Awake() override;
    void OnDestroy() override;

    // Shows a popup of type T on Instance: an inactive one is reused, else the template stored under T's
    // class name is loaded and copied. A missing manager or template ends the result with an error.
    template <class T>
    std::shared_ptr<AsyncResult<T*>> ShowPopup();
    // The close listener: the shadow goes behind every popup and stays on while any popup is shown.
    void CheckPopup(std::any e);
    static bool IsShowing();

    // T's class name without its namespace: the content key of its template.
    template <class T>
    static std::string KeyOf() {
        std::string name = engine::DemangleTypeName(typeid(T));
        const size_t colon = name.rfind("::");
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }

private:
    static inline engine::Ref<ManagerPopup> sInstance;
    // Activates the popup and puts it on top with the shadow right under it.
    static void Present(ManagerPopup* manager, Popup* popup);
    template <class T>
    static void Fail(const std::shared_ptr<AsyncResult<T*>>& result, const std::string& text) {
        engine::Debug::LogError(text);
        result->SetException(std::make_exception_ptr(std::runtime_error(text)));
    }
};

template <class T>
std::shared_ptr<AsyncResult<T*>> ManagerPopup::ShowPopup() {
    static_assert(std::is_base_of_v<Popup, T>, "ShowPopup needs a Popup type");
    auto result = AsyncResult<T*>::Make();
    ManagerEvent::RaiseEvent(EventCMD::EVENT_POPUP_SHOW, std::type_index(typeid(T)));
    ManagerPopup* manager = Instance();
    if (manager == nullptr) {
        Fail(result, "ManagerPopup.ShowPopup: no popup manager for " + KeyOf<T>());
        return result;
    }
    for (auto& ref : manager->listPopup) {
        T* popup = dynamic_cast<T*>(ref.Get());
        if (popup == nullptr || popup->gameObject()->activeSelf()) continue;
        Present(manager, popup);
        result->SetResult(popup);
        return result;
    }
    const std::string key = KeyOf<T>();
    auto load = ManagerAsset::LoadAssetAsync<engine::GameObject>(key, nullptr);
    load->OnCompleted([result, load, key](engine::AsyncOperation&) {
        engine::GameObject* stored = load->Result();
        T* source = stored ? stored->GetComponent<T>() : nullptr;
        if (source == nullptr) {
            Fail(result, "ManagerPopup.ShowPopup: no popup template " + key);
            return;
        }
        ManagerPopup* current = Instance();
        if (current == nullptr) {
            Fail(result, "ManagerPopup.ShowPopup: the popup manager is gone before " + key + " loaded");
            return;
        }
        T* popup = engine::Instantiate(source, current->transform());
        current->listPopup.emplace_back(popup);
        Present(current, popup);
        result->SetResult(popup);
    });
    return result;
}

}  // namespace Zedad
