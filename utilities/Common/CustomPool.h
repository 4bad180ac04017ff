/*
 * Hands out clones of a template and takes them back for reuse. Spawn and both Release forms move
 * an object through Active, which changes its list and its on/off state together; ReleaseAll and
 * AddOutsider edit the lists directly. The lists hold engine::Ref handles that turn empty when
 * their object is destroyed elsewhere, so Spawn purges both lists before it uses them. Cloning
 * needs a live template, but objects added from outside can be handed out without one.
 */
#pragma once
// A pool of clones of one template: objects handed out sit in the active list (oldest first), objects
// ready to hand out in the inactive list (the last goes out first).
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "utilities/Common/ComponentExtension.h"

namespace Utilities::Common {

template <class T>
class CustomPool {
public:
    // Called for new and reused objects alike, once the object is placed and switched on.
    std::function<void(T*)> onSpawn;

    CustomPool(T* pPrefab, int pInitialCount, engine::Transform* pParent, const std::string& pName = "",
               bool pAutoRelocate = true) {
        Init(pPrefab, pInitialCount, pParent, pName, pAutoRelocate, true);
    }
    // The template is the object's component T; a template living in a scene is tucked away under the
    // pool only with `pBuildinPrefab`.
    CustomPool(engine::GameObject* pPrefab, int pInitialCount, engine::Transform* pParent, bool pBuildinPrefab,
               const std::string& pName = "", bool pAutoRelocate = true) {
        T* prefab = pPrefab != nullptr ? pPrefab->GetComponent<T>() : nullptr;
        Init(prefab, pInitialCount, pParent, pName, pAutoRelocate, pBuildinPrefab);
    }

    T* Prefab() const { return mPrefab.Get(); }
    engine::Transform* Parent() const { return mParent.Get(); }
    engine::Transform* parent() const { return mParent.Get(); }
    const std::string& Name() const { return mName; }
    std::vector<T*> ActiveList() const { return Raw(mActiveList); }
    std::vector<T*> InactiveList() const { return Raw(mInactiveList); }
    bool pushToLastSibling() const { return mPushToLastSibling; }
    void SetPushToLastSibling(bool v) { mPushToLastSibling = v; }
    int limitNumber() const { return mLimitNumber; }
    void SetLimitNumber(int v) { mLimitNumber = v; }

    // Tops up the inactive list by `pInitialCount` clones when fewer than that are ready.
    void Prepare(int pInitialCount) {
        if (static_cast<int>(mInactiveList.size()) < pInitialCount && mPrefab)
            ComponentExtension::Prepare(mInactiveList, mPrefab.Get(), mParent.Get(), pInitialCount,
                                        mPrefab->gameObject()->name());
    }

    T* Spawn() { return Spawn(engine::Vector3::Zero(), false); }
    // A null point falls back to the world origin, whereas the form without arguments uses the
    // local origin under the object's parent.
    T* Spawn(engine::Transform* pPoint) {
        return Spawn(pPoint != nullptr ? pPoint->position() : engine::Vector3::Zero(), true);
    }
    T* Spawn(const engine::Vector3& position, bool pIsWorldPosition) {
        bool reused = false;
        return Spawn(position, pIsWorldPosition, reused);
    }
    // `pReused` is false when a new clone had to be made.
    T* Spawn(const engine::Vector3& position, bool pIsWorldPosition, bool& pReused);

    void AddOutsiders(const std::vector<T*>& list) {
        // Walking backwards keeps the given order on spawning: for [A, B], both switched off, the
        // inactive list gets B and then A, so A goes out first.
        for (size_t i = list.size(); i-- > 0;) AddOutsider(list[i]);
    }
    void AddOutsider(T* obj);
    void Release(T* obj);
    void Release(const engine::GameObject* obj);
    void ReleaseAll();
    // Destroys the pooled components themselves (their objects stay).
    void DestroyAll();
    void Destroy(T* item);

    T* FindFromActive(const T* obj) const { return FindIn(mActiveList, obj); }
    T* FindFromInactive(const T* obj) const { return FindIn(mInactiveList, obj); }
    T* FindComponent(const engine::GameObject* obj) const;
    T* GetFromActive(int index) const {
        if (index < 0 || index >= static_cast<int>(mActiveList.size())) return nullptr;
        return mActiveList[static_cast<size_t>(index)].Get();
    }
    // Active objects whose own object was switched off from outside go back to the inactive list.
    void RelocateInactive();
    void SetParent(engine::Transform* pParent);
    void SetName(const std::string& pName) { mName = pName; }
    // Moves the item to the end of the active (`pValue`) or inactive list, taking it out of the other
    // one at `index` (or wherever it is with -1), and switches its object accordingly.
    void Active(T* pItem, bool pValue, int index = -1);
    // Appends the other pool's objects that this pool's matching list does not hold yet.
    void Merge(const CustomPool& other) {
        for (const auto& r : other.mActiveList)
            if (r && !Holds(mActiveList, r.Get())) mActiveList.push_back(r);
        for (const auto& r : other.mInactiveList)
            if (r && !Holds(mInactiveList, r.Get())) mInactiveList.push_back(r);
    }

private:
    using List = std::vector<engine::Ref<T>>;

