#pragma once
// Scene objects: a name, an own active flag, tag, layer, owning scene, ordered components and a
// transform. Templates are objects kept outside every scene; their components get no callbacks.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    // Makes an active object in the active scene (or under `parent`).
    static GameObject* Create(std::string name = "New Game Object", Transform* parent = nullptr);
    // Makes an object outside every scene, to be copied with Instantiate.
    static GameObject* CreateTemplate(std::string name = "New Game Object", Transform* parent = nullptr);

    GameObject();
    ~GameObject() override;

    Transform* transform() const { return mTransform; }
    GameObject* gameObject() { return this; }

    bool activeSelf() const { return mActiveSelf; }
    bool activeInHierarchy() const { return mActiveCached; }
    void SetActive(bool value);

    const std::string& tag() const { return mTag; }
    void SetTag(std::string tag) { mTag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return mTag == tag; }
    int layer() const { return mLayer; }
    void SetLayer(int layer) { mLayer = layer; }
    bool isStatic() const { return mStatic; }
    void SetStatic(bool value) { mStatic = value; }

    // The owning scene; null for templates.
    Scene* scene() const;
    bool IsTemplate() const { return mTemplate; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Calls `f(T*)` for each component of type T in order, without collecting them, until `f` returns
    // false; returns false when it stopped early.
    template <class T, class F>
    bool ForEachComponent(F&& f) const;
    template <class T>
    T* GetOrAddComponent() {
        if (T* c = GetComponent<T>()) return c;
        return AddComponent<T>();
    }
    // Self first, then children depth first; inactive children only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The same, appended to `out`.
    template <class T>
    void GetComponentsInChildren(bool includeInactive, std::vector<T*>& out) const {
        CollectInChildren(out, includeInactive, false);
    }
    // Self first, then each parent.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    const std::vector<std::shared_ptr<Component>>& components() const { return mComponents; }

    // First active object with that name / tag in the loaded scenes.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Engine internals.
    void AttachComponent(std::shared_ptr<Component> component);
    void RemoveComponent(Component* component);
    void SetSceneInternal(Scene* scene);
    // Walks the hierarchy under this object calling awake/enable (or disable) where it changes.
    // `keepCache`: the active flags were already brought up to date (end of a build scope).
    void RefreshLiveState(bool keepCache = false);
    void UpdateActiveCacheTree();
    bool ComputeActive() const;
    // Destroys this object and everything under it now: disable, then destroy callbacks.
    void DestroyHierarchyNow();
    int sceneHandle() const { return mSceneHandle; }
    // Whether newly made objects wait for the end of a build before their callbacks run.
    static bool BuildDeferred();

private:
    friend class Object;
    friend class Transform;
    friend class Instantiator;
    friend class SceneManager;
    friend class Behaviour;
    friend class BuildScope;

    static GameObject* NewObject(std::string name, bool isTemplate);
    void ReplaceTransform(std::shared_ptr<Transform> t, bool keepLocalValues = true);
    void UpdateComponentLive(Component* c);
    void CollectSubtree(std::vector<std::shared_ptr<GameObject>>& out);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::vector<std::shared_ptr<Component>> mComponents;
    Transform* mTransform = nullptr;
    std::string mTag = "Untagged";
    int mLayer = 0;
    bool mActiveSelf = true;
    bool mStatic = false;
    bool mTemplate = false;
    bool mPendingBuild = false;
    bool mActiveCached = false;
    bool mDestroying = false;
    int mSceneHandle = 0;
};

// Objects made while a BuildScope lives get their awake and enable callbacks when the outermost scope
// ends, so a builder can set fields after AddComponent the way an editor would before the scene runs.
class BuildScope {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

namespace detail {
template <class T>
std::shared_ptr<Component> CloneAs(const Component& c) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return std::make_shared<T>(static_cast<const T&>(c));
    } else {
        throw std::logic_error("component type cannot be copied: " + c.TypeName());
    }
}
}  // namespace detail

// ---- templates ----

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
    auto comp = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = comp.get();
    detail::SetCloner(raw, &detail::CloneAs<T>);
    if constexpr (std::is_base_of_v<Transform, T>) {
        ReplaceTransform(std::move(comp));
    } else {
        AttachComponent(std::move(comp));
    }
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : mComponents) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : mComponents) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T, class F>
bool GameObject::ForEachComponent(F&& f) const {
    for (size_t i = 0; i < mComponents.size(); ++i) {
        Component* c = mComponents[i].get();
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c))
            if (!f(t)) return false;
    }
    return true;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : mComponents) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (int i = 0; i < mTransform->childCount(); ++i) {
        GameObject* child = mTransform->GetChild(i)->gameObject();
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (Transform* t = mTransform; t != nullptr; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> out;
    for (Transform* t = mTransform; t != nullptr; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        for (T* c : go->GetComponents<T>()) out.push_back(c);
    }
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject()->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject()->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject()->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject()->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject()->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInParent(bool includeInactive) const {
    return gameObject()->GetComponentsInParent<T>(includeInactive);
}

namespace detail {
// Whether a registered object counts for the scene lookups: live, and for components on a scene object
// (active ones only unless asked).
template <class T>
T* AsFindable(Object* o, bool includeInactive) {
    auto* t = dynamic_cast<T*>(o);
    if (t == nullptr || o->IsDestroyed()) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) {
        GameObject* go = t->gameObjectOrNull();
        if (go == nullptr || go->IsTemplate()) return nullptr;
        if (!includeInactive && !go->activeInHierarchy()) return nullptr;
    }
    return t;
}
}  // namespace detail

// First live object of type T in the loaded scenes (active objects only unless asked).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (Object* o : Object::AllObjects())
        if (T* t = detail::AsFindable<T>(o, includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Object* o : Object::AllObjects())
        if (T* t = detail::AsFindable<T>(o, includeInactive)) out.push_back(t);
    return out;
}

// Copies a whole hierarchy with every component's field values. Handles that point into the copied
// hierarchy point to the copy's counterparts; the copy is named original + "(Clone)".
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
namespace detail {
inline size_t ComponentIndex(const Component* c) {
    const auto& comps = c->gameObject()->components();
    size_t index = 0;
    while (index < comps.size() && comps[index].get() != c) ++index;
    return index;
}
}  // namespace detail

// Copies the object of a component and returns the copy's counterpart of that component.
template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr, bool worldPositionStays = false) {
    static_assert(std::is_base_of_v<Component, T>);
    GameObject* copy = Instantiate(original->gameObject(), parent, worldPositionStays);
    return copy ? dynamic_cast<T*>(copy->components().at(detail::ComponentIndex(original)).get()) : nullptr;
}
template <class T>
T* Instantiate(const T* original, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr) {
    static_assert(std::is_base_of_v<Component, T>);
    GameObject* copy = Instantiate(original->gameObject(), position, rotation, parent);
    return copy ? dynamic_cast<T*>(copy->components().at(detail::ComponentIndex(original)).get()) : nullptr;
}

// Keeps a root object (and its hierarchy) across single scene loads.
void KeepAcrossLoads(Object* obj);

}  // namespace engine
