// Effect wrappers: plain ones on the scheduler host and components counting their own lifetime.
#include <memory>
#include <string>
#include <vector>

#include "UtilitiesTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "utilities/Common/CoroutineUtil.h"
#include "utilities/Common/FX/CustomFX.h"
#include "utilities/Components/FX/CFX_Component.h"

using namespace Utilities::Common;
using Utilities::Components::CFX_AnimationComponent;
using Utilities::Components::CFX_ParticleComponent;
using engine::Color;
using engine::GameObject;
using engine::ParticleSystem;
using engine::Vector3;

namespace {
// The fixture builds particle systems under a given parent with known lifetimes and particle
// places, so the expected times and positions can be worked out by hand.
class UtilEffectsTest : public UtilitiesTest {
protected:
    // A system that only emits when told to, with long-lived still particles.
    ParticleSystem* AddSystem(GameObject* parent, float lifetime, float duration, const char* name = "Sys") {
        // The system sits on a child object, so wrappers made for the parent have to search the
        // hierarchy.
        GameObject* go = GameObject::Create(name, parent->transform());
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main().startLifetime = engine::MinMaxCurve(lifetime);
        ps->main().duration = duration;
        ps->main().playOnAwake = false;
        ps->main().loop = false;
        ps->main().startSpeed = engine::MinMaxCurve(0.0f);
        ps->emission().rateOverTime = engine::MinMaxCurve(0.0f);
        // The renderer is needed by the sorting-order checks, which count and read one per system.
        go->AddComponent<engine::ParticleSystemRenderer>();
        return ps;
    }
    // GetParticles fills a separate list, so the new places take effect only once SetParticles
    // writes it back. Index i of the list gets at[i], an order the movement tests rely on.
    void SpawnParticles(ParticleSystem* ps, const std::vector<Vector3>& at) {
        ps->Emit(static_cast<int>(at.size()));
        std::vector<engine::Particle> parts;
        ps->GetParticles(parts);
        for (size_t i = 0; i < parts.size(); ++i) parts[i].position = at[i];
        ps->SetParticles(parts);
    }
};
}  // namespace

TEST_F(UtilEffectsTest, PlainParticleLifetimeAndTimedHide) {
    GameObject* root = GameObject::Create("Fx");
    AddSystem(root, 1.5f, 5.0f);
    AddSystem(root, 2.0f, 1.0f);
    ParticleSystem* upperZero = AddSystem(root, 0.0f, 1.0f);
    upperZero->main().startLifetime.constant = 4.0f;  // the upper constant is 0: the single one counts
    CFX_Particle fx(root);
    EXPECT_TRUE(fx.available());
    // Each system counts with the larger of particle lifetime and duration: 5 (from 1.5 and 5), 2
    // (from 2 and 1) and 4 (from 4 and 1). The longest wins.
    EXPECT_FLOAT_EQ(fx.GetLifeTime(), 5.0f);
    EXPECT_EQ(fx.GetParticleSystems().size(), 3u);

    int hidden = 0;
    fx.onHidden = [&] { ++hidden; };
    fx.Play(false);
    EXPECT_TRUE(fx.GetParticleSystems()[0]->isPlaying());
    EXPECT_TRUE(root->activeSelf());
    // Six seconds pass, more than the lifetime of five, so a hide scheduled by mistake would show.
    Steps(60, 0.1f);
    EXPECT_EQ(hidden, 0);  // no hide scheduled

    // Scaled game time: 5 s of lifetime at time scale 2 is 2.5 s of frames.
    engine::Time::SetTimeScale(2.0f);
    fx.Play(true);
    // 24 steps of 0.1 s at scale 2 make 4.8 s, just short of 5. Two more make 5.2 s.
    Steps(24, 0.1f);
    EXPECT_EQ(hidden, 0);
    Steps(2, 0.1f);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_FALSE(fx.enabled());
    engine::Time::SetTimeScale(1.0f);

    // Any time other than exactly 0 is used as given; a new self-hide replaces the old one.
    fx.Play(true);
    // Play has just scheduled a hide after 5 s. The 60 further steps below would reach it if it
    // had not been replaced.
    fx.AutoDeactive(0.5f);
    Steps(6, 0.1f);
    EXPECT_EQ(hidden, 2);
    Steps(60, 0.1f);
    EXPECT_EQ(hidden, 2);
}