    void Init(T* prefab, int count, engine::Transform* parent, const std::string& name, bool autoRelocate,
              bool tuckTemplate);
    static std::vector<T*> Raw(const List& l) {
        std::vector<T*> out;
        out.reserve(l.size());
        for (const auto& r : l) out.push_back(r.Get());
        return out;
    }
    // A null `obj` matches nothing, so a handle that has become empty is not taken for a hit.
    static T* FindIn(const List& l, const T* obj) {
        for (const auto& r : l)
            if (obj != nullptr && r.Get() == obj) return r.Get();
        return nullptr;
    }
    static bool Holds(const List& l, const T* obj) { return FindIn(l, obj) != nullptr; }
    // Entries destroyed from outside cannot be handed out again.
    static void Purge(List& l) {
        l.erase(std::remove_if(l.begin(), l.end(), [](const engine::Ref<T>& r) { return !r; }), l.end());
    }
    T* MakeClone();

    engine::Ref<T> mPrefab;
    engine::Ref<engine::Transform> mParent;
    std::string mName;
    bool mPushToLastSibling = false;
    bool mAutoRelocate = true;
    // Active count at which Spawn recycles the oldest object; 0 or less turns this off.
    int mLimitNumber = 0;
    List mActiveList;
    List mInactiveList;
};

template <class T>
void CustomPool<T>::Init(T* prefab, int count, engine::Transform* parent, const std::string& name, bool autoRelocate,
                         bool tuckTemplate) {
    mPrefab = prefab;
    mAutoRelocate = autoRelocate;
    mName = name;
    if (prefab == nullptr) {
        engine::Debug::LogError("CustomPool: no template");
        return;
    }
    // The name is settled before the parent, because a pool made without a parent names the new
    // one after it: "Coin" gives "Pool_Coin".
    if (mName.empty()) mName = prefab->gameObject()->name();
    if (parent == nullptr) parent = engine::GameObject::Create("Pool_" + mName)->transform();
    mParent = parent;
    ComponentExtension::Prepare(mInactiveList, prefab, parent, count, prefab->gameObject()->name());
    if (tuckTemplate && !ComponentExtension::IsPrefab(prefab->gameObject())) {
        ComponentExtension::SetParent(prefab, parent);
        prefab->transform()->SetAsLastSibling();
        ComponentExtension::SetActive(prefab, false);
    }
}

template <class T>
T* CustomPool<T>::MakeClone() {
    if (!mPrefab) {
        engine::Debug::LogError("CustomPool.Spawn: the template is gone");
        return nullptr;
    }
    T* clone = engine::Instantiate(mPrefab.Get(), mParent.Get());
    clone->gameObject()->SetName(mName);
    return clone;
}

template <class T>
T* CustomPool<T>::Spawn(const engine::Vector3& position, bool pIsWorldPosition, bool& pReused) {
    // Dropping dead entries first keeps them out of the limit count and ensures that the back of
    // the inactive list is a live object.
    Purge(mActiveList);
    Purge(mInactiveList);
    pReused = true;
    while (true) {
        // With a limit of 2 and [A, B] active, A moves to the end of the inactive list and is
        // taken from there even if others are ready, which leaves [B, A] active.
        if (mLimitNumber > 0 && static_cast<int>(mActiveList.size()) == mLimitNumber) {
            // The oldest goes out again, still active in the scene.
            mInactiveList.push_back(mActiveList.front());
            mActiveList.erase(mActiveList.begin());
        }
        bool makeNew = mInactiveList.empty();
        if (makeNew && mAutoRelocate) RelocateInactive();
        if (!makeNew) break;
        // A new clone joins the inactive list and the loop runs again, so new and reused objects
        // leave by the same path below. Without a template the spawn ends with null and onSpawn is
        // not called.
        T* clone = MakeClone();
        if (clone == nullptr) return nullptr;
        pReused = false;
        mInactiveList.emplace_back(clone);
    }
    const int index = static_cast<int>(mInactiveList.size()) - 1;
    T* item = mInactiveList.back().Get();
    // The position is set before the object is switched on, so code that runs on activation
    // already sees it in place.
    if (pIsWorldPosition)
        item->transform()->SetPosition(position);
    else
        item->transform()->SetLocalPosition(position);
    Active(item, true, index);
    if (onSpawn) onSpawn(item);
    if (mPushToLastSibling) item->transform()->SetAsLastSibling();
    return item;
}

template <class T>
void CustomPool<T>::Active(T* pItem, bool pValue, int index) {
    if (pItem == nullptr) return;
    List& to = pValue ? mActiveList : mInactiveList;
    List& from = pValue ? mInactiveList : mActiveList;
    to.emplace_back(pItem);
    // The index is only a hint: it is checked against the item, and a mismatch falls back to a
    // search. An item that was not in the other list is still added to the target list.
    if (index >= 0 && index < static_cast<int>(from.size()) && from[static_cast<size_t>(index)].Get() == pItem) {
        from.erase(from.begin() + index);
    } else {
        for (auto it = from.begin(); it != from.end(); ++it)
            if (it->Get() == pItem) {
                from.erase(it);
                break;
            }
    }
    pItem->gameObject()->SetActive(pValue);
}

template <class T>
void CustomPool<T>::RelocateInactive() {
    // Going backwards is needed because Active erases entry i, which shifts only entries already
    // visited. Of [A, B, C] with A and C switched off, C moves first and then A, leaving [B].
    for (size_t i = mActiveList.size(); i-- > 0;) {
        T* item = mActiveList[i].Get();
        if (item != nullptr && !item->gameObject()->activeSelf()) Active(item, false, static_cast<int>(i));
    }
}

template <class T>
void CustomPool<T>::AddOutsider(T* obj) {
    // An object already in either list is skipped, so it is not entered twice. Otherwise its own
    // on/off flag picks the list and stays as it is.
    if (obj == nullptr || Holds(mActiveList, obj) || Holds(mInactiveList, obj)) return;
    (obj->gameObject()->activeSelf() ? mActiveList : mInactiveList).emplace_back(obj);
    ComponentExtension::SetParent(obj, mParent.Get());
}

template <class T>
void CustomPool<T>::Release(T* obj) {
    // Only an active entry is released, so releasing the same object again, or one the pool does
    // not hold, has no effect.
    for (size_t i = 0; i < mActiveList.size(); ++i)
        if (obj != nullptr && mActiveList[i].Get() == obj) {
            Active(obj, false, static_cast<int>(i));
            return;
        }
}

template <class T>
void CustomPool<T>::Release(const engine::GameObject* obj) {
    if (obj == nullptr) return;
    for (size_t i = 0; i < mActiveList.size(); ++i) {
        T* item = mActiveList[i].Get();
        if (item != nullptr && item->gameObject()->GetInstanceID() == obj->GetInstanceID()) {
            Active(item, false, static_cast<int>(i));
            return;
        }
    }
}

template <class T>
void CustomPool<T>::ReleaseAll() {
    // Active is not used here because it erases from the list being walked. With [A, B] active and
    // [X] ready the result is [X, A, B], so B is the next to go out.
    for (auto& r : mActiveList) {
        mInactiveList.push_back(r);
        if (T* item = r.Get()) item->gameObject()->SetActive(false);
    }
    mActiveList.clear();
}

template <class T>
void CustomPool<T>::DestroyAll() {
    for (List* l : {&mActiveList, &mInactiveList}) {
        while (!l->empty()) {
            // The handle is taken off the list before the component is destroyed, so anything the
            // destruction triggers finds the list without it.
            engine::Ref<T> r = l->back();
            l->pop_back();
            if (r) engine::Object::Destroy(r.Get());
        }
    }
}

template <class T>
void CustomPool<T>::Destroy(T* item) {
    // The item is taken out of both lists before it is destroyed, and it is destroyed even when
    // neither list held it.
    if (item == nullptr) return;
    for (List* l : {&mActiveList, &mInactiveList})
        l->erase(std::remove_if(l->begin(), l->end(), [item](const engine::Ref<T>& r) { return r.Get() == item; }),
                 l->end());
    engine::Object::Destroy(item);
}

template <class T>
T* CustomPool<T>::FindComponent(const engine::GameObject* obj) const {
    for (const List* l : {&mActiveList, &mInactiveList})
        for (const auto& r : *l)
            if (r && obj != nullptr && r->gameObject() == obj) return r.Get();
    return nullptr;
}

template <class T>
void CustomPool<T>::SetParent(engine::Transform* pParent) {
    // MakeClone and AddOutsider read this field, so later additions go under the new parent as
    // well.
    mParent = pParent;
    for (List* l : {&mActiveList, &mInactiveList})
        for (auto& r : *l)
            if (r) r->transform()->SetParent(pParent, true);
}

}  // namespace Utilities::Common
