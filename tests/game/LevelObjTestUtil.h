/*
 * Gives each test a freshly reset engine, event bus and controller, with save data in a temporary
 * folder of its own, and clears all of it again afterwards. A test builds its objects, starts
 * listening, acts, and then moves the world on with Steps, where 50 default frames make 1 s. Two
 * helpers observe the result: one records events raised through ManagerEvent, the other counts
 * sources playing stone-break clips. Listeners are registered after SetUp, which clears the bus.
 */
#pragma once
// Fixture of the level-object tests: an empty world and save store per test, and a bus recorder.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <any>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SaveGame.h"
#include "game/DataSaveinGame.h"
#include "game/GameController.h"
#include "game/Sound/ManagerAudio.h"
#include "game/Sound/SoundData.h"
#include "engine/render/Audio.h"
#include "zedad/Core/ManagerEvent.h"

namespace levelobjtest {

// Counts raises of the commands it listens to, keeping their order.
class BusLog {
public:
    void Listen(std::initializer_list<Zedad::EventCMD> cmds) {
        for (Zedad::EventCMD cmd : cmds) {
            // The callback holds its own share of the log instead of a pointer to this object, so
            // an event raised after the BusLog is gone still writes to a live vector.
            auto log = mLog;
            Zedad::ManagerEvent::RegEvent(cmd, Zedad::EventCallback([log, cmd](std::any) { log->push_back(cmd); }));
        }
    }
    size_t Count(Zedad::EventCMD cmd) const {
        size_t n = 0;
        for (auto c : *mLog) n += c == cmd ? 1 : 0;
        return n;
    }
    const std::vector<Zedad::EventCMD>& all() const { return *mLog; }

private:
    std::shared_ptr<std::vector<Zedad::EventCMD>> mLog = std::make_shared<std::vector<Zedad::EventCMD>>();
};

// An audio manager whose sound set holds `breakClips` stone-break clips of 1 s each.
struct AudioRig {
    Zedad::ManagerAudio* manager = nullptr;
    Zedad::SoundData* data = nullptr;

    static AudioRig Make(int breakClips) {
        AudioRig r;
        r.data = engine::Object::New<Zedad::SoundData>();
        for (int i = 0; i < breakClips; ++i)
            r.data->ListSoundStoneBreak.emplace_back(engine::AudioClip::CreateWithLength("break" + std::to_string(i), 1.0f));
        auto* go = engine::GameObject::Create("Audio");
        r.manager = go->AddComponent<Zedad::ManagerAudio>();
        r.manager->soundData = r.data;
        return r;
    }
    // Sound sources now playing one of the stone-break clips.
    int PlayingBreaks() const {
        int n = 0;
        for (auto& src : r().listSound) {
            if (!src || !src->isPlaying()) continue;
            // Counts sources, not different clips: two sources playing the same clip add two, and
            // sources with other sounds add nothing.
            for (auto& c : data->ListSoundStoneBreak) n += src->clip() == c.Get() ? 1 : 0;
        }
        return n;
    }

private:
    const Zedad::ManagerAudio& r() const { return *manager; }
};

class LevelObjTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "digger-levelobj-XXXXXX").string();
        // mkdtemp writes the unique name into the string itself. If it fails it returns null,
        // mFolder stays empty and TearDown has no folder to remove.
        if (char* made = ::mkdtemp(tmpl.data())) mFolder = made;
        engine::DataFolder::SetPath(mFolder);
        engine::SaveGame::ResetForTests();
        engine::Engine::Reset();
        Zedad::ManagerEvent::ClearEvent();
        GameController::ResetForTests();
        DataSaveinGame::ClearCache();
    }
    void TearDown() override {
        engine::Engine::Reset();
        Zedad::ManagerEvent::ClearEvent();
        GameController::ResetForTests();
        DataSaveinGame::ClearCache();
        engine::SaveGame::ResetForTests();
        engine::DataFolder::SetPath({});
        // With an error code, a folder that cannot be deleted does not throw out of TearDown.
        std::error_code ec;
        if (!mFolder.empty()) std::filesystem::remove_all(mFolder, ec);
    }
    static void Steps(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(dt);
    }

private:
    std::filesystem::path mFolder;
};

}  // namespace levelobjtest
