#include "app/lib/Autopilot.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/Obstacle/StoneDrop.h"
#include "game/Player/DiggerController.h"
#include "game/Player/InputSling.h"
#include "game/Player/StatDigger.h"
#include "game/UI/PopupComplete.h"
#include "game/UI/PopupLose.h"
#include "game/UI/UIGameplay.h"
#include "utilities/UI/JustButton.h"

namespace digger {

namespace {

// What the autopilot looks at in the current level, found once per level.
struct View {
    engine::Ref<InputSling> sling;
    engine::Ref<Vedeva::DiggerController> drill;
    std::vector<engine::Ref<StoneDrop>> stones;
    bool found = false;
};
View gView;

void Find() {
    if (gView.found && gView.sling && gView.drill) return;
    gView = View{};
    gView.sling = engine::FindObjectOfType<InputSling>();
    gView.drill = engine::FindObjectOfType<Vedeva::DiggerController>();
    for (StoneDrop* s : engine::FindObjectsOfType<StoneDrop>()) gView.stones.emplace_back(s);
    gView.found = gView.sling && gView.drill;
}

engine::Vector2 ToScreen(const engine::Vector3& world) {
    engine::Camera* cam = engine::Camera::main();
    if (cam == nullptr) return {0, 0};
    engine::Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

// Swipe step in pixels per frame: well above the drill's swipe threshold for touches and for the
// pointer axis that mirrors the first touch.
constexpr float kSwipeStep = 20.0f;
// Frames to wait in a new level before touching the sling (the curtain uncovers the level meanwhile).
constexpr int kSettleFrames = 40;
constexpr int kPullFrames = 12;

}  // namespace

void Autopilot::NewLevel() {
    gView = View{};
    mPhase = Phase::Wait;
    mFramesInPhase = 0;
    if (mTouching) engine::Input::Inject(engine::InputEvent::TouchEnd(0, mTouchPos));
    mTouching = false;
    mSwipeSign = 1.0f;
}

void Autopilot::BeforeFrame() {
    if (mMode == AutopilotMode::Off) return;
    Find();
    if (!gView.found) return;
    ++mFramesInPhase;
    if (mPhase != Phase::Driving) {
        Launch();
    } else if (mMode == AutopilotMode::Full) {
        Steer();
    }
}

void Autopilot::Launch() {
    InputSling* sling = gView.sling.Get();
    Vedeva::DiggerController* drill = gView.drill.Get();
    if (sling == nullptr || drill == nullptr || !sling->objDrag) return;
    if (drill->isStartMove) {
        mPhase = Phase::Driving;
        return;
    }
    const engine::Vector3 handle = sling->objDrag->transform()->position();
    const engine::Vector3 start = sling->initialPosition;
    const float pullZ = sling->minZ + (1.0f - kPullPower) * sling->maxZ;
    const engine::Vector3 target(start.x, start.y, pullZ);
    switch (mPhase) {
        case Phase::Wait:
            // The sling is ready once it has the camera and the drill hangs on its handle.
            if (mFramesInPhase >= kSettleFrames && sling->mainCam && sling->canDrag &&
                drill->transform()->parent() == sling->objDrag->transform()) {
                engine::Input::Inject(engine::InputEvent::PointerDown(ToScreen(handle)));
                mPhase = Phase::Pull;
                mFramesInPhase = 0;
            }
            break;
        case Phase::Press:
        case Phase::Pull:
            // Aim again every frame: the camera follows the drill as it is pulled back.
            engine::Input::Inject(engine::InputEvent::PointerMove(ToScreen(target)));
            if (mFramesInPhase >= kPullFrames) {
                mPhase = Phase::Release;
                mFramesInPhase = 0;
            }
            break;
        case Phase::Release:
            engine::Input::Inject(engine::InputEvent::PointerUp(ToScreen(target)));
            mPhase = Phase::Driving;
            mFramesInPhase = 0;
            break;
        case Phase::Driving: break;
    }
}

void Autopilot::Steer() {
    Vedeva::DiggerController* drill = gView.drill.Get();
    if (drill == nullptr) return;
    if (!drill->isStartMove) {
        // Lost (or not yet launched): let go.
        if (mTouching) engine::Input::Inject(engine::InputEvent::TouchEnd(0, mTouchPos));
        mTouching = false;
        return;
    }
    const float z = StatDigger::posZ;
    bool stoneAhead = false;
    for (const auto& ref : gView.stones) {
        StoneDrop* s = ref.Get();
        if (s == nullptr || !s->gameObject()->activeInHierarchy()) continue;
        const float ahead = s->transform()->position().z - z;
        if (ahead > -1.5f && ahead < kStoneLookAhead) stoneAhead = true;
    }
    if (!stoneAhead) {
        if (mTouching) engine::Input::Inject(engine::InputEvent::TouchEnd(0, mTouchPos));
        mTouching = false;
        return;
    }
    if (!mTouching) {
        mTouchPos = {390, 700};
        mSwipeSign = 1.0f;
        engine::Input::Inject(engine::InputEvent::TouchBegin(0, mTouchPos));
        mTouching = true;
        return;
    }
    // Swipe towards one side until the roll reaches its limit, then back.
    const float roll = drill->_currentZRotation;
    if (mSwipeSign > 0 && roll >= drill->limitAngle.y - 0.01f) mSwipeSign = -1.0f;
    else if (mSwipeSign < 0 && roll <= drill->limitAngle.x + 0.01f) mSwipeSign = 1.0f;
    mTouchPos.x += mSwipeSign * kSwipeStep;
    engine::Input::Inject(engine::InputEvent::TouchMove(0, mTouchPos));
}

bool Autopilot::PressPopupButton() {
    UIGameplay* hud = UIGameplay::Instance.Get();
    if (hud == nullptr) return false;
    if (PopupComplete* win = hud->popupComplete.Get(); win != nullptr && win->IsShowing() && win->btnContinue) {
        win->btnContinue->onClick().Invoke();
        return true;
    }
    if (PopupLose* lose = hud->popupLose.Get(); lose != nullptr && lose->IsShowing() && lose->btnReplay) {
        lose->btnReplay->onClick().Invoke();
        return true;
    }
    return false;
}

}  // namespace digger
