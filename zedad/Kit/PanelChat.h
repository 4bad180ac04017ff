#pragma once
// A local chat box: a collapsed view with the latest line, an open view with the lines and an input
// field. Sent text is only shown here, prefixed "Me: ".
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "zedad/Core/EasyButton.h"

namespace Zedad {

class PanelChat : public engine::ScriptBehaviour {
public:
    engine::Ref<EasyButton> btnShow;
    engine::Ref<EasyButton> btnHide;
    engine::Ref<engine::GameObject> offChat;
    engine::Ref<engine::Text> txtCurrent;
    engine::Ref<engine::GameObject> onChat;
    // The pool of line labels; element 0 is the template copied when no label is free.
    std::vector<engine::Ref<engine::Text>> listChat;
    engine::Ref<engine::InputField> inChat;
    engine::Ref<EasyButton> btnSend;
    engine::Ref<engine::RectTransform> rectTransform;

    void Awake() override;
    void Update() override;

    void OnClickShow();
    void OnClickHide();
    void OnClickSend();

private:
    engine::Routine Rebuild();
};

}  // namespace Zedad
