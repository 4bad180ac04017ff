#include "game/Base/LogicGame.h"

#include <exception>
#include <string>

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

// One SetTime call's state, shared by the tween's update and done actions.
struct TimerRecord {
    float time = 0;
    float eachTime = 0;
    std::function<void(float, float)> actEachTime;
    std::function<void()> actDone;
    float elapsed = 0;
    float nextTick = 0;
};

std::string ErrorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

void OnTimerUpdate(TimerRecord& r, float v) {
    r.elapsed = v;
    if (!r.actEachTime) return;
    // A zero-length timer counts as done.
    const float fraction = r.time > 0 ? engine::Maths::Clamp01(v / r.time) : 1.0f;
    try {
        if (r.eachTime <= 0) {
            r.actEachTime(fraction, v);
        } else if (v >= r.nextTick) {
            r.actEachTime(fraction, v);
            r.nextTick += r.eachTime;
        }
    } catch (...) {
        engine::Debug::LogError("[SetTime EachTime Bug] time=" + engine::ToString(r.time) +
                                ", elapsed=" + engine::ToString(r.elapsed) + ", eachTime=" +
                                engine::ToString(r.eachTime) + ". Error: " + ErrorText(std::current_exception()));
    }
}

void OnTimerDone(TimerRecord& r) {
    if (!r.actDone) return;
    try {
        r.actDone();
    } catch (...) {
        engine::Debug::LogError("[SetTime Done Bug] time=" + engine::ToString(r.time) + ", eachTime=" +
                                engine::ToString(r.eachTime) + ". Error: " + ErrorText(std::current_exception()));
    }
}

}  // namespace

LogicGame::TimerHandle LogicGame::SetTime(float time, std::function<void()> actDone,
                                          std::function<void(float fraction, float elapsed)> actEachTime,
                                          float eachTime) {
    auto record = std::make_shared<TimerRecord>();
    record->time = time;
    record->eachTime = eachTime;
    record->actEachTime = std::move(actEachTime);
    record->actDone = std::move(actDone);
    engine::TweenPtr tween = engine::Tweens::To([] { return 0.0f; }, [record](float v) { OnTimerUpdate(*record, v); },
                                                time, time);
    tween->SetEase(engine::Ease::Linear)->OnComplete([record] { OnTimerDone(*record); });
    return tween;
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
