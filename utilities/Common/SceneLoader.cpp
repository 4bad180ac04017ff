/*
 * Runs scene loads and unloads as coroutines that report progress, and can stretch a fast load to
 * a fixed time. A load is first held back from activating; IEProcessOperation then polls it frame
 * by frame, reports 1, calls the completion callback and only after that allows activation if
 * asked to. An unload pairs the same polling routine with RunUnload, which destroys the objects
 * and marks the operation done.
 */
#include "utilities/Common/SceneLoader.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "utilities/Common/CoroutineUtil.h"

namespace Utilities::Common {

namespace {
void Report(const SceneLoader::ProgressCallback& cb, float value) {
    if (cb) cb(value);
}
}  // namespace

bool SceneLoader::IsLoaded(const std::string& name) {
    const engine::Scene* s = engine::SceneManager::GetSceneByName(name);
    return s != nullptr && s->isLoaded();
}

std::shared_ptr<engine::SceneLoadOperation> SceneLoader::LoadScene(const std::string& pScene, bool pIsAdditive,
                                                                   bool pAutoActive, ProgressCallback pOnProgress,
                                                                   CompletedCallback pOnCompleted,
                                                                   float pFixedLoadTime) {
    // Only an additive load is skipped for a loaded scene; a single load goes ahead and loads it
    // again.
    if (pIsAdditive && IsLoaded(pScene)) {
        Report(pOnProgress, 1.0f);
        if (pOnCompleted) pOnCompleted();
        return nullptr;
    }
    auto op = engine::SceneManager::LoadSceneAsync(
        pScene, pIsAdditive ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single);
    if (!op) return nullptr;  // unknown scene, logged by the scene manager
    // Must come before the routine starts, so the scene cannot activate while progress is still
    // being reported.
    op->SetAllowSceneActivation(false);
    CoroutineUtil::StartCoroutine(
        IEProcessOperation(op, pAutoActive, std::move(pOnProgress), std::move(pOnCompleted), pFixedLoadTime));
    return op;
}

void SceneLoader::LoadScene(const std::string& pScene, bool pIsAdditive) {
    if (IsLoaded(pScene)) return;
    engine::SceneManager::LoadScene(pScene,
                                    pIsAdditive ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single);
}

std::shared_ptr<SceneUnloadOperation> SceneLoader::UnloadScene(const std::string& pScene, ProgressCallback pOnProgress,
                                                               CompletedCallback pOnComplted) {
    const engine::Scene* s = engine::SceneManager::GetSceneByName(pScene);
    // Passing null for a scene that is missing or not loaded reuses the early completion of the
    // other overload.
    return UnloadScene(s != nullptr && s->isLoaded() ? s : nullptr, std::move(pOnProgress), std::move(pOnComplted));
}

std::shared_ptr<SceneUnloadOperation> SceneLoader::UnloadScene(const engine::Scene* pScene,
                                                               ProgressCallback pOnProgress,
                                                               CompletedCallback pOnComplted) {
    if (pScene == nullptr || !pScene->isLoaded()) {
        Report(pOnProgress, 1.0f);
        if (pOnComplted) pOnComplted();
        return nullptr;
    }
    // Stores the handle, not the pointer, since RunUnload looks the scene up a frame later, when
    // it may be gone.
    auto op = std::make_shared<SceneUnloadOperation>(pScene->handle());
    CoroutineUtil::StartCoroutine(RunUnload(op));
    CoroutineUtil::StartCoroutine(IEProcessOperation(op, false, std::move(pOnProgress), std::move(pOnComplted), 0.0f));
    return op;
}

engine::Routine SceneLoader::RunUnload(std::shared_ptr<SceneUnloadOperation> op) {
    co_await engine::NextFrame();
    // If the scene has gone meanwhile, only Finish runs, so the polling routine still ends.
    if (engine::Scene* scene = engine::SceneManager::GetSceneByHandle(op->sceneHandle())) {
        for (engine::GameObject* root : scene->GetRootGameObjects()) engine::Object::Destroy(root);
        scene->SetLoadedInternal(false);
    }
    op->Finish();
}

// The parameters are taken by value because the routine goes on after its caller returns; the
// shared pointer keeps the operation alive across the awaits.
engine::Routine SceneLoader::IEProcessOperation(std::shared_ptr<engine::AsyncOperation> operation, bool pAutoActive,
                                                ProgressCallback pOnProgress, CompletedCallback pOnCompleted,
                                                float pFixedLoadTime) {
    Report(pOnProgress, 0.0f);
    const float startTime = engine::Time::unscaledTime();
    const float fakeProgress = 0.2f;
    // With a fixed time, a finished load reports 0.8 and the stretch below fills the last 0.2.
    const float offsetProgress = pFixedLoadTime > 0.0f ? 0.2f : 0.0f;
    float progress = 0.0f;
    if (operation) {
        do {
            // An operation progress of 0.9 counts as complete: 0.45 gives 0.5 and 0.9 gives 1. The
            // loop can therefore end while activation is held back and IsDone is not yet true.
            progress = std::clamp(operation->Progress() / 0.9f, 0.0f, 1.0f);
            Report(pOnProgress, progress - offsetProgress);
            co_await engine::NextFrame();
        } while (!operation->IsDone() && progress < 1.0f);
    }
    const float additionalTime = pFixedLoadTime - (engine::Time::unscaledTime() - startTime);
    if (additionalTime > 0.0f) {
        // From here progress counts seconds. With additionalTime 2, one second in reports 0.8 +
        // 0.5 * 0.2 = 0.9.
        progress = 0.0f;
        while (true) {
            progress += engine::Time::deltaTime();
            if (progress > additionalTime) break;
            Report(pOnProgress, 1.0f - fakeProgress + progress / additionalTime * fakeProgress);
            co_await engine::NextFrame();
        }
    }
    Report(pOnProgress, 1.0f);
    if (pOnCompleted) pOnCompleted();
    // Only a load has an activation to allow; the cast gives null for an unload or a null
    // operation.
    if (pAutoActive)
        if (auto* load = dynamic_cast<engine::SceneLoadOperation*>(operation.get()))
            load->SetAllowSceneActivation(true);
}

}  // namespace Utilities::Common
