#pragma once
// Fixture of the HUD, level-flow and audio tests: an empty world and save store per test, and helpers
// to make clips, the curtain template and level scenes.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/Audio.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SaveGame.h"
#include "game/UI/LoadingGame.h"

namespace hudtest {

class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "digger-hud-XXXXXX").string();
        if (char* made = ::mkdtemp(tmpl.data())) mFolder = made;
        engine::DataFolder::SetPath(mFolder);
        engine::SaveGame::ResetForTests();
        engine::Engine::Reset();
        engine::Resources::Clear();
    }
    void TearDown() override {
        engine::Engine::Reset();
        engine::Resources::Clear();
        engine::SaveGame::ResetForTests();
        engine::DataFolder::SetPath({});
        std::error_code ec;
        if (!mFolder.empty()) std::filesystem::remove_all(mFolder, ec);
    }
    static void Steps(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(dt);
    }
    // Steps until `seconds` of frame time have passed (rounded to whole frames).
    static void StepSeconds(float seconds, float dt = 0.02f) { Steps(static_cast<int>(seconds / dt + 0.5f), dt); }

private:
    std::filesystem::path mFolder;
};

inline engine::AudioClip* Clip(const std::string& name, float seconds = 5.0f) {
    return engine::AudioClip::CreateWithLength(name, seconds);
}

// Registers the curtain template "LoadingGame": an animator whose triggers "Open" and "Close" enter the
// states "Opened" and "Closed", and the two clips.
inline void RegisterCurtain(float openLength = 0.5f, float closeLength = 0.3f) {
    auto* tmpl = engine::GameObject::CreateTemplate("LoadingGame");
    auto* controller = engine::AnimatorController::Create("Curtain");
    controller->AddState("Idle", 1.0f, true);
    controller->AddState("Opened", openLength);
    controller->AddState("Closed", closeLength);
    controller->AddTrigger("Open", "Opened");
    controller->AddTrigger("Close", "Closed");
    auto* animator = tmpl->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    auto* curtain = tmpl->AddComponent<Vedeva::LoadingGame>();
    curtain->animator = animator;
    curtain->openClip = engine::AnimationClip::Create("CurtainOpen", openLength);
    curtain->closeClip = engine::AnimationClip::Create("CurtainClose", closeLength);
    engine::Resources::Register("LoadingGame", tmpl);
}

inline std::string CurtainState() {
    Vedeva::LoadingGame* c = Vedeva::LoadingGame::instance();
    if (c == nullptr || !c->animator) return {};
    return c->animator->GetCurrentAnimatorStateInfo(0).name;
}

}  // namespace hudtest