TEST_F(UtilEffectsTest, PlainWrapperWithoutContainerDoesNothing) {
    engine::LogCapture log;
    CFX_Particle settings;  // kept as settings, never given a container
    // Calls on a wrapper without a container must return quietly, since such an object can still
    // be used to hold settings.
    settings.Play(true);
    settings.Stop();
    EXPECT_FALSE(settings.available());
    EXPECT_TRUE(settings.GetParticleSystems().empty());
    Steps(2);
}

TEST_F(UtilEffectsTest, DestroyedWrapperTakesItsSelfHideWithIt) {
    GameObject* root = GameObject::Create("Fx");
    AddSystem(root, 1.0f, 1.0f);
    int hidden = 0;
    {
        CFX_Particle fx(root);
        fx.onHidden = [&] { ++hidden; };
        fx.Play(true);
        // The copy is destroyed with the original at the end of the block. Neither may leave a
        // scheduled hide behind, because its callback would run on a destroyed wrapper.
        CFX_Particle copy = fx;  // a copy holds no self-hide of its own
    }
    Steps(30, 0.1f);
    EXPECT_EQ(hidden, 0);
    // Cancelling the hide leaves the object itself alone: it stays active.
    EXPECT_TRUE(root->activeSelf());
}

TEST_F(UtilEffectsTest, CallbacksMayFreeTheirOwnWrapper) {
    // Each callback frees the wrapper that calls it and goes on afterwards; nothing may touch the freed
    // wrapper later (the sanitizer build reports any access).
    enum class In { Hidden, FinishedMovement, FinishedOneOfSeveral };
    for (In where : {In::Hidden, In::FinishedMovement, In::FinishedOneOfSeveral}) {
        SCOPED_TRACE(static_cast<int>(where));
        GameObject* root = GameObject::Create("Fx");
        // A particle lifetime of 100 s keeps the particles alive through the whole test, so the
        // movement is what ends, not the particles.
        ParticleSystem* ps = AddSystem(root, 100.0f, 0.3f);
        auto fx = std::make_unique<CFX_Particle>(root);
        fx->mControllableParticle = ps;
        SpawnParticles(ps, {{0, 0, 0}, {1, 0, 0}});
        GameObject* target = GameObject::Create("Target");
        int after = 0;
        // Resetting the pointer destroys the callback member that is being run, yet the lambda
        // still uses its captures for the count. The wrapper therefore has to call a copy that
        // outlives it.
        auto freeIt = [&fx, &after] {
            fx.reset();
            ++after;
        };
        if (where == In::Hidden) {
            fx->onHidden = freeIt;
            fx->AutoDeactive(0.3f);
        } else if (where == In::FinishedMovement) {
            fx->onFinishedMovement = freeIt;
            // The routine runs on the shared host and not on the wrapper, so it goes on after the
            // wrapper is gone and must notice that.
            CoroutineUtil::StartCoroutine(fx->IE_MoveEmits(target->transform(), 0.3f, 0.0f));
        } else {
            // The first arrival frees the wrapper while the schedule still waits for the second.
            fx->onFinishedMovementSeparately = freeIt;
            CoroutineUtil::StartCoroutine(fx->IE_MoveEmitsSeparately(target->transform(), 0.4f, 0.0f));
        }
        // 1.2 s is longer than each of the three cases needs. The count of exactly 1 shows that no
        // later arrival calls the callback again.
        Steps(12, 0.1f);
        EXPECT_EQ(fx, nullptr);
        EXPECT_EQ(after, 1);
    }

    // A component's hide callback may replace itself.
    GameObject* go = GameObject::Create("Fx");
    auto* component = go->AddComponent<CFX_ParticleComponent>();
    AddSystem(go, 0.2f, 0.2f);
    int hidden = 0;
    std::string spare(64, 'x');  // a capture too large to be kept inside the callback object
    component->onHidden = [component, &hidden, spare] {
        // Assigning nullptr destroys the stored closure, while the next line still reads spare and
        // hidden from it. This works only if the component runs a callback held elsewhere.
        component->onHidden = nullptr;
        hidden += static_cast<int>(spare.size());
    };
    component->Play(true, 0.0f);
    Steps(4, 0.1f);
    // The 64 is the size of the captured string, so it shows that the capture was still intact and
    // that the callback ran once.
    EXPECT_EQ(hidden, 64);
}

