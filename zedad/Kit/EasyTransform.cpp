/*
 * Drives one object's transform and canvas group a step at a time. Start captures the starting
 * scale and alpha, then the engine callback matching UpdateType, or an owner when IsManualUpdate
 * is set, calls ManualUpdate. Scale and fade share a pattern: a timer drives a blend between two
 * ends, which swap when a pass is full, so the motion runs back and forth.
 */
#include "zedad/Kit/EasyTransform.h"

#include <utility>

#include "engine/core/Time.h"
#include "engine/math/Maths.h"
#include "zedad/Core/Ez.h"

namespace Zedad {

bool EasyTransform::Spins() const {
    // Compares the squared length, so 1e-10 means a rotation vector shorter than 1e-5 counts as no
    // spin.
    return (Rotate - engine::Vector3::Zero()).SqrMagnitude() >= 1e-10f;
}

void EasyTransform::Start() {
    engine::Transform* t = transform();
    if (Spins()) {
        // A random phase, so spinners placed together do not turn in step.
        const int r = Ez::Random(0, 360);
        t->SetEulerAngles(t->eulerAngles() + Rotate * static_cast<float>(r));
        if (RotateRandom) RotateDirection = Ez::Random(0, 2) == 1 ? 1 : -1;
    }
    // Overwrites any ScaleFrom set earlier: the first pass begins at the scale the object has now.
    if (IsScale) ScaleFrom = t->localScale();
    if (IsFade) {
        canvasGroup = GetComponent<engine::CanvasGroup>();
        if (!canvasGroup)
            IsFade = false;
        else
            FadeFrom = canvasGroup->alpha();
    }
}

void EasyTransform::Update() {
    if (!IsManualUpdate && UpdateType == Zedad::UpdateType::UPDATE) ManualUpdate();
}
void EasyTransform::FixedUpdate() {
    if (!IsManualUpdate && UpdateType == Zedad::UpdateType::FIXED_UPDATE) ManualUpdate();
}
void EasyTransform::LateUpdate() {
    if (!IsManualUpdate && UpdateType == Zedad::UpdateType::LATE_UPDATE) ManualUpdate();
}

float EasyTransform::StepTime() const {
    const bool fixed = UpdateType == Zedad::UpdateType::FIXED_UPDATE;
    if (IsTimeScale) return fixed ? Ez::FixedTimeMod() : Ez::TimeMod();
    return fixed ? engine::Time::fixedDeltaTime() : engine::Time::deltaTime();
}

void EasyTransform::ManualUpdate() {
    engine::Transform* t = transform();
    if (engine::Transform* target = FollowTarget.Get())
        t->SetPosition(target->position() + FollowTargetOffset);
    // Comes after the follow step so that the aim is taken from the new position.
    if (engine::Transform* look = LookAtTarget.Get()) t->LookAt(look->position());
    if (Spins()) {
        const float dt = UpdateType == Zedad::UpdateType::FIXED_UPDATE ? Ez::FixedTimeMod() : Ez::TimeMod();
        t->SetEulerAngles(t->eulerAngles() + Rotate * (dt * static_cast<float>(RotateDirection)));
    }
    if (IsScale) {
        ScaleTimer += StepTime();
        // A zero length jumps straight to the end of each pass.
        const float u = ScaleTime > 0.0f ? engine::Maths::Clamp01(ScaleTimer / ScaleTime) : 1.0f;
        // With ScaleFrom 1, ScaleTo 3, ScaleTime 2 and a timer of 0.5, u is 0.25 and the scale
        // 1.5.
        t->SetLocalScale(ScaleFrom + (ScaleTo - ScaleFrom) * u);
        if (u >= 1.0f) {
            std::swap(ScaleFrom, ScaleTo);
            ScaleTimer = 0.0f;
        }
    }
    if (IsFade) {
        engine::CanvasGroup* group = canvasGroup.Get();
        // The group can vanish after Start; fade is the last effect, so returning skips nothing
        // else.
        if (group == nullptr) return;
        FadeTimer += StepTime();
        const float u = FadeTime > 0.0f ? engine::Maths::Clamp01(FadeTimer / FadeTime) : 1.0f;
        group->SetAlpha(FadeFrom + (FadeTo - FadeFrom) * u);
        if (u >= 1.0f) {
            std::swap(FadeFrom, FadeTo);
            FadeTimer = 0.0f;
        }
    }
}

}  // namespace Zedad
