#pragma once
// The lose popup: its replay button runs the curtain and reloads the saved level.
#include "engine/core/Ref.h"
#include "utilities/UI/PanelController.h"

namespace Utilities::Components {
class JustButton;
}

class PopupLose : public Utilities::Pattern::UI::PanelController {
public:
    PopupLose() = default;
    PopupLose(const PopupLose& other) = default;

    engine::Ref<Utilities::Components::JustButton> btnReplay;  // editor

    // Adds the click listener.
    void Start() override;
    void Replay();
};
