#pragma once
// Asynchronous scene loads and unloads with a progress callback that can be stretched to a minimum
// load time. The routine runs on the scheduler host, so it outlives the scene that started it.
#include <functional>
#include <memory>
#include <string>

#include "engine/base/AsyncOperation.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace Utilities::Common {

// Unloading a scene: its root objects are destroyed one frame after the request.
class SceneUnloadOperation : public engine::AsyncOperation {
public:
    explicit SceneUnloadOperation(int sceneHandle) : mSceneHandle(sceneHandle) {}
    int sceneHandle() const { return mSceneHandle; }
    void Finish() { MarkDone(); }

private:
    int mSceneHandle;
};

class SceneLoader {
public:
    using ProgressCallback = std::function<void(float)>;
    using CompletedCallback = std::function<void()>;

    SceneLoader() = default;

    // Starts an asynchronous load with its activation held back until the routine finishes (or, without
    // `pAutoActive`, until the caller allows it). An additive load of a loaded scene reports 1 and
    // completes at once, returning none; an unknown scene returns none.
    static std::shared_ptr<engine::SceneLoadOperation> LoadScene(const std::string& pScene, bool pIsAdditive,
                                                                 bool pAutoActive, ProgressCallback pOnProgress,
                                                                 CompletedCallback pOnCompleted,
                                                                 float pFixedLoadTime = 0.0f);
    // Loads at the start of the next frame unless a scene of that name is loaded.
    static void LoadScene(const std::string& pScene, bool pIsAdditive);
    // A scene that is not loaded reports 1 and completes at once, returning none.
    static std::shared_ptr<SceneUnloadOperation> UnloadScene(const std::string& pScene, ProgressCallback pOnProgress,
                                                             CompletedCallback pOnComplted);
    static std::shared_ptr<SceneUnloadOperation> UnloadScene(const engine::Scene* pScene, ProgressCallback pOnProgress,
                                                             CompletedCallback pOnComplted);

    static engine::Routine IEProcessOperation(std::shared_ptr<engine::AsyncOperation> operation, bool pAutoActive,
                                              ProgressCallback pOnProgress, CompletedCallback pOnCompleted,
                                              float pFixedLoadTime = 0.0f);

private:
    static bool IsLoaded(const std::string& name);
    static engine::Routine RunUnload(std::shared_ptr<SceneUnloadOperation> op);
};

}  // namespace Utilities::Common
