// The audio manager: pooled sources, per-clip limits, settings, music changes and fades, timed sounds.
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/storage/SaveGame.h"
#include "game/SaveSetting.h"
#include "game/Sound/ManagerAudio.h"
#include "game/Sound/SoundData.h"
#include "tests/game/HudTestUtil.h"
#include "zedad/Core/CoreGame.h"

using Vedeva::SaveSetting;
using Zedad::ManagerAudio;
using Zedad::SoundData;

namespace {

// Checks ManagerAudio through its static calls and then reads the state of the sources it keeps in
// listSound and listMusic. MakeManager builds the one object these calls act on, and Playing
// counts the sources of a list that are sounding a given clip. HudTest gives each test an empty
// world and save store, so the sound and music settings start unset and tests that need them off
// save that first. Fades and timed stops advance only when the test steps the engine.
class HudAudio : public hudtest::HudTest {
protected:
    // A manager with a clip set, made as a scene would hold it.
    ManagerAudio* MakeManager(SoundData* data = nullptr) {
        // The clip set is assigned while the build scope is open, so the field is filled by the
        // time the scope closes.
        engine::BuildScope scope;
        auto* go = engine::GameObject::Create("ManagerAudio");
        auto* m = go->AddComponent<ManagerAudio>();
        m->soundData = data != nullptr ? data : engine::Object::New<SoundData>();
        return m;
    }
    // Empty references are skipped, and paused or stopped sources do not count even though they
    // may still hold the clip.
    static int Playing(const std::vector<engine::Ref<engine::AudioSource>>& list, engine::AudioClip* clip) {
        int n = 0;
        for (const auto& s : list) n += (s && s->isPlaying() && s->clip() == clip) ? 1 : 0;
        return n;
    }
};

TEST_F(HudAudio, WithoutManagerEveryOperationIsSafe) {
    engine::AudioClip* clip = hudtest::Clip("a");
    engine::LogCapture log;
    ManagerAudio::PlayMusic(clip, true, 1);
    ManagerAudio::PlayMusic(clip, false, 1);
    ManagerAudio::TurnOffMusicDelay(1);
    ManagerAudio::PauseMusic();
    ManagerAudio::ResumeMusic();
    ManagerAudio::StopMusic();
    ManagerAudio::MuteMusic();
    ManagerAudio::UnMuteMusic();
    ManagerAudio::PlaySound(clip, false, false, -1, 1);
    ManagerAudio::PlaySound(nullptr);
    ManagerAudio::AddTimerAudioSource(clip, false, 1);
    ManagerAudio::PauseSound(clip);
    ManagerAudio::PauseAllSound();
    ManagerAudio::ResumeSound();
    ManagerAudio::StopSound(clip);
    ManagerAudio::StopAllSound();
    ManagerAudio::MuteSound();
    ManagerAudio::UnMuteSound();
    // Callers read clips through the published set, which is none without a manager.
    EXPECT_FALSE(ManagerAudio::Data);
    EXPECT_FALSE(ManagerAudio::Instance);
    Steps(3);
    // The steps give fades and timers a chance to act, so a source created late by one of the
    // calls would also be found.
    EXPECT_TRUE(engine::FindObjectsOfType<engine::AudioSource>().empty());
}

TEST_F(HudAudio, FirstManagerStaysAcrossLoadsAndLaterCopiesDestroyThemselves) {
    auto* data = engine::Object::New<SoundData>();
    engine::SceneManager::Register("A", [this, data](engine::Scene&) { MakeManager(data); });
    // This scene's manager gets a clip set of its own. If the later copy published it, Data would
    // no longer equal the set from scene A.
    engine::SceneManager::Register("B", [this](engine::Scene&) { MakeManager(); });
    engine::SceneManager::LoadSceneNow("A");
    ManagerAudio* first = ManagerAudio::Instance.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ManagerAudio::Data.Get(), data);

    engine::SceneManager::LoadScene("B");
    // LoadScene is followed by steps, unlike LoadSceneNow above, whose result is read at once.
    Steps(2);
    EXPECT_EQ(ManagerAudio::Instance.Get(), first);
    EXPECT_EQ(ManagerAudio::Data.Get(), data);
    EXPECT_EQ(engine::FindObjectsOfType<ManagerAudio>().size(), 1u);
}

