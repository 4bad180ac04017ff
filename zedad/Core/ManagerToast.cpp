/*
 * Shows queued messages one at a time on a single canvas. AddToast appends a message and starts
 * the display when it is the only one; ShowToast then lays out the text, fades it in, holds it,
 * fades it out and takes it off the queue. The message stays at the front while shown, so later
 * ones just wait their turn.
 */
#include "zedad/Core/ManagerToast.h"

#include "engine/ui/RectTransform.h"

namespace Zedad {

namespace {
// Alpha change per frame, so the fade length depends on the frame rate: 33 steps reach 0.99 and
// the 34th is set to 1.
constexpr float kFadeStep = 0.03f;
}

void ManagerToast::Awake() {
    if (!sInstance) sInstance = this;
}

void ManagerToast::Show(const std::string& mess, float time) {
    if (ManagerToast* m = Instance()) m->AddToast(mess, time);
}

void ManagerToast::SetAlpha(float a) {
    if (canvas) canvas->SetAlpha(a);
}

void ManagerToast::StartDisplay() {
    // Routines run only on an active object; OnEnable resumes the display when it is switched on.
    if (mDisplay.IsRunning() || !gameObject()->activeInHierarchy()) return;
    SetAlpha(0.0f);
    mDisplay = StartCoroutine(ShowToast());
}

void ManagerToast::OnEnable() {
    if (!listToast.empty()) StartDisplay();
}

void ManagerToast::AddToast(const std::string& mess, float time) {
    // Only the newest entry is compared: A, B, A queues all three, while a repeat right after A is
    // dropped along with its time.
    if (!listToast.empty() && listToast.back().mess == mess) return;
    listToast.emplace_back(mess, time);
    if (listToast.size() == 1) StartDisplay();
}

engine::Routine ManagerToast::ShowToast() {
    while (!listToast.empty()) {
        // A copy, because AddToast may reallocate the list while this routine is suspended.
        const Toast entry = listToast.front();
        if (txtContent) txtContent->SetText(entry.mess);
        // Lifts the cap a previous long message may have left, so the width measured below is that
        // of the new text.
        if (layoutElement) layoutElement->SetPreferredWidth(-1.0f);
        if (layoutGroup) layoutGroup->SetChildControlWidth(true);
        co_await engine::NextFrame();  // the layout sizes the label to its text
        // Also when the toast was queued between frames, before any layout pass saw the new text.
        if (layoutGroup) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(layoutGroup->rectTransform());
        if (txtContent && layoutElement && txtContent->rectTransform()->rect().width > maxWidth)
            layoutElement->SetPreferredWidth(maxWidth);
        SetAlpha(0.0f);
        co_await engine::NextFrame();

        float alpha = 0.0f;
        for (;;) {
            const bool last = alpha + kFadeStep > 1.0f;
            alpha = last ? 1.0f : alpha + kFadeStep;
            SetAlpha(alpha);
            co_await engine::NextFrame();
            if (last) break;
        }
        co_await engine::WaitForSeconds(entry.time);
        SetAlpha(1.0f);
        co_await engine::NextFrame();

        alpha = 1.0f;
        for (;;) {
            if (alpha - kFadeStep < 0.0f) {
                SetAlpha(0.0f);
                if (!listToast.empty()) listToast.erase(listToast.begin());
                break;
            }
            alpha -= kFadeStep;
            SetAlpha(alpha);
            co_await engine::NextFrame();
        }
    }
}

}  // namespace Zedad