TEST_F(UtilEffectsTest, ComponentHidesAfterUnscaledLifetime) {
    GameObject* go = GameObject::Create("Fx");
    auto* fx = go->AddComponent<CFX_ParticleComponent>();
    AddSystem(go, 1.0f, 2.0f);
    int hidden = 0;
    fx->onHidden = [&] { ++hidden; };
    // The larger of the particle lifetime of 1 s and the duration of 2 s.
    EXPECT_FLOAT_EQ(fx->GetLifeTime(), 2.0f);

    engine::Time::SetTimeScale(0.0f);  // unscaled time counts
    // A time of 0 means the component's own lifetime, here 2 s: nothing after 1.9 s, hidden by 2.1
    // s.
    fx->Play(true, 0.0f);
    Steps(19, 0.1f);
    EXPECT_EQ(hidden, 0);
    Steps(2, 0.1f);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(go->activeSelf());
    engine::Time::SetTimeScale(1.0f);

    // A time other than 0 takes the place of the computed one, so the hide comes after 2.5 s and
    // not 2 s.
    fx->Play(true, 2.5f);
    EXPECT_TRUE(go->activeSelf());
    Steps(24, 0.1f);
    EXPECT_EQ(hidden, 1);
    Steps(2, 0.1f);
    EXPECT_EQ(hidden, 2);

    // With false the given time is ignored. The component disables itself, so nothing counts down,
    // but the object stays visible.
    fx->Play(false, 1.0f);
    EXPECT_FALSE(fx->enabled());
    Steps(40, 0.1f);
    EXPECT_EQ(hidden, 2);
    EXPECT_TRUE(go->activeSelf());

    // A lifetime of 0 never hides.
    GameObject* empty = GameObject::Create("Empty");
    auto* none = empty->AddComponent<CFX_ParticleComponent>();
    // Without particle systems the computed lifetime is 0. The component must not read that as
    // already over and hide at once.
    none->Play(true, 0.0f);
    Steps(3);
    EXPECT_FALSE(none->enabled());
    EXPECT_TRUE(empty->activeSelf());
}

TEST_F(UtilEffectsTest, ComponentLifetimeCountsEmittingSystemsOnly) {
    GameObject* go = GameObject::Create("Fx");
    auto* fx = go->AddComponent<CFX_ParticleComponent>();
    fx->lifeTime = 9.0f;  // editor value
    ParticleSystem* a = AddSystem(go, 3.0f, 1.0f);
    ParticleSystem* b = AddSystem(go, 1.0f, 6.0f);
    a->emission().enabled = false;
    b->emission().enabled = false;
    b->main().loop = true;
    // With both emissions off no system counts: the editor value of 9 stays and the loop flag of b
    // is ignored. The main system is still the first one found.
    fx->Initialize();
    EXPECT_FLOAT_EQ(fx->lifeTime, 9.0f);
    EXPECT_FALSE(fx->isLoop);
    EXPECT_EQ(fx->mMain.Get(), a);

    b->emission().enabled = true;
    // The values are gathered by Initialize, so it has to run again after a system changes. Only b
    // emits now, which gives 6 from its duration and takes over its loop flag.
    fx->Initialize();
    EXPECT_FLOAT_EQ(fx->lifeTime, 6.0f);
    EXPECT_TRUE(fx->isLoop);

    fx->Loop(false);
    EXPECT_FALSE(b->main().loop);
    fx->Scale(2.0f);
    // Scaling reaches the transforms of the child systems, not just the root.
    EXPECT_EQ(a->transform()->localScale(), Vector3(2, 2, 2));
    fx->SetSortingOrder(7);
    EXPECT_EQ(fx->renderers.size(), 2u);
    EXPECT_EQ(a->GetComponent<engine::ParticleSystemRenderer>()->sortingOrder(), 7);
}

