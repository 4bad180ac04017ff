/*
 * Covers a scene change with a curtain whose single live copy is found or built by instance().
 * Open stores the caller's action in the static OnComplete and starts a routine that triggers the
 * animation, waits and then runs that action. Close plays the opposite animation and has no
 * action. Both start their routine on the curtain's own object, so each first checks that it is
 * active.
 */
#include "game/UI/LoadingGame.h"

#include "engine/base/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "game/GameFlowReset.h"

namespace Vedeva {

namespace {
// The comma expression makes the hook call run during static initialization; the constant itself
// carries no information.
const bool kResetHook = (detail::EnsureGameFlowResetHook(), true);
}

bool LoadingGame::IsOpen = false;
std::function<void()> LoadingGame::OnComplete;
engine::Ref<LoadingGame> LoadingGame::_instance;
const int LoadingGame::_open = engine::Animator::StringToHash("Open");
const int LoadingGame::_close = engine::Animator::StringToHash("Close");

LoadingGame* LoadingGame::instance() {
    // A destroyed curtain reads as null here, so the next call builds a new one.
    if (LoadingGame* live = _instance.Get()) return live;
    auto* source = engine::Resources::Load<engine::GameObject>("LoadingGame");
    if (source == nullptr) {
        engine::Debug::LogError("LoadingGame: the resource \"LoadingGame\" is missing; no curtain");
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(source);
    LoadingGame* curtain = copy->GetComponent<LoadingGame>();
    if (curtain == nullptr) curtain = copy->GetComponentInChildren<LoadingGame>(true);
    if (curtain == nullptr) {
        engine::Debug::LogError("LoadingGame: the resource \"LoadingGame\" has no LoadingGame component; no curtain");
        // Removes the useless copy, so a failed attempt leaves no object behind and _instance
        // stays empty.
        engine::Object::DestroyImmediate(copy);
        return nullptr;
    }
    _instance = curtain;
    curtain->Load();
    // Keeps the whole copy, since the component may sit on one of its children.
    engine::KeepAcrossLoads(copy);
    return curtain;
}

void LoadingGame::Load() {
    _openDuration = openClip ? openClip->length() : 0.0f;
    _closeDuration = closeClip ? closeClip->length() : 0.0f;
    if (!openClip || !closeClip) engine::Debug::LogWarning("LoadingGame: a curtain clip is missing; it takes no time");
}

void LoadingGame::Open(std::function<void()> action) {
    OnComplete = std::move(action);
    IsOpen = true;
    LoadingGame* curtain = instance();
    if (curtain == nullptr || !curtain->gameObject()->activeInHierarchy()) {
        // Without a curtain the change of scene still has to happen, or the game would stop here.
        if (curtain != nullptr) engine::Debug::LogError("LoadingGame: the curtain is inactive; running its action now");
        std::function<void()> run = std::move(OnComplete);
        // A moved-from std::function has an unspecified state, so it is emptied explicitly.
        OnComplete = nullptr;
        if (run) run();
        return;
    }
    curtain->StartCoroutine(curtain->OpenRoutine());
}

void LoadingGame::Close() {
    IsOpen = false;
    LoadingGame* curtain = instance();
    if (curtain == nullptr || !curtain->gameObject()->activeInHierarchy()) return;
    curtain->StartCoroutine(curtain->CloseRoutine());
}

engine::Routine LoadingGame::OpenRoutine() {
    if (animator) animator->SetTrigger(_open);
    co_await engine::WaitForSeconds(_openDuration);
    // Taken before the call, so an action that opens the curtain again keeps its own action.
    std::function<void()> run = std::move(OnComplete);
    OnComplete = nullptr;
    // Empty when an earlier routine already took the action.
    if (run) run();
}

engine::Routine LoadingGame::CloseRoutine() {
    if (animator) animator->SetTrigger(_close);
    co_await engine::WaitForSeconds(_closeDuration);
}

void LoadingGame::ResetForTests() {
    _instance = nullptr;
    IsOpen = false;
    OnComplete = nullptr;
}

}  // namespace Vedeva