TEST_F(HudAudio, PoolReusesIdleSourcesAndGrowsOnlyWhenAllPlay) {
    ManagerAudio* m = MakeManager();
    engine::AudioClip* a = hudtest::Clip("a");
    // At 0.1 s this clip is over after the ten steps (0.2 s) below, while the 5 s default keeps
    // the other one playing.
    engine::AudioClip* b = hudtest::Clip("b", 0.1f);
    ManagerAudio::PlaySound(a);
    ManagerAudio::PlaySound(b);
    ASSERT_EQ(m->listSound.size(), 2u);
    for (const auto& s : m->listSound) {
        EXPECT_EQ(s->gameObject()->name(), "NewAudio");
        EXPECT_EQ(s->transform()->parent(), m->transform());
        EXPECT_EQ(s->transform()->localPosition(), engine::Vector3(0, 0, 0));
    }
    Steps(10);  // b has ended
    ManagerAudio::PlaySound(a);
    // The second play of a took over the source that b had left idle, so the pool did not grow.
    EXPECT_EQ(m->listSound.size(), 2u);
    EXPECT_EQ(Playing(m->listSound, a), 2);

    // clear stops the pool first, so the first source takes the new sound
    ManagerAudio::PlaySound(b, false, true);
    EXPECT_EQ(m->listSound.size(), 2u);
    EXPECT_EQ(Playing(m->listSound, a), 0);
    EXPECT_EQ(Playing(m->listSound, b), 1);
}

TEST_F(HudAudio, LimitCountsSourcesPlayingTheSameClip) {
    ManagerAudio* m = MakeManager();
    engine::AudioClip* a = hudtest::Clip("a");
    ManagerAudio::PlaySound(a, false, false, 2);
    ManagerAudio::PlaySound(a, false, false, 2);
    // The fourth argument is the limit. Two sources already play this clip, so the third call
    // starts nothing.
    ManagerAudio::PlaySound(a, false, false, 2);
    EXPECT_EQ(Playing(m->listSound, a), 2);
    // The limit is counted per clip: b has no playing source yet, so it starts, and with both
    // others busy it needs a third one.
    ManagerAudio::PlaySound(hudtest::Clip("b"), false, false, 2);
    EXPECT_EQ(m->listSound.size(), 3u);
    ManagerAudio::PlaySound(a);  // no limit
    EXPECT_EQ(Playing(m->listSound, a), 3);
}

TEST_F(HudAudio, SoundSettingAppliesToTheWholePoolAtEachPlay) {
    ManagerAudio* m = MakeManager();
    engine::AudioClip* a = hudtest::Clip("a");
    ManagerAudio::PlaySound(a, false, false, -1, 0.3f);
    // The call asked for 0.3, yet the source reads 1: the setting decides the level.
    EXPECT_FLOAT_EQ(m->listSound[0]->volume(), 1.0f);  // sound on: every source holding a clip at 1

    engine::SaveGame::SaveBool("settingSound", false);
    // Saving the setting directly did not touch the first source. This play reads it and brings
    // the whole pool to 0, including the source started earlier at 1.
    ManagerAudio::PlaySound(a, true);
    ASSERT_EQ(m->listSound.size(), 2u);
    for (const auto& s : m->listSound) {
        EXPECT_TRUE(s->isPlaying());
        EXPECT_FLOAT_EQ(s->volume(), 0.0f);
    }
    EXPECT_TRUE(m->listSound[1]->loop());
}