TEST_F(UtilEffectsTest, Colours) {
    GameObject* root = GameObject::Create("Fx");
    ParticleSystem* ps = AddSystem(root, 1.0f, 1.0f);
    ParticleSystem* gradientSys = AddSystem(root, 1.0f, 1.0f);
    CFX_Particle fx(root);
    ps->main().startColor = engine::MinMaxGradient(Color(1, 1, 1, 0.25f));

    // The flag true means that the old alpha of 0.25 stays and the colour parts are replaced. With
    // false the given alpha is used.
    fx.SetColor(Color(1, 0, 0, 1), true);  // keeps the alpha
    EXPECT_EQ(ps->main().startColor.color, Color(1, 0, 0, 0.25f));
    fx.SetColor(Color(0, 1, 0, 0.5f), false);
    EXPECT_EQ(ps->main().startColor.color, Color(0, 1, 0, 0.5f));

    // The flag works the other way round here than in SetColor: true takes the alphas of the
    // arguments, false keeps those already stored.
    fx.SetColors(Color(1, 0, 0, 0.9f), Color(0, 0, 1, 0.8f), true);  // the given alphas
    EXPECT_EQ(ps->main().startColor.colorMin, Color(1, 0, 0, 0.9f));
    EXPECT_EQ(ps->main().startColor.colorMax, Color(0, 0, 1, 0.8f));
    fx.SetColors(Color(0, 1, 0, 0.1f), Color(0, 1, 0, 0.2f), false);  // each keeps its own
    EXPECT_EQ(ps->main().startColor.colorMin, Color(0, 1, 0, 0.9f));
    EXPECT_EQ(ps->main().startColor.colorMax, Color(0, 1, 0, 0.8f));

    // Just one of the two systems is in gradient mode, which lets the test show that this form
    // skips the other.
    gradientSys->main().startColor = engine::MinMaxGradient(engine::Gradient());
    // Three colours are spread evenly over 0, 0.5 and 1. Alphas are taken from the list by index,
    // and where it runs out the colour's own alpha is used: 0.1, then 0.6 and 0.7.
    fx.SetGradient({Color(1, 0, 0, 0.3f), Color(0, 1, 0, 0.6f), Color(0, 0, 1, 0.7f)}, {0.1f});
    const engine::Gradient& g = gradientSys->main().startColor.gradient;
    ASSERT_EQ(g.colorKeys().size(), 3u);
    EXPECT_FLOAT_EQ(g.colorKeys()[1].time, 0.5f);
    EXPECT_FLOAT_EQ(g.colorKeys()[2].time, 1.0f);
    ASSERT_EQ(g.alphaKeys().size(), 3u);
    EXPECT_FLOAT_EQ(g.alphaKeys()[0].alpha, 0.1f);
    EXPECT_FLOAT_EQ(g.alphaKeys()[1].alpha, 0.6f);
    EXPECT_FLOAT_EQ(g.alphaKeys()[2].alpha, 0.7f);
    EXPECT_EQ(ps->main().startColor.mode, engine::ParticleSystemGradientMode::Color);  // not a gradient: left
    EXPECT_EQ(ps->main().startColor.colorMin, Color(0, 1, 0, 0.9f));

    fx.SetGradient(engine::Gradient());  // the gradient form replaces every start colour
    EXPECT_EQ(ps->main().startColor.mode, engine::ParticleSystemGradientMode::Gradient);
}

