/*
 * Turns registered builder functions into loaded scenes and keeps all bookkeeping in one
 * SceneState. LoadScene and LoadSceneAsync only record a request; ApplyPending later carries it
 * out through Build, the immediate request before the asynchronous ones, while LoadSceneNow calls
 * Build directly. Build unloads the old scenes if asked, runs the builder and raises sceneLoaded.
 * A scene holds no list of its objects: RootsOf finds them by scene handle among all objects. Slot
 * 0 of the loaded list is the kept scene, so counting, indexing and unloading begin at slot 1.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
struct Registered {
    std::string name;
    SceneBuilder builder;
};

struct SceneState {
    std::vector<Registered> registry;
    std::vector<std::unique_ptr<Scene>> loaded;  // [0] is the scene of kept objects
    Scene* active = nullptr;
    int nextHandle = 1;
    bool pendingImmediate = false;
    std::string pendingName;
    LoadSceneMode pendingMode = LoadSceneMode::Single;
    std::vector<std::shared_ptr<SceneLoadOperation>> asyncOps;
    Scene* building = nullptr;  // the scene whose builder runs
    Event<Scene*, LoadSceneMode> loadedEvent;
};

// Allocated once and never freed, so the state stays usable while other static objects are
// destroyed at exit.
SceneState& State() {
    static auto* s = new SceneState;
    return *s;
}

int IndexOf(const std::string& name) {
    auto& reg = State().registry;
    for (size_t i = 0; i < reg.size(); ++i)
        if (reg[i].name == name) return static_cast<int>(i);
    return -1;
}

Scene* NewScene(const std::string& name, int buildIndex) {
    auto scene = std::make_unique<Scene>();
    scene->InitInternal(name, buildIndex, State().nextHandle++);
    Scene* raw = scene.get();
    State().loaded.push_back(std::move(scene));
    return raw;
}

// The kept scene must be created first, since slot 0 is how the rest of the code finds it. Build
// index -1 marks both defaults as unregistered, which hides them from GetSceneByName. Handles
// start at 1, leaving 0 to mean an invalid scene.
void EnsureDefaults() {
    auto& s = State();
    if (s.loaded.empty()) {
        NewScene("KeptAcrossLoads", -1);
        s.active = NewScene("Untitled", -1);
    }
}

// Roots of a scene in creation order.
std::vector<GameObject*> RootsOf(int handle) {
    // Scans every engine object, so the cost grows with the whole program and not with the scene.
    // The result is a separate list, which lets UnloadForSingle destroy objects without iterating
    // over the object table.
    std::vector<GameObject*> out;
    for (Object* o : Object::AllObjects()) {
        auto* go = dynamic_cast<GameObject*>(o);
        if (go && !go->IsDestroyed() && !go->IsTemplate() && go->sceneHandle() == handle &&
            go->transform()->parent() == nullptr)
            out.push_back(go);
    }
    return out;
}

// Leaves just the kept scene and no active one, so the caller has to set a new active scene, as
// Build does.
void UnloadForSingle() {
    auto& s = State();
    Scene* kept = s.loaded.front().get();
    for (size_t i = 1; i < s.loaded.size(); ++i) {
        Scene* scene = s.loaded[i].get();
        for (GameObject* root : RootsOf(scene->handle())) {
            // All bits of the mask must be set; an object with only some of them is destroyed with
            // its scene.
            if ((root->hideFlags() & HideFlags_DontSave) == HideFlags_DontSave) {
                // Hidden never-saved objects outlive every load.
                root->SetSceneInternal(kept);
                continue;
            }
            Object::DestroyImmediate(root);
        }
        // Tied assets go after the roots, so the scene's objects are gone before the meshes or
        // materials they use.
        scene->DestroyAssetsInternal();
        scene->SetLoadedInternal(false);
    }
    s.loaded.erase(s.loaded.begin() + 1, s.loaded.end());
    s.active = nullptr;
}

Scene* Build(const std::string& name, LoadSceneMode mode) {
    auto& s = State();
    EnsureDefaults();
    int index = IndexOf(name);
    // Checked before anything is unloaded, so an unknown name leaves the loaded scenes untouched.
    if (index < 0) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered.");
        return nullptr;
    }
    // A copy, because the builder may itself call Register, which can move the registry or replace
    // the very function that is running.
    SceneBuilder builder = s.registry[static_cast<size_t>(index)].builder;
    if (mode == LoadSceneMode::Single) UnloadForSingle();
    // Read after the unload, so it is null for a single load.
    Scene* previousActive = s.active;
    Scene* scene = NewScene(name, index);
    s.active = scene;
    {
        BuildScope scope;
        // Saved because a builder may load another scene at once; assets tied after that inner
        // build belong to the outer scene again.
        Scene* outer = s.building;
        s.building = scene;
        try {
            builder(*scene);
        } catch (const std::exception& e) {
            // A builder that throws does not undo the load: the scene stays in the list with what
            // was built so far, and sceneLoaded is still raised.
            Debug::LogException(e, "Building scene '" + name + "'");
        }
        s.building = outer;
    }
    // The new scene is active only while its builder runs. Adding B while A is active switches A
    // to B and back to A before listeners are called.
    if (mode == LoadSceneMode::Additive && previousActive) s.active = previousActive;
    Time::MarkLevelLoaded();
    s.loadedEvent.Invoke(scene, mode);
    return scene;
}
}  // namespace

std::vector<GameObject*> Scene::GetRootGameObjects() const { return RootsOf(mHandle); }

// Held weakly: the tie does not keep the asset alive, and one destroyed earlier is skipped at
// unload.
void Scene::TieAssetInternal(Object* asset) { mAssets.push_back(asset->weak_from_this()); }

void Scene::DestroyAssetsInternal() {
    std::vector<std::weak_ptr<Object>> assets;
    // Taking the list out first means that an asset tied during the destruction cannot disturb the
    // loop.
    assets.swap(mAssets);
    for (const std::weak_ptr<Object>& weak : assets)
        if (std::shared_ptr<Object> asset = weak.lock(); asset && !asset->IsDestroyed()) Object::DestroyImmediate(asset.get());
}

void SceneManager::TieAssetToBuiltScene(Object* asset) {
    if (asset != nullptr && State().building != nullptr) State().building->TieAssetInternal(asset);
}
int Scene::rootCount() const { return static_cast<int>(RootsOf(mHandle).size()); }

void SceneManager::Register(const std::string& name, SceneBuilder builder) {
    // Replacing a builder keeps its position, so build indices already in use stay valid.
    int index = IndexOf(name);
    if (index >= 0)
        State().registry[static_cast<size_t>(index)].builder = std::move(builder);
    else
        State().registry.push_back({name, std::move(builder)});
}

bool SceneManager::IsRegistered(const std::string& name) { return IndexOf(name) >= 0; }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(State().registry.size()); }
std::string SceneManager::NameOfBuildIndex(int index) {
    auto& reg = State().registry;
    if (index < 0 || static_cast<size_t>(index) >= reg.size()) return {};
    return reg[static_cast<size_t>(index)].name;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (IndexOf(name) < 0) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered.");
        return;
    }
    auto& s = State();
    // There is one slot for immediate loads: a second call before ApplyPending replaces the first,
    // whatever its mode.
    s.pendingImmediate = true;
    s.pendingName = name;
    s.pendingMode = mode;
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    std::string name = NameOfBuildIndex(buildIndex);
    if (name.empty()) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded.");
        return;
    }
    LoadScene(name, mode);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    if (IndexOf(name) < 0) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered.");
        return nullptr;
    }
    auto op = std::make_shared<SceneLoadOperation>();
    op->mSceneName = name;
    op->mMode = mode;
    State().asyncOps.push_back(op);
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    std::string name = NameOfBuildIndex(buildIndex);
    if (name.empty()) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded.");
        return nullptr;
    }
    return LoadSceneAsync(name, mode);
}

Scene* SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode) { return Build(name, mode); }

Scene* SceneManager::GetActiveScene() {
    EnsureDefaults();
    return State().active;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    // With an additive load the same name can be present twice; the one loaded first is returned.
    for (auto& s : State().loaded)
        if (s->name() == name && s->buildIndex() >= 0) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByHandle(int handle) {
    for (auto& s : State().loaded)
        if (s->handle() == handle) return s.get();
    return nullptr;
}

int SceneManager::sceneCount() {
    EnsureDefaults();
    return static_cast<int>(State().loaded.size()) - 1;
}

Scene* SceneManager::GetSceneAt(int index) {
    EnsureDefaults();
    auto& l = State().loaded;
    // Index 0 means slot 1. With three entries in the list, 0 and 1 are valid, and 2 gives null
    // because 2 + 1 reaches the size.
    if (index < 0 || static_cast<size_t>(index) + 1 >= l.size()) return nullptr;
    return l[static_cast<size_t>(index) + 1].get();
}

Scene* SceneManager::KeptScene() {
    EnsureDefaults();
    return State().loaded.front().get();
}

Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded() { return State().loadedEvent; }

void SceneManager::ApplyPending() {
    auto& s = State();
    if (s.pendingImmediate) {
        // Cleared before building, so a LoadScene call made by the builder or a sceneLoaded
        // listener stays pending for the next ApplyPending.
        s.pendingImmediate = false;
        Build(s.pendingName, s.pendingMode);
    }
    // Asynchronous loads: loaded (0.9) one frame after the request, activated at a later frame start
    // once activation is allowed. One activation per frame, in request order.
    bool activated = false;
    for (size_t i = 0; i < s.asyncOps.size();) {
        // The copied pointer keeps the operation alive after its entry is erased below, so it can
        // still be marked done.
        auto op = s.asyncOps[i];
        if (op->mFramesWaited == 0) {
            op->mFramesWaited = 1;
            op->SetProgress(0.9f);
            ++i;
            continue;
        }
        if (!activated && op->mAllowActivation) {
            activated = true;
            s.asyncOps.erase(s.asyncOps.begin() + static_cast<std::ptrdiff_t>(i));
            Build(op->mSceneName, op->mMode);
            op->MarkDone();
            continue;
        }
        // An operation that holds its activation stays queued but does not block later ones, which
        // may activate ahead of it.
        ++i;
    }
}

// Drops the scene records without destroying their objects or tied assets, and queued asynchronous
// loads without marking them done. The handle counter is not rewound, so the new default scenes
// never share a handle with earlier ones.
void SceneManager::Reset(bool clearRegistry) {
    auto& s = State();
    s.loaded.clear();
    s.active = nullptr;
    s.pendingImmediate = false;
    s.asyncOps.clear();
    s.building = nullptr;
    s.loadedEvent.Clear();
    if (clearRegistry) s.registry.clear();
    EnsureDefaults();
}

}  // namespace engine
