// Shortcuts on material properties.
#include "TweenTestUtil.h"
#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/tween/MaterialTweens.h"

using namespace engine;

namespace {

class MaterialTweensTest : public TweenTest {};

TEST_F(MaterialTweensTest, MaterialColourAndFloat) {
    Material* m = Material::Create();
    m->SetColor("_Color", Color(1, 1, 1, 1));
    m->SetFloat("_Glow", 0.0f);
    TweenColor(m, Color(0, 0, 0, 1), 0.5f)->SetEase(Ease::Linear);
    TweenFloat(m, 2.0f, "_Glow", 0.5f)->SetEase(Ease::Linear);
    // Half of the 0.5 s duration with a linear ease: the colour channel goes from 1 to 0.5 and the
    // float from 0 to 1.
    Engine::Step(0.25f);
    EXPECT_NEAR(m->GetColor("_Color").g, 0.5f, 1e-5f);
    EXPECT_NEAR(m->GetFloat("_Glow"), 1.0f, 1e-5f);
    Engine::Step(0.25f);
    // Compared exactly, since the last update must land on the end value without rounding error.
    EXPECT_EQ(m->GetColor("_Color"), Color(0, 0, 0, 1));
    EXPECT_EQ(m->GetFloat("_Glow"), 2.0f);
}

TEST_F(MaterialTweensTest, DestroyedMaterialStopsItsTweens) {
    Material* m = Material::Create();
    bool done = false;
    TweenFade(m, 0.0f, 0.5f)->OnComplete([&] { done = true; });
    Engine::Step(0.1f);
    Object::DestroyImmediate(m);
    // A further 1.0 s, well past the 0.5 s duration, so a tween that survived its material would
    // have completed by now.
    Steps(10, 0.1f);
    EXPECT_FALSE(done);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