TEST_F(HudAudio, PauseResumeAndStopBySoundAndForAll) {
    ManagerAudio* m = MakeManager();
    engine::AudioClip* a = hudtest::Clip("a");
    engine::AudioClip* b = hudtest::Clip("b");
    ManagerAudio::PlaySound(a);
    ManagerAudio::PlaySound(b);
    ManagerAudio::PauseSound(a);
    // Sources are appended as they are needed, so index 0 holds a and index 1 holds b.
    EXPECT_TRUE(m->listSound[0]->isPaused());
    EXPECT_TRUE(m->listSound[1]->isPlaying());
    ManagerAudio::PauseAllSound();
    EXPECT_FALSE(m->listSound[1]->isPlaying());
    ManagerAudio::ResumeSound();
    // One resume call brings back both the clip paused on its own and the one paused with the
    // rest.
    EXPECT_EQ(Playing(m->listSound, a) + Playing(m->listSound, b), 2);
    ManagerAudio::StopSound(b);
    EXPECT_EQ(Playing(m->listSound, b), 0);
    EXPECT_EQ(Playing(m->listSound, a), 1);
    ManagerAudio::StopAllSound();
    EXPECT_EQ(Playing(m->listSound, a), 0);
}

TEST_F(HudAudio, ImmediateMusicWithMusicOffPlaysSilentlyUntilTheSettingTurnsOn) {
    engine::SaveGame::SaveBool("settingMusic", false);
    ManagerAudio* m = MakeManager();
    engine::AudioClip* track = hudtest::Clip("engine");
    ManagerAudio::PlayMusic(track, true, 1);
    ASSERT_EQ(m->listMusic.size(), 1u);
    // With music off the track still runs, only at volume 0, so turning the setting on has
    // something to make audible.
    EXPECT_TRUE(m->listMusic[0]->isPlaying());
    EXPECT_TRUE(m->listMusic[0]->loop());
    EXPECT_FLOAT_EQ(m->listMusic[0]->volume(), 0.0f);

    // The setter changes the live volume and the saved value together, whereas SaveBool writes
    // only the store.
    SaveSetting::SetISMUSIC(true);
    EXPECT_FLOAT_EQ(m->listMusic[0]->volume(), 1.0f);
    // The fallback is false, so true can only come from the saved value.
    EXPECT_TRUE(engine::SaveGame::LoadBool("settingMusic", false));
    SaveSetting::SetISMUSIC(false);
    EXPECT_FLOAT_EQ(m->listMusic[0]->volume(), 0.0f);

    // Every change stops the music first and reuses the first source.
    ManagerAudio::PlayMusic(hudtest::Clip("other"), true, 1);
    EXPECT_EQ(m->listMusic.size(), 1u);
}

TEST_F(HudAudio, StartMutesMusicWhenTheSettingIsOff) {
    ManagerAudio* m = MakeManager();
    // Played before the first step and with no saved setting, the music starts at full volume. The
    // later save alone does not change that; the manager's Start does.
    ManagerAudio::PlayMusic(hudtest::Clip("engine"), true, 1);
    ASSERT_FLOAT_EQ(m->listMusic[0]->volume(), 1.0f);
    engine::SaveGame::SaveBool("settingMusic", false);
    Steps(1);  // Start runs
    EXPECT_FLOAT_EQ(m->listMusic[0]->volume(), 0.0f);
}

TEST_F(HudAudio, DelayedChangeFadesOutThenInAndARestartStopsTheFirstFade) {
    ManagerAudio* m = MakeManager();
    engine::AudioClip* first = hudtest::Clip("first", 60);
    engine::AudioClip* second = hudtest::Clip("second", 60);
    ManagerAudio::PlayMusic(first, true, 1);
    Steps(1);

    // The fade out starts from the new target 0.5, not from the 1 the old track was playing at,
    // and falls by 0.01 per 0.02 s frame. The old clip stays on the source meanwhile.
    ManagerAudio::PlayMusic(second, false, 0.5f);
    engine::AudioSource* src = m->listMusic[0].Get();
    EXPECT_NEAR(src->volume(), 0.49f, 1e-4);  // first step in the frame of the call
    EXPECT_EQ(src->clip(), first);
    Steps(20);
    // Twenty more frames take off 0.20: 0.49 - 0.20 = 0.29.
    EXPECT_NEAR(src->volume(), 0.29f, 1e-4);

    // Restart: the new fade starts from its own target again.
    engine::AudioClip* third = hudtest::Clip("third", 60);
    ManagerAudio::PlayMusic(third, false, 0.5f);
    EXPECT_NEAR(src->volume(), 0.49f, 1e-4);
    Steps(60);  // the fade out ends within 50 frames, then the new track fades in
    EXPECT_EQ(src->clip(), third);
    EXPECT_TRUE(src->isPlaying());
    // About 49 of the 60 frames finish the fade out, so the rest leave the new track partway up,
    // strictly between 0 and 0.5.
    float midway = src->volume();
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 0.5f);
    Steps(60);
    // The fade in stops at the target and does not run on past it.
    EXPECT_FLOAT_EQ(src->volume(), 0.5f);
    EXPECT_EQ(m->listMusic.size(), 1u);
    // The second track was waiting for its fade out when the restart came, so it must not turn up
    // on a source.
    EXPECT_EQ(Playing(m->listMusic, second), 0);
}

