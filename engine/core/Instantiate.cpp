/*
 * Copies an object tree in two passes. CloneTree first duplicates objects and components depth
 * first, recording each original and its copy in a map while handle fixups collect; Run then
 * applies those fixups against the finished map. After that the root gets its scene, parent and
 * pose. Callbacks are released last, so none of them sees a half-wired copy.
 */
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Scene.h"

namespace engine {

namespace detail {
// Null means the source lies outside the copied tree. The cast is unchecked, so `context` must be
// the address of such a map.
Object* RemapObject(const void* context, Object* source) {
    const auto* map = static_cast<const std::unordered_map<Object*, Object*>*>(context);
    auto it = map->find(source);
    return it == map->end() ? nullptr : it->second;
}
}  // namespace detail

class Instantiator {
public:
    std::unordered_map<Object*, Object*> map;
    detail::RefFixups fixups;
    std::vector<GameObject*> made;

    GameObject* CloneTree(const GameObject* src, GameObject* parentCopy) {
        GameObject* go = GameObject::NewObject(src->name(), false);
        go->mPendingBuild = true;  // no callbacks until the whole copy is wired
        made.push_back(go);
        go->mTag = src->mTag;
        go->mLayer = src->mLayer;
        go->mActiveSelf = src->mActiveSelf;
        go->mStatic = src->mStatic;
        // Clears the three bits of 52 and keeps the rest: 61 becomes 9, so HideInHierarchy and
        // NotEditable survive.
        go->SetHideFlags(src->hideFlags() & ~HideFlags_DontSave);
        map[const_cast<GameObject*>(src)] = go;

        const auto& comps = src->mComponents;
        for (size_t i = 0; i < comps.size(); ++i) {
            detail::CurrentRefFixups() = &fixups;
            std::shared_ptr<Component> copy;
            try {
                copy = comps[i]->CloneComponent();
            } catch (...) {
                // A throw must reset the thread-local pointer too, because `fixups` belongs to an
                // Instantiator on Run's stack and dies with it.
                detail::CurrentRefFixups() = nullptr;
                throw;
            }
            detail::CurrentRefFixups() = nullptr;
            map[comps[i].get()] = copy.get();
            // Component 0 must be the transform. The others are appended in source order, which
            // lets the typed Instantiate overloads find a counterpart by index.
            if (i == 0) {
                auto t = std::dynamic_pointer_cast<Transform>(copy);
                go->ReplaceTransform(t, false);
                go->mTransform->mAwoken = false;
                go->mTransform->mLive = false;
            } else {
                copy->mGameObject = go;
                go->mComponents.push_back(copy);
                Object::Register(std::move(copy));
            }
        }
        if (parentCopy) {
            go->mTransform->mParent = parentCopy->mTransform;
            parentCopy->mTransform->mChildren.push_back(go->mTransform);
        }
        for (Transform* child : src->mTransform->mChildren) CloneTree(child->gameObject(), go);
        return go;
    }

    static GameObject* Run(const GameObject* original, Transform* parent, bool worldPositionStays,
                                   const Vector3* position, const Quaternion* rotation) {
    if (original == nullptr || original->IsDestroyed()) {
        Debug::LogError("The object to copy is null or destroyed.");
        return nullptr;
    }
    Vector3 worldPos = original->transform()->position();
    Quaternion worldRot = original->transform()->rotation();
    Instantiator inst;
    GameObject* root = inst.CloneTree(original, nullptr);
    root->SetName(original->name() + "(Clone)");
    // Has to wait for the whole tree, since a handle in an early component may point to an object
    // cloned later.
    for (auto& p : inst.fixups.pending) p.fix(p.ref, &inst.map);

    Scene* scene = parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene();
    root->SetSceneInternal(scene);
    Transform* t = root->transform();
    detail::BumpStructureVersion();
    if (parent) {
        // The parent comes first because the world pose set below depends on it. With no pose and
        // no worldPositionStays, the copied local values stand.
        t->mParent = parent;
        parent->mChildren.push_back(t);
        if (position) {
            t->SetPosition(*position);
            t->SetRotation(*rotation);
        } else if (worldPositionStays) {
            t->SetPosition(worldPos);
            t->SetRotation(worldRot);
        }
    } else if (position) {
        t->mLocalPosition = *position;
        t->mLocalRotation = *rotation;
    } else {
        t->mLocalPosition = worldPos;
        t->mLocalRotation = worldRot;
    }
    // Inside a build scope the copies wait for the scope's end like every other new object.
    if (!GameObject::BuildDeferred()) {
        // Clear every flag before the walk, as RefreshLiveState on the root covers the children
        // too.
        for (GameObject* go : inst.made) go->mPendingBuild = false;
        root->RefreshLiveState();
    }
    return root;
}
};

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    return Instantiator::Run(original, parent, worldPositionStays, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return Instantiator::Run(original, parent, false, &position, &rotation);
}

}  // namespace engine
