// The drill's sounds through the game audio: engine music at the launch, the drilling loop while halted,
// the sling's stretch and release, the coin pickup; and silence without an audio manager.
#include "DrillTestUtil.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Audio.h"
#include "engine/render/Camera.h"
#include "game/Coin.h"
#include "game/Player/InputSling.h"
#include "game/Sound/ManagerAudio.h"
#include "game/Sound/SoundData.h"

using drilltest::DrillRig;
using drilltest::DrillTest;
using engine::AudioClip;
using Zedad::ManagerAudio;

namespace {

// Checks which clips are playing after the drill, the sling or a coin has acted. MakeAudio puts a
// ManagerAudio with clips of known length into the scene, the test triggers the action and steps a
// few frames, and Playing counts the matching sources through ManagerAudio::Instance. The last
// test leaves the manager out and checks that the drill still halts and resumes.
class DrillSoundTest : public DrillTest {
protected:
    Zedad::SoundData* data = nullptr;

    void MakeAudio() {
        data = engine::Object::New<Zedad::SoundData>();
        // The lengths matter: each clip outlasts the frames in which a test expects to hear it, so
        // a count of 0 means stopped or not started, not played to its end.
        data->keothun = AudioClip::CreateWithLength("keothun", 0.5f);
        data->banthun = AudioClip::CreateWithLength("banthun", 0.5f);
        data->engine = AudioClip::CreateWithLength("engine", 2);
        data->khoan = AudioClip::CreateWithLength("khoan", 2);
        data->takecoin = AudioClip::CreateWithLength("takecoin", 0.3f);
        engine::BuildScope scope;
        engine::GameObject::Create("Audio")->AddComponent<ManagerAudio>()->soundData = data;
    }
    // Sources of the manager playing `clip`, music and sounds together.
    int Playing(AudioClip* clip, bool* looping = nullptr) const {
        // Needs MakeAudio first, since Instance is used without a check. `looping` is written only
        // when a source matches, so the caller must give it a starting value; with several matches
        // the last one decides.
        int n = 0;
        for (auto* list : {&ManagerAudio::Instance->listMusic, &ManagerAudio::Instance->listSound})
            for (auto& s : *list)
                if (s && s->clip() == clip && s->isPlaying()) {
                    ++n;
                    if (looping) *looping = s->loop();
                }
        return n;
    }
};

TEST_F(DrillSoundTest, LaunchPlaysTheEngineAsMusicAndAHaltLoopsTheDrillingSoundUntilResumed) {
    MakeAudio();
    DrillRig rig = DrillRig::Make();
    Steps(1);
    rig.controller->StarMove(0.6f);
    Steps(2);
    EXPECT_EQ(Playing(data->engine.Get()), 1);
    EXPECT_EQ(ManagerAudio::Instance->listMusic.size(), 1u);

    // A halt of 0.2 s lasts 10 frames. The check after one frame falls inside it, and the one
    // after 10 more falls past its end.
    rig.controller->OncollisionObstacle(0.2f);
    Steps(1);
    bool looping = false;
    EXPECT_EQ(Playing(data->khoan.Get(), &looping), 1);
    EXPECT_TRUE(looping);
    Steps(10);
    // Only 11 frames, 0.22 s, have passed since the halt, so the looping 2 s clip cannot have run
    // out by itself; the resume stopped it. The engine music plays on.
    EXPECT_EQ(Playing(data->khoan.Get()), 0);
    EXPECT_EQ(Playing(data->engine.Get()), 1);
}

TEST_F(DrillSoundTest, SlingStretchesOncePerDragAndReleasesWithItsSound) {
    MakeAudio();
    DrillRig rig;
    engine::Camera* cam = nullptr;
    {
        engine::BuildScope scope;
        rig = DrillRig::Make();
        auto* camObject = engine::GameObject::Create("Main Camera");
        camObject->SetTag("MainCamera");
        cam = camObject->AddComponent<engine::Camera>();
        camObject->transform()->SetPosition({0, 20, 0});
        camObject->transform()->SetEulerAngles({90, 0, 0});
        auto* handle = engine::GameObject::Create("Handle");
        auto* sling = engine::GameObject::Create("Sling")->AddComponent<InputSling>();
        sling->objDrag = handle;
        sling->minX = -2;
        sling->maxX = 2;
        // The handle rests at z = 0, halfway between the limits, and power counts from there: a
        // pull to -2 is 2 of 4 units, 0.5.
        sling->minZ = -4;
        sling->maxZ = 4;
    }
    auto at = [cam](float z) {
        engine::Vector3 s = cam->WorldToScreenPoint({0, 0, z});
        return engine::Vector2(s.x, s.y);
    };
    Steps(1);
    engine::Input::Inject(engine::InputEvent::PointerDown(at(0)));
    Steps(1);
    EXPECT_EQ(Playing(data->keothun.Get()), 0);  // power 0
    engine::Input::Inject(engine::InputEvent::PointerMove(at(-2)));
    Steps(1);
    EXPECT_EQ(Playing(data->keothun.Get()), 1);  // power 0.5
    // Back to power 0.25, then on to 0.75, so the half mark is crossed a second time within one
    // drag. A second stretch would make the count 2, as the first clip of 0.5 s is still playing.
    engine::Input::Inject(engine::InputEvent::PointerMove(at(-1)));
    Steps(1);
    engine::Input::Inject(engine::InputEvent::PointerMove(at(-3)));
    Steps(1);
    EXPECT_EQ(Playing(data->keothun.Get()), 1);  // still the one stretch of this drag
    // Power 0.75 is above half, so this release launches the drill.
    engine::Input::Inject(engine::InputEvent::PointerUp(at(-3)));
    Steps(1);
    EXPECT_EQ(Playing(data->banthun.Get()), 1);
    EXPECT_TRUE(rig.controller->isStartMove);
}

TEST_F(DrillSoundTest, CoinPickupPlaysItsSound) {
    MakeAudio();
    Coin* coin = nullptr;
    {
        engine::BuildScope scope;
        auto* go = engine::GameObject::Create("Coin");
        go->AddComponent<engine::SphereCollider>();
        coin = go->AddComponent<Coin>();
    }
    Steps(1);
    coin->Hit();
    // No step in between: the sound starts inside Hit itself.
    EXPECT_EQ(Playing(data->takecoin.Get()), 1);
}

TEST_F(DrillSoundTest, WithoutAnAudioManagerTheDrillRunsSilently) {
    DrillRig rig = DrillRig::Make();
    Steps(1);
    rig.controller->StarMove(0.6f);
    // The halt of 0.1 s is 5 frames, so the 10 steps below carry the drill past its resume.
    rig.controller->OncollisionObstacle(0.1f);
    Steps(10);
    EXPECT_TRUE(rig.controller->isMove);
    EXPECT_FALSE(ManagerAudio::Instance);
}

}  // namespace