TEST_F(HudAudio, TurnOffMusicFadesToSilenceAndRefusesANonPositiveScale) {
    ManagerAudio* m = MakeManager();
    ManagerAudio::PlayMusic(hudtest::Clip("engine", 60), true, 1);
    Steps(1);
    ManagerAudio::TurnOffMusicDelay(10);
    Steps(12);
    EXPECT_FLOAT_EQ(m->listMusic[0]->volume(), 0.0f);
    // The fade ends in silence but does not stop the source.
    EXPECT_TRUE(m->listMusic[0]->isPlaying());

    // Back at full volume first, so that a refused call which still faded would be visible after
    // the five steps.
    ManagerAudio::UnMuteMusic();
    engine::LogCapture log;
    ManagerAudio::TurnOffMusicDelay(0);
    EXPECT_TRUE(log.Contains("time scale must be positive"));
    Steps(5);
    EXPECT_FLOAT_EQ(m->listMusic[0]->volume(), 1.0f);
}

TEST_F(HudAudio, TimedSoundReusesOnlyAnIdleSourceWithTheSameClipAndTheLatestTimerWins) {
    {
        engine::BuildScope scope;
        engine::GameObject::Create("Core")->AddComponent<Zedad::CoreGame>();
    }
    ManagerAudio* m = MakeManager();
    engine::AudioClip* a = hudtest::Clip("a", 60);
    engine::AudioClip* b = hudtest::Clip("b", 60);
    ManagerAudio::PlaySound(b);
    ManagerAudio::StopSound(b);  // one idle source holding b
    ManagerAudio::AddTimerAudioSource(a, true, 0.2f);
    ASSERT_EQ(m->listSound.size(), 2u);  // a new source although an idle one exists
    engine::AudioSource* forA = m->listSound[1].Get();
    EXPECT_TRUE(forA->isPlaying());
    EXPECT_TRUE(forA->loop());

    ManagerAudio::AddTimerAudioSource(b, false, 0.5f);  // reuses the idle b source and replaces the timer
    EXPECT_EQ(m->listSound.size(), 2u);
    EXPECT_TRUE(m->listSound[0]->isPlaying());
    // 0.3 s lies past the 0.2 s first asked for a and short of the 0.5 s for b. The next stretch
    // brings the total to 0.6 s, past b's end.
    StepSeconds(0.3f);
    EXPECT_TRUE(forA->isPlaying());  // its stop was replaced
    StepSeconds(0.3f);
    EXPECT_FALSE(m->listSound[0]->isPlaying());
    EXPECT_TRUE(forA->isPlaying());
}

TEST_F(HudAudio, RandomStoneBreakPicksFromTheListAndAnEmptyListGivesNone) {
    auto* data = engine::Object::New<SoundData>();
    engine::LogCapture log;
    EXPECT_EQ(data->GetRandomSoundStoneBreak(), nullptr);
    EXPECT_TRUE(log.Contains("empty"));
    engine::AudioClip* a = hudtest::Clip("a");
    engine::AudioClip* b = hudtest::Clip("b");
    data->ListSoundStoneBreak = {a, b};
    bool sawA = false, sawB = false;
    // If both clips are equally likely, the chance that 100 draws miss one of them is about 2 in 2
    // to the power of 100.
    for (int i = 0; i < 100; ++i) {
        engine::AudioClip* c = data->GetRandomSoundStoneBreak();
        ASSERT_TRUE(c == a || c == b);
        sawA |= c == a;
        sawB |= c == b;
    }
    EXPECT_TRUE(sawA && sawB);
}

}  // namespace
