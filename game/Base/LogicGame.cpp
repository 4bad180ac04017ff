#include "game/Base/LogicGame.h"

#include <exception>
#include <string>

#include "engine/base/BlockPool.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Maths.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/render/Camera.h"
#include "engine/text/NumberFormat.h"
#include "engine/tween/Tween.h"

namespace Vedeva {

float LogicGame::TIME_SCALE = 1.0f;

namespace {

std::string ErrorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// One SetTime call: a float tween from 0 to `time` over `time` seconds, linear, whose value goes to the
// tick bookkeeping and whose completion runs the done action. The call's state lives in the tween, which
// comes from the engine's block pool.
class GameTimer final : public engine::Tween {
public:
    GameTimer(float time, LogicGame::DoneAction actDone, LogicGame::TickAction actEachTime, float eachTime)
        : Tween(time), mTime(time), mEachTime(eachTime), mActEachTime(std::move(actEachTime)), mActDone(std::move(actDone)) {
        InitEase(engine::Ease::Linear);
    }

    // The completion callback only points back at the timer (the timer owns it).
    void Arm() {
        GameTimer* self = this;
        OnComplete([self] { self->Done(); });
    }

protected:
    void Render(double position, int64_t loopIndex) override {
        // As a float tween from 0 writes its value: the ends exactly, in between start + (end - start) p.
        const float p = Progress(position, loopIndex);
        Update(p == 1.0f ? mTime : (p == 0.0f ? 0.0f : 0.0f + (mTime - 0.0f) * p));
    }

private:
    void Update(float v) {
        mElapsed = v;
        if (!mActEachTime) return;
        // A zero-length timer counts as done.
        const float fraction = mTime > 0 ? engine::Maths::Clamp01(v / mTime) : 1.0f;
        try {
            if (mEachTime <= 0) {
                mActEachTime(fraction, v);
            } else if (v >= mNextTick) {
                mActEachTime(fraction, v);
                mNextTick += mEachTime;
            }
        } catch (...) {
            engine::Debug::LogError("[SetTime EachTime Bug] time=" + engine::ToString(mTime) +
                                    ", elapsed=" + engine::ToString(mElapsed) + ", eachTime=" +
                                    engine::ToString(mEachTime) + ". Error: " + ErrorText(std::current_exception()));
        }
    }

    void Done() {
        if (!mActDone) return;
        try {
            mActDone();
        } catch (...) {
            engine::Debug::LogError("[SetTime Done Bug] time=" + engine::ToString(mTime) + ", eachTime=" +
                                    engine::ToString(mEachTime) + ". Error: " + ErrorText(std::current_exception()));
        }
    }

    float mTime;
    float mEachTime;
    LogicGame::TickAction mActEachTime;
    LogicGame::DoneAction mActDone;
    float mElapsed = 0;
    float mNextTick = 0;
};

}  // namespace

LogicGame::TimerHandle LogicGame::SetTime(float time, DoneAction actDone, TickAction actEachTime, float eachTime) {
    auto timer = std::allocate_shared<GameTimer>(engine::PoolAllocator<GameTimer>(), time, std::move(actDone),
                                                 std::move(actEachTime), eachTime);
    timer->Arm();
    engine::Tweens::Register(timer);
    return timer;
}

float LogicGame::deltaTime() { return engine::Time::deltaTime() * TIME_SCALE; }

namespace {
// Where the main camera's ray through a viewport point meets the ground plane y = 0. No camera, a ray
// parallel to the ground or a hit behind the camera give no hit.
bool GroundHit(const engine::Vector3& viewport, engine::Vector3& hit) {
    engine::Camera* cam = engine::Camera::main();
    if (cam == nullptr) return false;
    engine::Ray ray = cam->ViewportPointToRay(viewport);
    engine::Plane ground(engine::Vector3::Up(), engine::Vector3::Zero());
    float enter = 0;
    if (!ground.Raycast(ray, enter)) return false;
    hit = ray.GetPoint(enter);
    return true;
}
}  // namespace

engine::Vector3 LogicGame::GetTopScreenZAdvanced() {
    engine::Vector3 hit;
    return GroundHit({0.5f, 1, 0}, hit) ? engine::Vector3(0, 0, hit.z) : engine::Vector3::Zero();
}
engine::Vector3 LogicGame::GetRightScreenZAdvanced() {
    engine::Vector3 hit;
    return GroundHit({1, 0.5f, 0}, hit) ? engine::Vector3(hit.x, 0, 0) : engine::Vector3::Zero();
}
engine::Vector3 LogicGame::GetLeftScreenZAdvanced() {
    engine::Vector3 hit;
    return GroundHit({0, 0.5f, 0}, hit) ? engine::Vector3(hit.x, 0, 0) : engine::Vector3::Zero();
}

}  // namespace Vedeva
