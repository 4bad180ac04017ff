#pragma once
// A selectable that raises its click event when clicked (or submitted) while interactable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    using ButtonClickedEvent = UIEvent<>;

    Button() = default;
    Button(const Button&) = default;

    ButtonClickedEvent& onClick() { return mOnClick; }
    const ButtonClickedEvent& onClick() const { return mOnClick; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

protected:
    // Raises the click event when active and interactable.
    void Press();

private:
    ButtonClickedEvent mOnClick;
};

}  // namespace engine
