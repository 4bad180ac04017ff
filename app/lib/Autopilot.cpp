#include "app/lib/Autopilot.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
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
// Seconds to wait in a new level before touching the sling (the curtain uncovers the level meanwhile),
// how long the pull takes, how long to watch for the drill to fly after letting go, and the pause
// before another try.
constexpr float kSettleSeconds = 1.3f;
constexpr float kPullSeconds = 0.25f;
constexpr float kCheckSeconds = 0.2f;
constexpr float kRetrySeconds = 0.3f;

}  // namespace

void Autopilot::Enter(Phase phase) {
    mPhase = phase;
    mPhaseStart = engine::Time::time();
}

float Autopilot::InPhase() const { return engine::Time::time() - mPhaseStart; }

void Autopilot::NewLevel() {
    gView = View{};
    Enter(Phase::Wait);
    mWait = kSettleSeconds;
    if (mTouching) engine::Input::Inject(engine::InputEvent::TouchEnd(0, mTouchPos));
    mTouching = false;
    mSwipeSign = 1.0f;
}

void Autopilot::BeforeFrame() {
    if (mMode == AutopilotMode::Off) return;
    Find();
    if (!gView.found) return;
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
        Enter(Phase::Driving);
        return;
    }
    const engine::Vector3 start = sling->initialPosition;
    const float pullZ = sling->minZ + (1.0f - kPullPower) * sling->maxZ;
    const engine::Vector3 target(start.x, start.y, pullZ);
    switch (mPhase) {
        case Phase::Wait:
            // The drill hangs on the sling's handle once the level is set up.
            if (InPhase() >= mWait && drill->transform()->parent() == sling->objDrag->transform()) {
                engine::Input::Inject(engine::InputEvent::PointerDown(ToScreen(sling->objDrag->transform()->position())));
                Enter(Phase::Pull);
            }
            break;
        case Phase::Pull:
            // Aim again every frame: the camera follows the drill as it is pulled back.
            engine::Input::Inject(engine::InputEvent::PointerMove(ToScreen(target)));
            if (InPhase() >= kPullSeconds) Enter(Phase::Release);
            break;
        case Phase::Release:
            engine::Input::Inject(engine::InputEvent::PointerUp(ToScreen(target)));
            Enter(Phase::Check);
            break;
        case Phase::Check:
            // Still hanging on the sling: the press was not taken (too early, say). Try again.
            if (InPhase() >= kCheckSeconds) {
                Enter(Phase::Wait);
                mWait = kRetrySeconds;
            }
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
