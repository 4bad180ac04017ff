#pragma once
// A scene-wide holder of small UI effects. The effect operations are placeholders: they return 0 or
// only look at their target, and never call their callbacks.
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Image.h"

namespace Utilities::Components {

class SimpleLeanFX : public engine::ScriptBehaviour {
public:
    SimpleLeanFX() = default;
    SimpleLeanFX(const SimpleLeanFX&) = default;

    engine::AnimationCurve mBubbleAnim;
    engine::AnimationCurve mFadeInAndOutAnim;
    engine::AnimationCurve mShakeAnim;
    engine::Ref<engine::Image> imgTest;
    engine::Ref<engine::Transform> transformTest;

    static SimpleLeanFX* instance() { return mInstance().Get(); }

    // The first instance stays; a later one destroys its object.
    void Start() override;

    int Bubble(engine::Transform* pTarget, const engine::Vector3& defaultScale, float time,
               std::function<void()> pOnFinished);
    int SimulateBubble(engine::Transform* pTarget, const engine::Vector3& defaultScale, float pFrom, float pTo,
                       const engine::AnimationCurve& pAnim, float time, std::function<void()> pOnFinished);
    int SingleHightLight(engine::Image* pTarget, float time, std::function<void()> pOnFinished);
    void Shake(engine::Transform* pTarget, float pTime, float pIntensity, std::function<void()> pOnFinished);
    void FadeIn(engine::Image* pImage, float pTime, std::function<void()> pOnFinished);
    void FadeOut(engine::Image* pImage, float pTime, std::function<void()> pOnFinished);
    void CreateAnimationCurves();

private:
    static engine::Ref<SimpleLeanFX>& mInstance();
};

}  // namespace Utilities::Components
