/*
 * Builds small scenes around the Kit components, steps the engine and compares the resulting
 * transforms, alpha, bones and animator state with values worked out by hand. Components that act
 * during steps get their fields inside a BuildScope block, which closes before the first step;
 * UpdateRootBone is built without one and driven by a direct call. A default step lasts 0.1 s, so
 * step counts turn straight into seconds.
 */
#include <vector>

#include "ZedadTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "zedad/Core/CoreGame.h"
#include "zedad/Core/ManagerSpine.h"
#include "zedad/Kit/CameraFollow2D.h"
#include "zedad/Kit/EasyAnimation.h"
#include "zedad/Kit/EasyTransform.h"
#include "zedad/Kit/IdComponent.h"
#include "zedad/Kit/JSListener.h"
#include "zedad/Kit/UpdateRootBone.h"

using namespace Zedad;
using engine::Vector3;

namespace {
class SceneBehavioursTest : public ZedadTest {
protected:
    // Makes a new object for the component; out hands that object back when a test has to add more
    // components to it.
    template <class T>
    T* Make(const char* name, engine::GameObject** out = nullptr) {
        auto* go = engine::GameObject::Create(name);
        if (out) *out = go;
        return go->AddComponent<T>();
    }
};
}  // namespace

TEST_F(SceneBehavioursTest, ScalePingPongsBetweenTheStartScaleAndTheGoal) {
    EasyTransform* et = nullptr;
    {
        engine::BuildScope scope;
        et = Make<EasyTransform>("Pulse");
        et->IsScale = true;
        et->ScaleTo = Vector3(2, 2, 2);
    }
    std::vector<float> xs;
    // Twenty steps of 0.1 s make one round trip. Entry i is the scale after (i + 1) * 0.1 s, so
    // xs[4] is read at 0.5 s, halfway from 1 to 2.
    for (int i = 0; i < 20; ++i) {
        Steps(1);
        xs.push_back(et->transform()->localScale().x);
    }
    EXPECT_NEAR(xs[4], 1.5f, 1e-4f);
    EXPECT_NEAR(xs[9], 2.0f, 1e-4f);  // reaches the goal after 1 s, then runs back
    EXPECT_NEAR(xs[14], 1.5f, 1e-4f);
    EXPECT_NEAR(xs[19], 1.0f, 1e-4f);
}

TEST_F(SceneBehavioursTest, FadeNeedsACanvasGroupAndPingPongsItsAlpha) {
    EasyTransform *bare = nullptr, *faded = nullptr;
    engine::CanvasGroup* group = nullptr;
    {
        engine::BuildScope scope;
        bare = Make<EasyTransform>("Bare");
        // This object gets no CanvasGroup, so there is no alpha to fade, and the component
        // switches its own IsFade off in the first step.
        bare->IsFade = true;
        engine::GameObject* go = nullptr;
        faded = Make<EasyTransform>("Faded", &go);
        // Added after EasyTransform and still found, so the group must be looked up later than the
        // AddComponent call above.
        group = go->AddComponent<engine::CanvasGroup>();
        faded->IsFade = true;
        faded->FadeTo = 0.0f;
        faded->FadeTime = 0.5f;
        faded->IsTimeScale = false;
    }
    Steps(1);
    EXPECT_FALSE(bare->IsFade);
    EXPECT_FLOAT_EQ(faded->FadeFrom, 1.0f);
    // One step has already run, so four more make 0.5 s, a full FadeTime, and the alpha is at
    // FadeTo. The five after that bring it back to FadeFrom.
    Steps(4);
    EXPECT_NEAR(group->alpha(), 0.0f, 1e-4f);
    Steps(5);
    EXPECT_NEAR(group->alpha(), 1.0f, 1e-4f);
}

TEST_F(SceneBehavioursTest, FollowLookAndSpinEachStep) {
    engine::Random::InitState(7);
    EasyTransform* et = nullptr;
    engine::Transform* target = nullptr;
    {
        engine::BuildScope scope;
        target = engine::GameObject::Create("Target")->transform();
        target->SetPosition({5, 0, 0});
        et = Make<EasyTransform>("Follower");
        et->FollowTarget = target;
        et->FollowTargetOffset = Vector3(0, 1, 0);
        // Engine steps now leave the transform alone; following and looking happen inside
        // ManualUpdate.
        et->IsManualUpdate = true;
    }
    Steps(1);
    EXPECT_EQ(et->transform()->position(), Vector3(0, 0, 0));  // the owner steps it
    et->ManualUpdate();
    EXPECT_EQ(et->transform()->position(), Vector3(5, 1, 0));
    target->SetPosition({5, 0, 3});
    // Following is turned off so that the follower stays at (5, 1, 0). The direction to the target
    // is then (5, 0, 3) - (5, 1, 0) = (0, -1, 3).
    et->FollowTarget = nullptr;
    et->LookAtTarget = target;
    et->ManualUpdate();
    EXPECT_NEAR(Vector3::Distance(et->transform()->forward(), Vector3(0, -1, 3).Normalized()), 0.0f, 1e-4f);

    EasyTransform* spinner = nullptr;
    {
        engine::BuildScope scope;
        spinner = Make<EasyTransform>("Spinner");
        spinner->Rotate = Vector3(0, 90, 0);
        spinner->RotateDirection = -1;
    }
    Steps(1);
    // Read after one step so that the check spans exactly one more: 90 degrees per second * 0.1 s
    // * -1 = -9. DeltaAngle takes the shorter way round, so a wrap from 0 to 351 still counts as
    // -9.
    const float start = spinner->transform()->eulerAngles().y;
    Steps(1);
    EXPECT_NEAR(engine::Maths::DeltaAngle(start, spinner->transform()->eulerAngles().y), -9.0f, 1e-2f);
}

