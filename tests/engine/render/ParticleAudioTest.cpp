/*
 * Plays particle systems and audio sources through frames of 0.02 s and checks when they start,
 * finish, pause and clean up. Play only starts a particle system; emission, ageing and the stop
 * action happen in later steps. Sound also advances with the steps but ignores the time scale.
 * Objects made inside a build scope wake with their settings in place, while those made outside it
 * wake as soon as the component is added.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/Audio.h"
#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/RenderTestUtil.h"

using namespace engine;

class ParticleTest : public RenderTest {
protected:
    // A one-shot burst: 5 particles at the start living 0.5 s, duration 1 s, no rate emission. Made in a
    // build scope so the settings are in place before the object wakes, as content would set them.
    ParticleSystem* OneShot(const char* name, GameObject* parent = nullptr, bool playOnAwake = false) {
        // The scope closes when the method returns, and only then does the system wake. Play on
        // awake is off unless asked for, so tests choose the moment to start.
        BuildScope build;
        GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main().loop = false;
        ps->main().duration = 1.0f;
        ps->main().startLifetime = 0.5f;
        ps->main().playOnAwake = playOnAwake;
        ps->emission().rateOverTime = 0.0f;
        ps->emission().bursts = {{0.0f, 5}};
        return ps;
    }
};

TEST_F(ParticleTest, OneShotPlaysBurstThenDisablesItsObject) {
    ParticleSystem* ps = OneShot("Hit");
    GameObject* go = ps->gameObject();
    ps->main().stopAction = ParticleSystemStopAction::Disable;
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    // Play itself emits nothing; the burst at time 0 comes with the first step.
    Steps(1);
    EXPECT_EQ(ps->particleCount(), 5);
    Steps(24);  // 0.5 s: the burst has died, the duration is not over
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(go->activeSelf());
    // 49 steps make 0.98 s, just short of the duration. An empty system still counts as playing
    // until its duration has passed.
    Steps(24);
    EXPECT_TRUE(go->activeSelf());
    Steps(1);  // 1 s
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(go->activeSelf());
    // The stop action ran together with a single recorded stop.
    EXPECT_EQ(ps->stoppedCount(), 1);
}

TEST_F(ParticleTest, StopLetsParticlesDieThenRunsStopAction) {
    ParticleSystem* ps = OneShot("Smoke");
    GameObject* go = ps->gameObject();
    // A looping system does not end by itself, so the stop action below can come only from the
    // Stop call.
    ps->main().loop = true;
    ps->main().stopAction = ParticleSystemStopAction::Destroy;
    ps->Play();
    Steps(5);
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    // Between Stop and the last particle's death the system is neither playing nor stopped.
    EXPECT_FALSE(ps->isStopped());  // particles still alive
    Ref<GameObject> ref = go;
    // The particles are already 0.1 s old; 20 more steps bring them to their lifetime of 0.5 s.
    Steps(20);
    EXPECT_FALSE(ref);  // destroyed at the end of the frame the last particle died
}

TEST_F(ParticleTest, LoopingRateEmissionAndClear) {
    GameObject* go = GameObject::Create("Rain");
    auto* ps = go->AddComponent<ParticleSystem>();  // playOnAwake: playing at once
    EXPECT_TRUE(ps->isPlaying());
    ps->main().duration = 1.0f;
    // Longer than the whole test, so no particle dies and the count shows emission alone.
    ps->main().startLifetime = 10.0f;
    ps->emission().rateOverTime = 50.0f;
    Steps(50);  // 1 s at 50 per second
    // One particle either way is allowed, for rounding in the fraction emitted per frame.
    EXPECT_NEAR(ps->particleCount(), 50, 1);
    Steps(50);  // the loop goes on past its duration
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_NEAR(ps->particleCount(), 100, 1);
    EXPECT_NEAR(ps->time(), 0.0f, 0.03f);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());
    // One second at this rate would emit 50 particles; the limit holds the count at 10.
    ps->main().maxParticles = 10;
    Steps(50);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->emission().enabled = false;
    ps->Clear();
    Steps(10);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, ChildrenPlayWithParentAndActivationPlaysOnAwake) {
    ParticleSystem* parent = OneShot("Fx");
    GameObject* root = parent->gameObject();
    ParticleSystem* sub = OneShot("Sparks", root);
    // Passing false leaves the children out; the plain Play below includes them.
    parent->Play(false);
    EXPECT_FALSE(sub->isPlaying());
    // Clears the parent as well as stopping it, so the next Play starts from the beginning.
    parent->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    parent->Play();
    EXPECT_TRUE(sub->isPlaying());
    parent->Pause();
    EXPECT_TRUE(sub->isPaused());
    Steps(3);
    // The pause came before any step, so the child's burst is still due and nothing may appear
    // while paused. Resuming the parent releases it.
    EXPECT_EQ(sub->particleCount(), 0);
    parent->Play();  // resumes
    Steps(1);
    EXPECT_EQ(sub->particleCount(), 5);
    parent->Clear();
    EXPECT_EQ(sub->particleCount(), 0);

    // Activation plays systems that play on awake; deactivation drops their particles.
    sub->main().playOnAwake = true;
    root->SetActive(false);
    EXPECT_FALSE(sub->isPlaying());
    root->SetActive(true);
    EXPECT_TRUE(sub->isPlaying());
    // The parent was playing before but does not play on awake, so activation leaves it silent
    // while its child starts.
    EXPECT_FALSE(parent->isPlaying());
}

TEST_F(ParticleTest, ParticlesMoveAndCanBeRewritten) {
    // A fixed seed makes the random lifetimes repeat from run to run.
    Random::InitState(7);
    ParticleSystem* ps = OneShot("Coins");
    ps->transform()->SetPosition({1, 2, 3});
    // In world space the positions include the object's own place, which is why they start from
    // (1, 2, 3).
    ps->main().simulationSpace = ParticleSystemSimulationSpace::World;
    ps->main().startSpeed = 2.0f;
    // Each particle draws a lifetime from 1 to 2 s. Even the shortest outlasts the 11 steps, or
    // 0.22 s, of this test, so particles vanish only by the edit below.
    ps->main().startLifetime = MinMaxCurve(1.0f, 2.0f);
    ps->main().startColor = MinMaxGradient(Color::Red());
    ps->Play();
    Steps(1);  // emitted at the frame's start: they have moved for one frame
    std::vector<Particle> parts;
    ASSERT_EQ(ps->GetParticles(parts), 5);
    for (const Particle& p : parts) {
        // One frame at 2 units per second along +z moves a particle by 0.04.
        EXPECT_VEC3_NEAR(p.position, Vector3(1, 2, 3.04f), 1e-5f);
        EXPECT_NEAR(p.startLifetime - p.remainingLifetime, 0.02f, 1e-6f);
        EXPECT_GE(p.startLifetime, 1.0f);
        EXPECT_LE(p.startLifetime, 2.0f);
        EXPECT_EQ(p.startColor, Color32(255, 0, 0, 255));
    }
    Steps(5);  // 0.1 s more at 2 units per second along +z
    ps->GetParticles(parts);
    EXPECT_VEC3_NEAR(parts[0].position, Vector3(1, 2, 3.24f), 1e-4f);

    // GetParticles fills a copy, so these edits have no effect until SetParticles hands them back.
    parts[0].velocity = Vector3::Zero();
    parts[1].startColor = Color32(0, 0, 0, 0);
    parts[2].remainingLifetime = 0.0f;  // dropped
    ps->SetParticles(parts);
    EXPECT_EQ(ps->particleCount(), 4);
    Particle few[2];
    // At most two of the four remaining particles are written to the fixed array. The second is
    // the recoloured one, so the order was kept.
    EXPECT_EQ(ps->GetParticles(few, 2), 2);
    EXPECT_EQ(few[1].startColor, Color32(0, 0, 0, 0));
    Steps(5);
    ps->GetParticles(parts);
    // The stopped particle stays put; with its old velocity it would have reached z = 3.44.
    EXPECT_VEC3_NEAR(parts[0].position, Vector3(1, 2, 3.24f), 1e-4f);
}

TEST_F(ParticleTest, MinMaxValuesKeepSingleAndBoundsApart) {
    MinMaxCurve c(2.0f);
    EXPECT_EQ(c.constant, 2.0f);
    // A single constant goes into its own field and leaves the upper bound at 0.
    EXPECT_EQ(c.constantMax, 0.0f);
    MinMaxCurve two(1.0f, 3.0f);
    EXPECT_EQ(two.mode, ParticleSystemCurveMode::TwoConstants);
    // The second argument picks a place between the bounds: 1 + (3 - 1) x 0.5 = 2.
    EXPECT_FLOAT_EQ(two.Evaluate(0.0f, 0.5f), 2.0f);
    MinMaxGradient g(Color::Red(), Color::Blue());
    // Setting the single colour touches neither bound, and evaluating still goes by the two
    // bounds.
    g.color = Color::Green();
    EXPECT_EQ(g.colorMin, Color::Red());
    EXPECT_EQ(g.Evaluate(0.0f, 1.0f), Color::Blue());
}

class AudioTest : public RenderTest {
protected:
    AudioSource* Source() {
        return GameObject::Create("NewAudio")->AddComponent<AudioSource>();
    }
};

TEST_F(AudioTest, OneShotEndsAfterItsClipLength) {
    AudioClip* coin = AudioClip::CreateWithLength("takecoin", 0.3f);
    EXPECT_NEAR(coin->length(), 0.3f, 1e-4f);
    AudioSource* s = Source();
    EXPECT_FALSE(s->isPlaying());
    s->PlayOneShot(coin, 0.5f);
    EXPECT_TRUE(s->isPlaying());
    Steps(14);  // 0.28 s
    EXPECT_TRUE(s->isPlaying());
    Steps(1);  // 0.30 s
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->oneShotCount(), 0);

    // Time scale does not hold sound; the listener's pause does.
    Time::SetTimeScale(0.0f);
    s->PlayOneShot(coin);
    AudioListener::SetPause(true);
    // A full second passes, over three times the clip's length, and the sound is still there.
    // After the pause it needs its whole 15 steps, although the time scale is 0.
    Steps(50);
    EXPECT_TRUE(s->isPlaying());
    AudioListener::SetPause(false);
    Steps(15);
    EXPECT_FALSE(s->isPlaying());
    Time::SetTimeScale(1.0f);

    LogCapture log;
    // A null clip is reported as an error and plays nothing.
    s->PlayOneShot(nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "PlayOneShot"));
}

TEST_F(AudioTest, PlayPauseLoopAndStop) {
    AudioClip* clip = AudioClip::CreateWithLength("engine", 1.0f);
    AudioSource* s = Source();
    s->SetClip(clip);
    s->Play();
    Steps(25);
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    Steps(25);
    // The position is held through the pause, so the last 25 steps run from 0.5 s to the end. A
    // finished source goes back to 0.
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
    s->UnPause();
    Steps(25);
    EXPECT_FALSE(s->isPlaying());  // finished
    EXPECT_EQ(s->time(), 0.0f);

    s->SetLoop(true);
    s->SetPitch(2.0f);
    s->Play();
    Steps(75);  // 1.5 s at double pitch: three turns
    EXPECT_TRUE(s->isPlaying());
    // Three full turns end at the start of the clip, give or take a frame.
    EXPECT_NEAR(s->time(), 0.0f, 0.05f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());

    // Deactivating the object stops playback; playing a switched-off source warns and does nothing.
    s->Play();
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    LogCapture log;
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.Contains(LogType::Warning, "disabled audio source"));
}

TEST_F(AudioTest, VolumeClampsAndPlayOnAwake) {
    AudioSource* s = Source();
    struct Case {
        float in, out;
    };
    for (Case c : {Case{0.5f, 0.5f}, Case{-1.0f, 0.0f}, Case{2.0f, 1.0f}, Case{-0.0f, 0.0f}}) {
        s->SetVolume(c.in);
        EXPECT_EQ(s->volume(), c.out) << c.in;
    }
    {
        LogCapture log;
        // NaN compares false with both bounds, so clamping by comparison alone would not catch it.
        s->SetVolume(std::nanf(""));
        EXPECT_EQ(s->volume(), 0.0f);
        EXPECT_TRUE(log.Contains(LogType::Error, "NaN"));
    }
    s->SetVolume(0.8f);
    AudioListener::SetVolume(0.5f);
    // The source's volume is multiplied by the listener's: 0.8 x 0.5 = 0.4. Muting brings the
    // product to 0.
    EXPECT_FLOAT_EQ(s->effectiveVolume(), 0.4f);
    s->SetMute(true);
    EXPECT_EQ(s->effectiveVolume(), 0.0f);

    AudioClip* clip = AudioClip::CreateWithLength("loop", 2.0f);
    GameObject* go = nullptr;
    AudioSource* awake = nullptr;
    {
        // The clip has to be set before the source wakes, or there would be nothing to play on
        // awake.
        BuildScope build;
        go = GameObject::Create("Music");
        awake = go->AddComponent<AudioSource>();
        awake->SetClip(clip);
    }
    EXPECT_TRUE(awake->isPlaying());
    engine::Engine::Reset();
    // The listener's volume is global and was set to 0.5 above; the engine's reset restores it to
    // 1.
    EXPECT_EQ(AudioListener::volume(), 1.0f);
}
