/*
 * Spawning finds or builds the pool of a template, takes a clone from it and notes the clone's
 * object id against the template's id. Releasing follows that note back to the pool, and offers
 * the object to every pool when there is no note. Pools and notes both use object ids as keys, so
 * the same template reaches the same pool through Get, Add and Spawn.
 */
#pragma once
// One pool per template, keyed by the template's object id, remembering which template each clone
// came from so a clone can be released without naming its template.
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/math/Quaternion.h"
#include "utilities/Common/CustomPool.h"

namespace Utilities::Common {

template <class T>
class PoolsContainer {
public:
    using Pool = CustomPool<T>;

    // mInitialNumber stays 0 here, so pools registered later start with an initial count of 0
    // instead of the other constructor's default of 1.
    explicit PoolsContainer(engine::Transform* pContainer) : container(pContainer) {}
    explicit PoolsContainer(const std::string& pContainerName, int pInitialNumber = 1,
                            engine::Transform* pParent = nullptr)
        : mInitialNumber(pInitialNumber) {
        engine::Transform* t = engine::GameObject::Create(pContainerName, pParent)->transform();
        t->SetLocalPosition(engine::Vector3::Zero());
        t->SetLocalRotation(engine::Quaternion::Identity());
        container = t;
    }

    engine::Ref<engine::Transform> container;

    // The template's pool, made (with the initial count, under the container) when missing.
    std::shared_ptr<Pool> Get(T* prefab) {
        if (prefab == nullptr) return nullptr;
        if (auto p = Find(ComponentExtension::GameObjectId(prefab))) return p;
        return Register(prefab);
    }
    std::shared_ptr<Pool> Add(T* prefab) {
        if (prefab == nullptr) return nullptr;
        // Unlike Get, finding the template already registered is logged, but the caller still
        // receives the existing pool.
        if (auto p = Find(ComponentExtension::GameObjectId(prefab))) {
            engine::Debug::Log("Pool Prefab " + prefab->gameObject()->name() + " has already existed!");
            return p;
        }
        return Register(prefab);
    }
    // Merges into the registered pool of the same template, or registers the pool.
    void Add(const std::shared_ptr<Pool>& pool);
    void CreatePool(T* prefab, const std::vector<T*>& pBuiltInObjs) {
        // A null prefab gives no pool, and the objects are then ignored.
        if (auto p = Get(prefab)) p->AddOutsiders(pBuiltInObjs);
    }

    T* Spawn(T* prefab) { return Spawn(prefab, engine::Vector3::Zero()); }
    T* Spawn(T* prefab, const engine::Vector3& position) {
        auto p = Get(prefab);
        return p ? Record(prefab, p->Spawn(position, true)) : nullptr;
    }
    T* Spawn(T* prefab, engine::Transform* point) {
        auto p = Get(prefab);
        return p ? Record(prefab, p->Spawn(point)) : nullptr;
    }

    void Release(T* pObj);
    void Release(T* prefab, T* pObj) {
        // A null prefab releases nothing here; there is no fallback to the other pools.
        if (prefab != nullptr) Release(ComponentExtension::GameObjectId(prefab), pObj);
    }
    void Release(int id, T* pObj) {
        // An id without a pool falls back to offering the object to every pool.
        if (auto p = Find(id))
            p->Release(pObj);
        else
            for (auto& [key, pool] : poolDict) pool->Release(pObj);
    }
    void Release(const engine::GameObject* obj) {
        for (auto& [key, pool] : poolDict) pool->Release(obj);
    }
    void ReleaseAll() {
        for (auto& [key, pool] : poolDict) pool->ReleaseAll();
    }
    std::vector<T*> GetActiveList() const {
        std::vector<T*> out;
        for (const auto& [key, pool] : poolDict)
            for (T* t : pool->ActiveList()) out.push_back(t);
        return out;
    }
    T* FindComponent(const engine::GameObject* obj) const {
        for (const auto& [key, pool] : poolDict)
            if (T* t = pool->FindComponent(obj)) return t;
        return nullptr;
    }

    // Pools in registration order.
    std::vector<std::pair<int, std::shared_ptr<Pool>>> poolDict;
    int mInitialNumber = 0;
    // Clone object id to template object id, filled by Record and read by Release.
    std::unordered_map<int, int> idOfAllClones;

private:
    std::shared_ptr<Pool> Find(int id) const {
        for (const auto& [key, pool] : poolDict)
            if (key == id) return pool;
        return nullptr;
    }
    // Does not look for an existing pool. Callers must try Find first, or a second entry with the
    // same id would sit behind the first, where Find never reaches it.
    std::shared_ptr<Pool> Register(T* prefab) {
        auto pool = std::make_shared<Pool>(prefab, mInitialNumber, container.Get(), "", true);
        poolDict.emplace_back(ComponentExtension::GameObjectId(prefab), pool);
        return pool;
    }
    // Passes the clone through so that Spawn can return it in one expression. emplace leaves an
    // existing entry alone, so a clone handed out again keeps its first template id.
    T* Record(T* prefab, T* clone) {
        if (clone != nullptr)
            idOfAllClones.emplace(ComponentExtension::GameObjectId(clone), ComponentExtension::GameObjectId(prefab));
        return clone;
    }
};

template <class T>
void PoolsContainer<T>::Add(const std::shared_ptr<Pool>& pool) {
    if (!pool || pool->Prefab() == nullptr) return;
    auto existing = Find(ComponentExtension::GameObjectId(pool->Prefab()));
    if (!existing) {
        poolDict.emplace_back(ComponentExtension::GameObjectId(pool->Prefab()), pool);
        return;
    }
    // Handing in the pool that is already registered must do nothing; without this test it would
    // be merged into itself.
    if (existing != pool) existing->Merge(*pool);
}

template <class T>
void PoolsContainer<T>::Release(T* pObj) {
    if (pObj == nullptr) return;
    auto found = idOfAllClones.find(ComponentExtension::GameObjectId(pObj));
    if (found != idOfAllClones.end())
        Release(found->second, pObj);
    else
        for (auto& [key, pool] : poolDict) pool->Release(pObj);
}

}  // namespace Utilities::Common