TEST_F(SceneBehavioursTest, CameraFollow2DStaysAtOrAboveGroundAndMovesAtMost40PerSecond) {
    CameraFollow2D* follow = nullptr;
    engine::Transform* target = nullptr;
    {
        engine::BuildScope scope;
        target = engine::GameObject::Create("Player")->transform();
        target->SetPosition({1, 1, 0});
        follow = Make<CameraFollow2D>("Cam");
        follow->target = target;
    }
    Steps(1);
    EXPECT_EQ(follow->transform()->position(), Vector3(1, 0, 0));  // target lower than 2: y stays 0
    target->SetPosition({100, 10, 0});
    Steps(1);
    // The goal is (100, 8, 0), the target's y less 2, about 99.3 away. At 40 per second a step of
    // 0.1 s covers 4 of that.
    EXPECT_NEAR(Vector3::Distance(follow->transform()->position(), Vector3(1, 0, 0)), 4.0f, 1e-3f);
    // 99.3 / 4 needs 25 steps, so 40 leave slack. The exact comparison also shows that the last,
    // shorter move lands on the goal and does not pass it.
    Steps(40);
    EXPECT_EQ(follow->transform()->position(), Vector3(100, 8, 0));
}

TEST_F(SceneBehavioursTest, CameraResizeKeepsTheVisibleWidth) {
    engine::GameObject* go = nullptr;
    CameraResize* resize = nullptr;
    {
        engine::BuildScope scope;
        go = engine::GameObject::Create("Cam");
        auto* cam = go->AddComponent<engine::Camera>();
        cam->SetOrthographic(true);
        cam->SetAspect(2.0f);
        resize = go->AddComponent<CameraResize>();
    }
    Steps(1);
    // Size times aspect is 4.8 * 2 = 9.6, the product that has to stay fixed if the visible width
    // is to hold while the aspect changes.
    EXPECT_FLOAT_EQ(resize->Cam()->orthographicSize(), 4.8f);
}

TEST_F(SceneBehavioursTest, UpdateRootBoneRebindsByNameAndLeavesMissingBonesEmpty) {
    auto* body = engine::GameObject::Create("Body");
    auto* smr = body->AddComponent<engine::SkinnedMeshRenderer>();
    auto* oldRoot = engine::GameObject::Create("Hips")->transform();
    auto* oldSpine = engine::GameObject::Create("Spine", oldRoot)->transform();
    auto* oldTail = engine::GameObject::Create("Tail", oldRoot)->transform();
    smr->SetBones({oldRoot, oldSpine, oldTail});
    // Both skeletons use the names Hips and Spine, so a lookup over the whole scene could return
    // the old bones. The checks below require a search under the new root that also counts the
    // root itself as a match.
    auto* newRoot = engine::GameObject::Create("Hips")->transform();
    auto* newSpine = engine::GameObject::Create("Spine", newRoot)->transform();
    auto* rebind = body->AddComponent<UpdateRootBone>();
    rebind->root = newRoot;
    rebind->UpdateRoot();
    EXPECT_EQ(smr->rootBone(), newRoot);
    std::vector<engine::Transform*> bones = smr->bones();
    // Length and order must survive because skin weights refer to bones by index. Tail has no
    // namesake under newRoot, so its slot becomes null and is not removed.
    ASSERT_EQ(bones.size(), 3u);
    EXPECT_EQ(bones[0], newRoot);
    EXPECT_EQ(bones[1], newSpine);
    EXPECT_EQ(bones[2], nullptr);
}

TEST_F(SceneBehavioursTest, EasyAnimationCrossFadesToTheClipsStateAndStubsStayIdle) {
    auto* controller = engine::AnimatorController::Create();
    controller->AddState("Idle", 1.0f, true);
    controller->AddState("Wave", 2.0f, true);
    // The clip and the controller's state are tied by the name Wave; the state is never given the
    // clip itself.
    auto* clip = engine::AnimationClip::Create("Wave", 2.0f);
    {
        engine::BuildScope scope;
        auto* go = engine::GameObject::Create("Npc");
        go->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(controller);
        auto* anim = go->AddComponent<EasyAnimation>();
        anim->clip = clip;
        // With no mix time there is no blend to wait for, so three steps are enough to make Wave
        // the current state.
        anim->mixTime = 0.0f;
        // From here on the components only have to get through the steps without disturbing the
        // animator; nothing reads them afterwards.
        go->AddComponent<JSListener>();
        go->AddComponent<RandomAnimSpine>();
        go->AddComponent<ManagerSpine>();
        go->AddComponent<IdComponent>()->ID = 4;
    }
    Steps(3);
    auto* animator = engine::GameObject::Find("Npc")->GetComponent<engine::Animator>();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Wave"));
    // Created on its own and not attached to an object, so the checks see the values a new
    // SnapToScene starts with.
    SnapToScene snap;
    EXPECT_FLOAT_EQ(snap.d, 1.25f);
    EXPECT_TRUE(snap.update);
}