TEST_F(UtilEffectsTest, SeparateMovesStartInTurnAndFadeOnArrival) {
    GameObject* root = GameObject::Create("Fx");
    ParticleSystem* ps = AddSystem(root, 100.0f, 1.0f);
    CFX_Particle fx(root);
    fx.mControllableParticle = ps;
    SpawnParticles(ps, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition({0, 10, 0});
    int each = 0, done = 0;
    // The start value of -1 would fail the time check if the callback never ran.
    float doneAt = -1.0f;
    fx.onFinishedMovementSeparately = [&] { ++each; };
    fx.onFinishedMovement = [&] {
        ++done;
        doneAt = engine::Time::time();
    };
    const float t0 = engine::Time::time();
    // Four particles share a start window of 2 s, so one leaves every 0.5 s and travels 2 s. The
    // last leaves at 1.5 s and arrives at 3.5 s.
    CoroutineUtil::StartCoroutine(fx.IE_MoveEmitsSeparately(target->transform(), 2.0f, 0.0f));
    Steps(11, 0.1f);  // 1.1 s: particles 0 and 1 on their way, 2 just started, 3 not yet
    std::vector<engine::Particle> now;
    ps->GetParticles(now);
    ASSERT_EQ(now.size(), 4u);
    // Particle 0 has covered about 1.1 of its 2 s, which is a height near 5.5. The tolerance
    // leaves room for the frame in which the routine starts.
    EXPECT_NEAR(now[0].position.y, 10.0f * 1.0f / 2.0f, 0.6f);
    EXPECT_GT(now[1].position.y, 0.0f);
    EXPECT_LT(now[1].position.y, now[0].position.y);
    EXPECT_FLOAT_EQ(now[3].position.y, 0.0f);
    // 4.1 s in total, past the last arrival at 3.5 s.
    Steps(30, 0.1f);
    EXPECT_EQ(each, 4);
    // The common callback comes once after the last arrival, beside the four separate ones.
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(doneAt - t0, 3.5f, 0.25f);
    ps->GetParticles(now);
    for (const auto& p : now) {
        EXPECT_NEAR(p.position.y, 10.0f, 1e-4f);
        // Arrived particles are made transparent rather than removed, so all four can still be
        // read from the system.
        EXPECT_EQ(p.startColor.a, 0);
    }

    // An index past the captured particles ends at once without a call.
    fx.MoveEmit(target->transform(), 1.0f, 10);
    Steps(20, 0.1f);
    EXPECT_EQ(each, 4);
}

TEST_F(UtilEffectsTest, MoveTogetherFollowsAMovingTarget) {
    GameObject* go = GameObject::Create("Fx");
    auto* fx = go->AddComponent<CFX_ParticleComponent>();
    ParticleSystem* ps = AddSystem(go, 100.0f, 1.0f);
    fx->mControllableParticle = ps;
    SpawnParticles(ps, {{0, 0, 0}, {0, 2, 0}});
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition({10, 0, 0});
    int done = 0;
    fx->onFinishedMovement = [&] { ++done; };
    // This frame sets the delta time to 0.25. The routine takes its first step inside
    // StartCoroutine and would otherwise use an older delta.
    Steps(1, 0.25f);
    fx->StartCoroutine(fx->IE_MoveEmits(target->transform(), 1.0f, 0.0f));  // first step at once: t = 0.25
    std::vector<engine::Particle> now;
    ps->GetParticles(now);
    // A quarter of the way from 0 to 10.
    EXPECT_NEAR(now[0].position.x, 2.5f, 1e-4f);
    target->transform()->SetPosition({20, 0, 0});
    Steps(1, 0.25f);  // t = 0.5 toward the new place
    ps->GetParticles(now);
    // Each step interpolates from the captured start to where the target is now: half of 0 to 20
    // is 10. Continuing from the current 2.5 would give another result.
    EXPECT_NEAR(now[0].position.x, 10.0f, 1e-4f);
    // The second particle began at height 2, so halfway to 0 it is at 1.
    EXPECT_NEAR(now[1].position.y, 1.0f, 1e-4f);
    // Two of these steps would bring t to 1. The third shows that the finish callback does not
    // repeat.
    Steps(3, 0.25f);
    ps->GetParticles(now);
    EXPECT_NEAR(now[1].position.x, 20.0f, 1e-4f);
    EXPECT_EQ(done, 1);

    fx->StopMovement();
    ps->GetParticles(now);
    EXPECT_EQ(now[0].velocity, Vector3::Zero());
}

namespace {
// Idle lasts 1.5 s and Burst 3 s, so the lifetime read from the animator reveals its current
// state. The transition needs trigger to equal 1, and other values leave the controller in Idle.
engine::AnimatorController* MakeController() {
    auto* c = engine::AnimatorController::Create();
    c->AddState("Idle", 1.5f, true);
    c->AddState("Burst", 3.0f, false);
    c->AddParameter("trigger", engine::AnimatorControllerParameterType::Int);
    engine::AnimatorStateTransition t;
    t.from = "Idle";
    t.to = "Burst";
    t.conditions.push_back({engine::AnimatorConditionMode::Equals, "trigger", 1.0f});
    c->AddTransition(t);
    c->SetDefaultState("Idle");
    return c;
}
}  // namespace

TEST_F(UtilEffectsTest, AnimatedEffectsTriggerAndLifetime) {
    GameObject* go = GameObject::Create("Anim");
    auto* animator = go->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(MakeController());
    go->AddComponent<engine::SpriteRenderer>();
    CFX_UAnimation fx(go);
    EXPECT_TRUE(fx.available());
    EXPECT_FLOAT_EQ(fx.GetLifeTime(), 1.5f);

    fx.SetTriggerValue(0);  // a fresh wrapper holds 0: nothing happens
    EXPECT_EQ(fx.GetCurrentTriggerValue(), 0);
    // The number is written to the animator's trigger parameter, and false asks for no automatic
    // hide.
    fx.Play(1, false);
    EXPECT_EQ(fx.triggerValue(), 1);
    EXPECT_EQ(fx.GetCurrentTriggerValue(), 1);
    // The transition is evaluated when the animator updates, so a frame must pass before the Burst
    // length of 3 s can be read.
    Steps(1);
    EXPECT_FLOAT_EQ(fx.GetLifeTime(), 3.0f);  // re-read from the state it is in now
    fx.SetSortingOrder(4);
    EXPECT_EQ(go->GetComponent<engine::SpriteRenderer>()->sortingOrder(), 4);
    fx.Stop();
    EXPECT_FALSE(go->activeSelf());

    GameObject* bare = GameObject::Create("Bare");
    CFX_UAnimation none(bare);
    EXPECT_FALSE(none.available());
    // The object is switched off first, because Play would otherwise have no visible effect to
    // rule out.
    bare->SetActive(false);
    none.Play(true);  // nothing without an animator
    EXPECT_FALSE(bare->activeSelf());
}

TEST_F(UtilEffectsTest, AnimationComponentHidesAfterItsState) {
    GameObject* go = GameObject::Create("Anim");
    auto* animator = go->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(MakeController());
    auto* fx = go->AddComponent<CFX_AnimationComponent>();
    int hidden = 0;
    fx->onHidden = [&] { ++hidden; };
    // A time of 0 takes the length of the current state, the 1.5 s of Idle. The hide then falls
    // between the checks at 1.4 and 1.6 s.
    fx->Play(true, 0.0f);
    EXPECT_FLOAT_EQ(fx->lifeTime, 1.5f);
    Steps(14, 0.1f);
    EXPECT_EQ(hidden, 0);
    Steps(2, 0.1f);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(go->activeSelf());

    // This overload takes a trigger value. It shows the hidden object again and, with false,
    // leaves the component disabled so that no new hide is counted down.
    fx->Play(2, false);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(fx->GetCurrentTriggerValue(), 2);
    EXPECT_FALSE(fx->enabled());
}
