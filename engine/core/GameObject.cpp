/*
 * Creates, activates and destroys scene objects and drives the lifecycle callbacks of their
 * components. A change of active state recomputes a cached flag from the parent down, then
 * compares it with each component's awake and live flags to decide which callbacks run. Those
 * flags are set before the callbacks, because a callback may come back in and change the same
 * objects. Inside a build scope new objects stay inactive until the outermost scope closes.
 * Destruction runs the callbacks over the whole subtree first and only then unlinks and
 * unregisters it.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
int gBuildDepth = 0;
// Allocated and never freed, so it stays valid while other statics are being torn down.
std::vector<std::weak_ptr<Object>>& gPendingBuild = *new std::vector<std::weak_ptr<Object>>;

void LogCallbackError(const std::exception& e, const char* phase, Component* c) {
    std::string where = std::string(phase) + " of " + c->TypeName();
    if (GameObject* go = c->gameObjectOrNull()) where += " on '" + go->name() + "'";
    Debug::LogException(e, where);
}
}  // namespace

GameObject::GameObject() { SetName("New Game Object"); }
GameObject::~GameObject() = default;

bool GameObject::BuildDeferred() { return gBuildDepth > 0; }

// The transform is put in first, so it is always `mComponents[0]`; ReplaceTransform relies on that
// slot.
GameObject* GameObject::NewObject(std::string name, bool isTemplate) {
    auto go = std::make_shared<GameObject>();
    GameObject* raw = go.get();
    raw->SetName(std::move(name));
    raw->mTemplate = isTemplate;
    Register(go);
    auto t = std::make_shared<Transform>();
    detail::SetCloner(t.get(), &detail::CloneAs<Transform>);
    raw->mTransform = t.get();
    t->mGameObject = raw;
    raw->mComponents.push_back(t);
    Register(std::move(t));
    // The pending mark makes ComputeActive false until the outermost BuildScope ends.
    if (gBuildDepth > 0) {
        raw->mPendingBuild = true;
        gPendingBuild.push_back(raw->weak_from_this());
    }
    return raw;
}

// A child inherits its parent's template state and scene. The scene and parent are set before the
// live refresh, so callbacks started there already see both.
GameObject* GameObject::Create(std::string name, Transform* parent) {
    bool isTemplate = parent != nullptr && parent->gameObject()->IsTemplate();
    GameObject* go = NewObject(std::move(name), isTemplate);
    if (parent != nullptr) {
        go->mSceneHandle = parent->gameObject()->mSceneHandle;
        go->mTransform->SetParent(parent, false);
    } else {
        Scene* active = SceneManager::GetActiveScene();
        go->mSceneHandle = active ? active->handle() : 0;
    }
    go->RefreshLiveState();
    return go;
}

// ComputeActive is false for a template, so no live refresh follows.
GameObject* GameObject::CreateTemplate(std::string name, Transform* parent) {
    GameObject* go = NewObject(std::move(name), true);
    if (parent != nullptr) go->mTransform->SetParent(parent, false);
    return go;
}

Scene* GameObject::scene() const { return mTemplate ? nullptr : SceneManager::GetSceneByHandle(mSceneHandle); }

void GameObject::SetActive(bool value) {
    if (mActiveSelf == value) return;
    mActiveSelf = value;
    detail::BumpStructureVersion();
    RefreshLiveState();
}

// Recurses so that the subtree ends up with the same scene handle as its root.
void GameObject::SetSceneInternal(Scene* scene) {
    mSceneHandle = scene ? scene->handle() : 0;
    for (Transform* child : mTransform->mChildren) child->gameObject()->SetSceneInternal(scene);
}

// Reads the parent's cached flag rather than walking up, so a parent must be recomputed before its
// children.
bool GameObject::ComputeActive() const {
    bool parentActive = true;
    if (Transform* p = mTransform->parent()) parentActive = p->gameObject()->mActiveCached;
    return !mTemplate && !mPendingBuild && !mDestroying && mActiveSelf && parentActive;
}

// Recomputes the flags of the whole tree from its root without running a callback. A parent is
// popped before its children are pushed, which gives ComputeActive the order it needs.
void GameObject::UpdateActiveCacheTree() {
    if (IsDestroyed()) return;
    detail::BumpStructureVersion();
    GameObject* root = mTransform->root()->gameObject();
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        go->mActiveCached = go->ComputeActive();
        for (auto it = go->mTransform->mChildren.rbegin(); it != go->mTransform->mChildren.rend(); ++it)
            stack.push_back((*it)->gameObject());
    }
}

// Updates this object, then its children. `keepCache` skips only the owner-deactivated callbacks;
// the flag is recomputed either way.
void GameObject::RefreshLiveState(bool keepCache) {
    if (IsDestroyed()) return;
    bool now = ComputeActive();
    bool was = mActiveCached;
    mActiveCached = now;
    if (was && !now && !keepCache) {
        // Index loops and a shared copy of each component, because a callback may add or remove
        // components and so move the vector's storage.
        for (size_t i = 0; i < mComponents.size(); ++i) {
            auto c = mComponents[i];
            if (!c->mAwoken) continue;
            try {
                c->InternalOwnerDeactivated();
            } catch (const std::exception& e) {
                LogCallbackError(e, "Deactivation", c.get());
            }
        }
    }
    for (size_t i = 0; i < mComponents.size(); ++i) {
        auto c = mComponents[i];
        UpdateComponentLive(c.get());
    }
    for (size_t i = 0; i < mTransform->mChildren.size(); ++i) {
        GameObject* child = mTransform->mChildren[i]->gameObject();
        child->RefreshLiveState(keepCache);
    }
}

// Brings one component in line with the cached active flag: Awake at most once, then Enable or
// Disable only when the live state changes. Calling it again with nothing changed does nothing.
void GameObject::UpdateComponentLive(Component* c) {
    if (c->IsDestroyed() || IsDestroyed()) return;
    auto keep = c->shared_from_this();
    if (mActiveCached && !c->mAwoken) {
        // Set before the callback, so a nested call can't run Awake twice; it stays set if Awake
        // throws.
        c->mAwoken = true;
        try {
            c->InternalAwake();
        } catch (const std::exception& e) {
            LogCallbackError(e, "Awake", c);
        }
        // Awake may have destroyed the component or its owner, which must then not be enabled.
        if (c->IsDestroyed() || IsDestroyed()) return;
    }
    bool enabled = true;
    // Read after Awake, so a behaviour that disables itself there doesn't get its enable callback.
    if (auto* b = dynamic_cast<Behaviour*>(c)) enabled = b->mEnabled;
    bool should = mActiveCached && enabled && c->mAwoken;
    if (should && !c->mLive) {
        // Set before the callback, so a component that switches itself off inside Enable is seen
        // as live and gets its Disable.
        c->mLive = true;
        // Caches keyed by the structure version may hold what was found before the change.
        detail::BumpStructureVersion();
        try {
            c->InternalEnable();
        } catch (const std::exception& e) {
            LogCallbackError(e, "OnEnable", c);
        }
    } else if (!should && c->mLive) {
        c->mLive = false;
        detail::BumpStructureVersion();
        try {
            // An inactive object means the owner was switched off; otherwise only the component
            // was disabled.
            c->InternalDisable(!mActiveCached);
        } catch (const std::exception& e) {
            LogCallbackError(e, "OnDisable", c);
        }
    }
}

// The owner is set before the component can wake, since Awake may ask for it. On an active object,
// Awake and Enable run before this returns.
void GameObject::AttachComponent(std::shared_ptr<Component> component) {
    Component* raw = component.get();
    raw->mGameObject = this;
    detail::BumpStructureVersion();
    mComponents.push_back(component);
    Register(std::move(component));
    UpdateComponentLive(raw);
}

// Puts `t` in the place of the current transform, taking over its parent, children and watch
// count. With `keepLocalValues` it also takes the local position, rotation and scale.
void GameObject::ReplaceTransform(std::shared_ptr<Transform> t, bool keepLocalValues) {
    Transform* old = mTransform;
    detail::BumpStructureVersion();
    if (keepLocalValues) {
        t->mLocalPosition = old->mLocalPosition;
        t->mLocalRotation = old->mLocalRotation;
        t->mLocalScale = old->mLocalScale;
    }
    t->mParent = old->mParent;
    t->mChildren = old->mChildren;
    for (Transform* child : t->mChildren) child->mParent = t.get();
    if (old->mParent != nullptr) {
        // Replacing in place keeps the sibling order.
        auto& siblings = old->mParent->mChildren;
        std::replace(siblings.begin(), siblings.end(), old, t.get());
    }
    // The old transform is unlinked before it is marked destroyed, so the children belong to the
    // new one alone.
    old->mParent = nullptr;
    old->mChildren.clear();
    t->mWatchCount = old->mWatchCount;
    old->mWatchCount = 0;
    t->mGameObject = this;
    Transform* raw = t.get();
    // Holds the old transform, which the next assignment would otherwise release while it is still
    // read below.
    auto oldShared = mComponents[0];
    mComponents[0] = t;
    mTransform = raw;
    Register(std::move(t));
    ObjectRegistry::MarkDestroyed(old);
    ObjectRegistry::Get().Remove(old);
    // Copied directly, so the new transform doesn't go through Awake and Enable on an object that
    // is already running.
    raw->mAwoken = oldShared->mAwoken;
    raw->mLive = oldShared->mLive;
    raw->OnParentChanged();
    raw->NotifyWatchers();
}

// Runs Disable if live and Destroy if awoken, then marks the component destroyed and drops it. The
// transform can't be removed, and a component of another object is ignored.
void GameObject::RemoveComponent(Component* component) {
    if (component == mTransform) return;
    auto it = std::find_if(mComponents.begin(), mComponents.end(),
                           [component](const std::shared_ptr<Component>& c) { return c.get() == component; });
    if (it == mComponents.end()) return;
    auto keep = *it;
    detail::BumpStructureVersion();
    if (component->mLive) {
        component->mLive = false;
        try {
            component->InternalDisable(false);
        } catch (const std::exception& e) {
            LogCallbackError(e, "OnDisable", component);
        }
    }
    if (component->mAwoken) {
        try {
            component->InternalDestroy();
        } catch (const std::exception& e) {
            LogCallbackError(e, "OnDestroy", component);
        }
    }
    ObjectRegistry::MarkDestroyed(component);
    component->OnObjectDestroyed();
    // Searched again because the callbacks may have changed the vector and invalidated the
    // iterator.
    it = std::find(mComponents.begin(), mComponents.end(), keep);
    if (it != mComponents.end()) mComponents.erase(it);
    ObjectRegistry::Get().Remove(component);
}

// Adds a parent before its children; the shared pointers keep the subtree in memory while it is
// taken apart.
void GameObject::CollectSubtree(std::vector<std::shared_ptr<GameObject>>& out) {
    out.push_back(std::static_pointer_cast<GameObject>(shared_from_this()));
    for (Transform* child : mTransform->mChildren) child->gameObject()->CollectSubtree(out);
}

void GameObject::DestroyHierarchyNow() {
    if (IsDestroyed() || mDestroying) return;
    detail::BumpStructureVersion();
    std::vector<std::shared_ptr<GameObject>> all;
    CollectSubtree(all);
    // Marked before the first callback, so a nested destroy of one of these objects returns at
    // once and ComputeActive can't make one active again.
    for (auto& go : all) go->mDestroying = true;
    // Disable callbacks (the objects are switched off), then destroy callbacks.
    for (auto& go : all) {
        bool was = go->mActiveCached;
        go->mActiveCached = false;
        for (size_t i = 0; i < go->mComponents.size(); ++i) {
            auto c = go->mComponents[i];
            if (was && c->mAwoken) {
                try {
                    c->InternalOwnerDeactivated();
                } catch (const std::exception& e) {
                    LogCallbackError(e, "Deactivation", c.get());
                }
            }
            if (c->mLive) {
                c->mLive = false;
                try {
                    c->InternalDisable(true);
                } catch (const std::exception& e) {
                    LogCallbackError(e, "OnDisable", c.get());
                }
            }
        }
    }
    // A separate pass, so the whole subtree has been disabled before the first destroy callback
    // runs.
    for (auto& go : all) {
        for (size_t i = 0; i < go->mComponents.size(); ++i) {
            auto c = go->mComponents[i];
            if (!c->mAwoken) continue;
            try {
                c->InternalDestroy();
            } catch (const std::exception& e) {
                LogCallbackError(e, "OnDestroy", c.get());
            }
        }
    }
    if (Transform* p = mTransform->mParent) p->RemoveChild(mTransform);
    mTransform->mParent = nullptr;
    auto& registry = ObjectRegistry::Get();
    // Reverse order marks children before their parents. Registry removal waits for a second loop,
    // after the whole subtree has been marked.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        GameObject* go = it->get();
        for (auto& c : go->mComponents) {
            ObjectRegistry::MarkDestroyed(c.get());
            c->OnObjectDestroyed();
        }
        ObjectRegistry::MarkDestroyed(go);
        go->OnObjectDestroyed();
    }
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        GameObject* go = it->get();
        go->mTransform->mChildren.clear();
        go->mTransform->mParent = nullptr;
        for (auto& c : go->mComponents) registry.Remove(c.get());
        registry.Remove(go);
    }
}

// Gives the first match in the order of AllObjects, skipping inactive objects; null when there is
// none.
GameObject* GameObject::Find(std::string_view name) {
    for (Object* o : Object::AllObjects()) {
        auto* go = dynamic_cast<GameObject*>(o);
        if (go && !go->IsDestroyed() && go->activeInHierarchy() && go->name() == name) return go;
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (Object* o : Object::AllObjects()) {
        auto* go = dynamic_cast<GameObject*>(o);
        if (go && !go->IsDestroyed() && go->activeInHierarchy() && go->mTag == tag) return go;
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (Object* o : Object::AllObjects()) {
        auto* go = dynamic_cast<GameObject*>(o);
        if (go && !go->IsDestroyed() && go->activeInHierarchy() && go->mTag == tag) out.push_back(go);
    }
    return out;
}

BuildScope::BuildScope() { ++gBuildDepth; }

// Only the outermost scope does the work: with two nested scopes, the inner end takes the depth
// from 2 to 1 and returns, and the outer one reaches 0 and wakes the objects.
BuildScope::~BuildScope() {
    if (--gBuildDepth > 0) return;
    // Taken out of the shared list first, so a scope opened by a callback below collects its own
    // objects.
    auto pending = std::move(gPendingBuild);
    gPendingBuild.clear();
    std::vector<std::shared_ptr<GameObject>> objects;
    for (auto& w : pending) {
        // An object whose memory has already gone is skipped.
        if (auto o = w.lock()) {
            auto go = std::static_pointer_cast<GameObject>(o);
            go->mPendingBuild = false;
            objects.push_back(go);
        }
    }
    // Every new object reads as active before any callback runs, so lookups made in an awake callback
    // find objects built later in the same scope.
    for (auto& go : objects) go->UpdateActiveCacheTree();
    // An object reached both through its parent and through this list is not woken twice, as the
    // awake and live flags stop the repeat.
    for (auto& go : objects) go->RefreshLiveState(true);
}

// Accepts an object or one of its components, which stands for its owner. The whole hierarchy
// moves to the kept scene; a null or destroyed object is ignored.
void KeepAcrossLoads(Object* obj) {
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (go == nullptr) {
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObjectOrNull();
    }
    if (go == nullptr || go->IsDestroyed()) return;
    if (go->transform()->parent() != nullptr) {
        Debug::LogWarning("Keeping across loads only works for root objects.");
        return;
    }
    go->SetSceneInternal(SceneManager::KeptScene());
}

}  // namespace engine
