/*
 * Funnels left clicks and submits into Press, which drops both while the button is inactive or not
 * interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Press() {
    if (!IsActive() || !IsInteractable()) return;
    mOnClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button() != InputButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) { Press(); }

}  // namespace engine
