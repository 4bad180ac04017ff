#pragma once
// Scenes are registered by name (and build index) as builder functions. A single load replaces the
// loaded scenes at the start of the next frame; an asynchronous load reports progress and can hold its
// activation.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/AsyncOperation.h"
#include "engine/core/Delegate.h"

namespace engine {

class GameObject;
class Object;

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    const std::string& name() const { return mName; }
    int buildIndex() const { return mBuildIndex; }
    int handle() const { return mHandle; }
    bool isLoaded() const { return mLoaded; }
    bool IsValid() const { return mHandle != 0; }
    // Root objects in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const;

    // Engine internals.
    void InitInternal(std::string name, int buildIndex, int handle) {
        mName = std::move(name);
        mBuildIndex = buildIndex;
        mHandle = handle;
        mLoaded = true;
    }
    void SetLoadedInternal(bool loaded) { mLoaded = loaded; }
    void TieAssetInternal(Object* asset);
    // Destroys the assets tied to the scene (it is being unloaded).
    void DestroyAssetsInternal();

private:
    std::vector<std::weak_ptr<Object>> mAssets;
    std::string mName;
    int mBuildIndex = -1;
    int mHandle = 0;
    bool mLoaded = false;
};

class SceneLoadOperation : public AsyncOperation {
public:
    bool allowSceneActivation() const { return mAllowActivation; }
    void SetAllowSceneActivation(bool v) { mAllowActivation = v; }
    const std::string& sceneName() const { return mSceneName; }

private:
    friend class SceneManager;
    std::string mSceneName;
    LoadSceneMode mMode = LoadSceneMode::Single;
    bool mAllowActivation = true;
    int mFramesWaited = 0;
};

using SceneBuilder = std::function<void(Scene& scene)>;

class SceneManager {
public:
    // Registers a scene builder; build indices follow registration order. Registering a name again
    // replaces its builder.
    static void Register(const std::string& name, SceneBuilder builder);
    static bool IsRegistered(const std::string& name);
    static int sceneCountInBuildSettings();
    static std::string NameOfBuildIndex(int index);

    // Honoured at the start of the next frame; an unknown name logs an error and changes nothing.
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Null (and an error in the log) for an unknown name.
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name,
                                                              LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex,
                                                              LoadSceneMode mode = LoadSceneMode::Single);
    // Ties an asset that a scene's builder makes (a mesh, a material, an animator controller) to the scene
    // being built: it is destroyed when that scene is unloaded, so levels loaded again and again do not
    // pile up their assets. Outside a builder it does nothing and the asset lives on, as the assets of
    // templates do. Objects kept across loads must not use tied assets.
    static void TieAssetToBuiltScene(Object* asset);
    // Builds a scene at once (tests and the first scene of a program).
    static Scene* LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

    static Scene* GetActiveScene();
    static Scene* GetSceneByName(const std::string& name);
    static Scene* GetSceneByHandle(int handle);
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    // The scene of objects kept across loads.
    static Scene* KeptScene();

    // Raised after a scene is built and its objects' awake/enable callbacks ran.
    static Event<Scene*, LoadSceneMode>& sceneLoaded();

    // Engine internals.
    static void ApplyPending();
    static void Reset(bool clearRegistry);
};

}  // namespace engine
