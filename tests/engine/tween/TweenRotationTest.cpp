/*
 * Checks a component that keeps turning its object about a local axis, one full turn per duration,
 * on top of the rotation the object already had. Settings are made before the first frame is
 * stepped, and the resulting local rotation is then compared with one worked out by hand.
 * Durations that give no speed, a stopped time scale and copying from a template are covered as
 * well.
 */
#include "TweenTestUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenRotation.h"

using namespace engine;

namespace {

class TweenRotationTest : public TweenTest {};

TEST_F(TweenRotationTest, OneTurnPerDurationAboutLocalZ) {
    GameObject* go = GameObject::Create("bit");
    go->transform()->SetLocalEulerAngles(Vector3(0, 90, 0));
    auto* spin = go->AddComponent<TweenRotation>();
    spin->SetDuration(2.0f);
    Steps(25);  // 0.5 s: a quarter turn
    // The turn goes on the right of the starting rotation, so it is about the object's own z, the
    // axis used when none is set.
    const Quaternion expected = Quaternion::Euler(0, 90, 0) * Quaternion::AngleAxis(90, Vector3::Forward());
    EXPECT_NEAR(Quaternion::Angle(go->transform()->localRotation(), expected), 0.0f, 0.1f);
}

TEST_F(TweenRotationTest, ZeroOrNegativeDurationHoldsTheSpin) {
    // A negative duration does not spin backwards; it holds still just as zero does. The value is
    // still reported as it was set, not clamped.
    for (float d : {0.0f, -1.5f}) {
        GameObject* go = GameObject::Create("coin");
        auto* spin = go->AddComponent<TweenRotation>();
        spin->SetDuration(d);
        spin->SetAxis(Vector3::Up());
        Steps(10);
        EXPECT_TRUE(go->transform()->localRotation() == Quaternion::Identity()) << d;
        EXPECT_EQ(spin->duration(), d);
    }
}

TEST_F(TweenRotationTest, FollowsTimeScaleUnlessAskedNotTo) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    a->AddComponent<TweenRotation>()->SetDuration(1.0f);
    auto* rb = b->AddComponent<TweenRotation>();
    rb->SetDuration(1.0f);
    rb->SetIgnoreTimeScale(true);
    // Time stands still for this single frame. The first object gets no time, while the second
    // gets the full 0.125 s of its 1 s turn, which is 45 degrees.
    Time::SetTimeScale(0.0f);
    Engine::Step(0.125f);
    Time::SetTimeScale(1.0f);
    EXPECT_TRUE(a->transform()->localRotation() == Quaternion::Identity());
    EXPECT_NEAR(Quaternion::Angle(b->transform()->localRotation(), Quaternion::AngleAxis(45, Vector3::Forward())), 0.0f,
                0.05f);
}

TEST_F(TweenRotationTest, CopiesKeepTheirSettings) {
    GameObject* tmpl = GameObject::CreateTemplate("coin");
    auto* spin = tmpl->AddComponent<TweenRotation>();
    spin->SetDuration(3.0f);
    spin->SetAxis(Vector3::Up());
    GameObject* copy = Instantiate(tmpl);
    auto* c = copy->GetComponent<TweenRotation>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->duration(), 3.0f);
    EXPECT_EQ(c->axis(), Vector3::Up());
}

}  // namespace
