#pragma once
// The win popup: its continue button runs the curtain and loads the saved (already advanced) level.
#include "engine/core/Ref.h"
#include "utilities/UI/PanelController.h"

namespace Utilities::Components {
class JustButton;
}

class PopupComplete : public Utilities::Pattern::UI::PanelController {
public:
    PopupComplete() = default;
    PopupComplete(const PopupComplete& other) = default;

    engine::Ref<Utilities::Components::JustButton> btnContinue;  // editor

    // Adds the click listener, then switches the scene's fog off.
    void Start() override;
    void OnContinue();
};
