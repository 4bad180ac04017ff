#pragma once
// Scene holder of the character's touch pads and camera rig, and the name label that follows a character.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/services/FreeLookCamera.h"
#include "engine/text/StringUtil.h"
#include "engine/ui/Text.h"
#include "zedad/Kit/EasyTouch.h"
#include "zedad/Kit/EasyTransform.h"

namespace Zedad {

class LogicControl : public engine::ScriptBehaviour {
public:
    // Nothing in the template assigns it; the scene's own code may.
    static inline engine::Ref<LogicControl> Instance;
    engine::Ref<EasyTouch> ControllerCam;
    engine::Ref<engine::FreeLookCamera> freeLookCamera;
    engine::Ref<EasyTouch> ControllerMove;
    engine::Ref<EasyTouch> Btn;
};

class PlayerUI : public engine::ScriptBehaviour {
public:
    engine::Ref<Zedad::EasyTransform> easyTransform;
    engine::Ref<engine::Text> txtName;

    Zedad::EasyTransform* EasyTransform() {
        if (!easyTransform) easyTransform = GetComponent<Zedad::EasyTransform>();
        return easyTransform.Get();
    }
    // Follows `player` and shows `name` in upper case.
    void Init(engine::Transform* player, const std::string& name) {
        if (Zedad::EasyTransform* et = EasyTransform()) et->FollowTarget = player;
        if (txtName) txtName->SetText(engine::ToUpper(name));
    }
};

}  // namespace Zedad
