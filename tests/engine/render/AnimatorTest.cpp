/*
 * Runs animator controllers and legacy animation clips through frames of 0.02 s and checks which
 * state or clip is current and how far it has played. Most animator tests build a controller in
 * code, attach it to a fresh object, change parameters or request a state, then call Steps to let
 * the update act. Play and Rebind show their result at the call, while triggers and conditions
 * need a step, so the place of each Steps call matters. Expected times are step counts times 0.02
 * s, times the speeds, divided by the state's length.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Animation.h"
#include "engine/render/Animator.h"
#include "tests/engine/render/RenderTestUtil.h"

using namespace engine;

class AnimatorTest : public RenderTest {
protected:
    // A curtain: "Idle" by default, triggers "Open" and "Close" lead to their states, which end in "Idle".
    AnimatorController* Curtain() {
        // AddState takes a name, a length in seconds, a loop flag and a following state. Idle is
        // added first and is where an animator starts. Open alone names a following state, so it
        // hands over to Idle after 0.5 s.
        auto* c = AnimatorController::Create("Curtain");
        c->AddState("Idle", 1.0f, true);
        c->AddState("Open", 0.5f, false, "Idle");
        c->AddState("Close", 2.0f);
        c->AddTrigger("Open", "Open");
        c->AddTrigger("Close", "Close");
        return c;
    }
    // The object is already active when the controller is assigned. Callers read the current state
    // straight afterwards with no step, so they rely on the assignment itself entering the default
    // state.
    Animator* Make(AnimatorController* c) {
        auto* a = GameObject::Create("Animated")->AddComponent<Animator>();
        a->SetRuntimeAnimatorController(c);
        return a;
    }
};

TEST_F(AnimatorTest, TriggerMovesToMappedStateOnNextUpdate) {
    Animator* a = Make(Curtain());
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    a->SetTrigger("Open");
    // A pending trigger reads as a true bool until a transition consumes it.
    EXPECT_TRUE(a->GetBool("Open"));
    // The state machine acts during the animator's update, not at the call.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    Steps(1);
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Open"));
    // A state answers to its short name and to its name prefixed with the layer.
    EXPECT_TRUE(info.IsName("Base Layer.Open"));
    EXPECT_FALSE(info.IsName("Close"));
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    EXPECT_FALSE(a->GetBool("Open"));  // consumed
    // 0.5 s later the one-shot state has ended and the next state runs.
    Steps(25);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    // A reset trigger does nothing.
    a->SetTrigger(Animator::StringToHash("Close"));
    // The trigger is set by hash and reset by name; both forms reach the same parameter. The reset
    // has to come before the step, or the update would act on the trigger.
    a->ResetTrigger("Close");
    Steps(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, NormalizedTimeFollowsScaledTimeAndSpeeds) {
    auto* c = Curtain();
    // Curtain has already added Close; this call names it again with the same length to tie its
    // speed to a parameter. The parameter's default of 1 leaves the rate unchanged at first.
    c->AddState("Close", 2.0f).speedParameter = "speed";
    c->AddParameter({"speed", AnimatorControllerParameterType::Float, 1.0f});
    Animator* a = Make(c);
    a->Play("Close");
    Steps(10);  // 0.2 s
    // 0.2 s of a 2 s state is 0.1. The later values add up the same way: 0.4 s adds 0.2, then 0.2
    // s adds 0.1.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-5f);
    a->SetSpeed(2.0f);
    Steps(10);  // + 0.4 s
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-5f);
    a->SetFloat("speed", 0.5f);
    Steps(10);  // + 0.2 s
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-5f);
    // The multiplier reports the parameter's 0.5 alone, not its product with the animator's speed
    // of 2.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).speedMultiplier, 0.5f, 1e-6f);
    Time::SetTimeScale(0.0f);
    // With a time scale of 0 these steps add nothing, so the 0.4 from before must still stand.
    Steps(10);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-5f);
    a->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    Steps(10);  // unscaled 0.2 s x 2 x 0.5
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
    Time::SetTimeScale(1.0f);

    // A state that does not end keeps counting past 1 and loops count whole turns.
    a->SetSpeed(1.0f);
    a->SetFloat("speed", 1.0f);
    a->Play("Idle");
    Steps(125);  // 2.5 s of a 1 s loop
    // 125 small additions gather rounding error, hence the wider tolerance.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.5f, 1e-3f);
}

TEST_F(AnimatorTest, PlayAndCrossFade) {
    Animator* a = Make(Curtain());
    a->Play("Close", 0, 0.25f);
    // No step lies between the call and this check: Play switches state at once, unlike a trigger.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Close"));
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    a->Play("Close");  // already current: keeps its time
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    {
        LogCapture log;
        // An unknown state is reported and leaves the current one running.
        a->Play("Nope");
        EXPECT_TRUE(log.Contains(LogType::Warning, "'Nope' could not be found"));
        EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Close"));
        a->GetCurrentAnimatorStateInfo(3);
        EXPECT_TRUE(log.Contains(LogType::Error, "layer 3"));
    }

    // Cross-fade in fixed time: the old state stays current until the fade ends.
    a->CrossFadeInFixedTime("Idle", 0.1f, 0, 0.3f);
    // The fade of 0.1 s takes five steps. After four, 0.08 s have passed and Close is still
    // current; the fifth completes the change.
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Idle"));
    Steps(4);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Close"));
    Steps(1);
    EXPECT_FALSE(a->IsInTransition(0));
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_NEAR(info.normalizedTime, 0.4f, 1e-5f);  // offset 0.3 + 0.1 s of fade
    // Outside a transition there is no next state, which shows as a hash of 0.
    EXPECT_EQ(a->GetNextAnimatorStateInfo(0).fullPathHash, 0);

    // A normalised cross-fade lasts a fraction of the current state's length (1 s here).
    a->CrossFade("Close", 0.5f);
    // Half of Idle's 1 s is 0.5 s, or 25 steps, so the fade is still running at 0.48 s. Measured
    // against Close's 2 s it would take 50 steps.
    Steps(24);
    EXPECT_TRUE(a->IsInTransition(0));
    Steps(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Close"));
}

TEST_F(AnimatorTest, IntegerConditionsRebindAndDisableReset) {
    auto* c = AnimatorController::Create("Fx");
    // The state added first is the one the animator starts in and returns to on a reset.
    c->AddState("None", 0.0f);
    c->AddState("Burst", 1.5f);
    c->AddParameter({"trigger", AnimatorControllerParameterType::Int, 0.0f, 0});
    AnimatorStateTransition t;
    t.to = "Burst";
    // The threshold is a float even though the parameter is an integer. Equals 2 means that the
    // value 1 set below must not fire the transition.
    t.conditions.push_back({AnimatorConditionMode::Equals, "trigger", 2.0f});
    c->AddTransition(t);
    Animator* a = Make(c);
    a->SetInteger("trigger", 1);
    Steps(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("None"));
    a->SetInteger("trigger", 2);
    EXPECT_EQ(a->GetInteger("trigger"), 2);
    Steps(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Burst"));
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 1.5f);

    // Rebind restores both the default state and the default parameter values at once, without a
    // step.
    a->Rebind();
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("None"));
    EXPECT_EQ(a->GetInteger("trigger"), 0);

    // Enters Burst again so that switching the object off has something to reset. By default,
    // deactivation loses state and parameters alike.
    a->SetInteger("trigger", 2);
    Steps(1);
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("None"));
    EXPECT_EQ(a->GetInteger("trigger"), 0);

    a->SetKeepAnimatorStateOnDisable(true);
    a->SetInteger("trigger", 2);
    Steps(1);
    a->SetEnabled(false);
    Steps(5);  // a disabled animator does not advance
    a->SetEnabled(true);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Burst"));
    // The step that enters a state does not also advance it, so Burst stands at 0. Had the five
    // disabled steps counted, it would read 0.1 / 1.5, about 0.067.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-6f);

    LogCapture log;
    a->SetFloat("missing", 1.0f);
    EXPECT_EQ(a->GetInteger("missing"), 0);
    // One warning comes from the write and one from the read, which falls back to 0.
    EXPECT_EQ(log.Count(LogType::Warning), 2u);
}

TEST_F(AnimatorTest, WithoutControllerEverythingIsQuiet) {
    // With no controller there are no states or parameters to look up, so the calls that warn
    // about unknown names elsewhere must log nothing here.
    auto* a = GameObject::Create("Bare")->AddComponent<Animator>();
    LogCapture log;
    a->Play("hide");
    a->SetTrigger("Open");
    a->SetFloat("speed", 1.0f);
    Steps(2);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 0.0f);
    EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(0).IsName("hide"));
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(AnimatorTest, LegacyAnimationPlaysClipsByName) {
    auto* shake = AnimationClip::Create("shake", 0.5f);
    auto* spin = AnimationClip::Create("spin", 1.0f, WrapMode::Loop);
    GameObject* go = nullptr;
    Animation* anim = nullptr;
    {
        // The clips must be in place before the component wakes, because waking starts the default
        // clip. The scope holds that back until it closes.
        BuildScope build;
        go = GameObject::Create("Legacy");
        anim = go->AddComponent<Animation>();
        anim->SetClip(spin);
        anim->AddClip(shake);
    }
    EXPECT_TRUE(anim->IsPlaying("spin"));  // plays its default clip on activation
    EXPECT_TRUE(anim->Play("shake"));
    // Starting one clip by name stops the other.
    EXPECT_FALSE(anim->IsPlaying("spin"));
    EXPECT_TRUE(anim->isPlaying());
    // 24 steps make 0.48 s of the 0.5 s clip; the next step ends it.
    Steps(24);
    EXPECT_TRUE(anim->IsPlaying("shake"));
    Steps(1);
    EXPECT_FALSE(anim->IsPlaying("shake"));
    EXPECT_FALSE(anim->isPlaying());

    anim->Play("spin");
    Steps(75);
    EXPECT_TRUE(anim->IsPlaying("spin"));
    // 1.5 s of a 1 s loop wraps to 0.5.
    EXPECT_NEAR(anim->GetState("spin")->time, 0.5f, 1e-3f);
    {
        LogCapture log;
        // A failed Play returns false and leaves the running clip alone.
        EXPECT_FALSE(anim->Play("missing"));
        EXPECT_TRUE(log.Contains(LogType::Warning, "missing"));
    }
    EXPECT_TRUE(anim->IsPlaying("spin"));
    go->SetActive(false);
    EXPECT_FALSE(anim->isPlaying());
}
