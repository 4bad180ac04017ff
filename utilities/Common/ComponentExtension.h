/*
 * Gathers static helpers that switch and search scene objects, edit lists, size images and run
 * object pools. A pool is a vector of references owned by the caller, in which an inactive object
 * counts as free: Prepare fills it with inactive copies, Free switches its members off, and the
 * Obtain overloads look for an inactive member before they copy a new one. Since reuse leaves the
 * member inactive, the caller has to activate it before the next Obtain, or the same one is handed
 * out again.
 */
#pragma once
// Activation, search, list and array edits and list-backed pools for components and scene objects.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {
// These types appear here just as pointers and references, so declaring them is enough and saves
// the includes.
class Image;
class NavMeshAgent;
class Sprite;
}  // namespace engine

namespace Utilities::Common {

class ComponentExtension {
public:
    // ---- activation and hierarchy ----
    // Failures (a missing target included) are logged as errors, never passed on.
    static void SetActive(engine::Component* target, bool value);
    static bool IsActive(engine::Component* target);
    static void SetAlpha(engine::Image* img, float alpha);
    static void SetParent(engine::Component* target, engine::Transform* parent);
    // True for a stored template (an object of no loaded scene).
    static bool IsPrefab(const engine::GameObject* target);
    // The id belongs to the owning game object, so two components on the same object give the same
    // number.
    template <class T>
    static int GameObjectId(const T* target) {
        return target->gameObject()->GetInstanceID();
    }
    // Plain pointer tests: a destroyed object still counts as not null.
    template <class T>
    static bool IsNull(const T* pObj) {
        return pObj == nullptr;
    }
    template <class T>
    static bool IsNotNull(const T* pObj) {
        return pObj != nullptr;
    }
    // Stops or releases an agent, only when its object is active, it is enabled and it stands on its
    // navigation mesh (elsewhere the agent would refuse the call with an error).
    static void StopMove(engine::NavMeshAgent* pAgent, bool pStop);
    static bool CompareTags(const engine::Component* collider, const std::vector<std::string>& tags);
    static bool CompareTags(const engine::GameObject* obj, const std::vector<std::string>& tags);

    // ---- search ----
    // Every descendant, depth first, in child order.
    static std::vector<engine::GameObject*> GetAllChildren(const engine::GameObject* pParent);
    // With `pContain` a name that merely contains `pName` is enough, otherwise the names must be
    // equal. The root itself can be the result; a null root gives null.
    static engine::GameObject* FindChildObject(engine::GameObject* objRoot, std::string_view pName, bool pContain);
    // On the root, else the first found depth first below it (inactive objects included).
    template <class T>
    static T* FindComponentInChildren(const engine::GameObject* objRoot);
    template <class T>
    static std::vector<T*> FindComponentsInChildren(const engine::GameObject* objRoot);

    // ---- lists and arrays ----
    template <class T>
    static T* Find(const std::vector<engine::Ref<T>>& pList, std::string_view pName) {
        for (const auto& m : pList)
            if (T* c = m.Get(); c != nullptr && c->name() == pName) return c;
        return nullptr;
    }
    template <class T>
    static std::vector<engine::Ref<T>> SortByName(const std::vector<engine::Ref<T>>& objects) {
        std::vector<engine::Ref<T>> out = objects;
        // The stable sort keeps members of equal name in their old order. Empty references compare
        // as an empty name and so move to the front. Names compare character by character, which
        // puts "Item10" before "Item2".
        std::stable_sort(out.begin(), out.end(), [](const engine::Ref<T>& a, const engine::Ref<T>& b) {
            return (a ? a->name() : std::string()) < (b ? b->name() : std::string());
        });
        return out;
    }
    template <class T>
    static std::vector<T> ToList(const std::vector<T>& pArray) {
        return pArray;
    }
    // The given list is left as it was, so the caller has to use the returned one.
    template <class T>
    static std::vector<T> Add(const std::vector<T>& pArray, T pObj) {
        std::vector<T> out = pArray;
        out.push_back(std::move(pObj));
        return out;
    }
    template <class T>
    static std::vector<T> Remove(const std::vector<T>& pArray, const T& pObj) {
        // Every equal element is dropped, not just the first: {1, 2, 1} without 1 gives {2}.
        std::vector<T> out;
        for (const T& e : pArray)
            if (!(e == pObj)) out.push_back(e);
        return out;
    }
    // A bad index logs an error and gives an unchanged copy.
    template <class T>
    static std::vector<T> RemoveByIndex(const std::vector<T>& pArray, int index) {
        std::vector<T> out = pArray;
        // The size is cast to int so that a negative index is compared as a signed number. For an
        // empty list every index is out of range.
        if (index < 0 || index >= static_cast<int>(out.size())) {
            engine::Debug::LogError("ComponentExtension.RemoveByIndex: index " + std::to_string(index) + " out of range");
            return out;
        }
        out.erase(out.begin() + index);
        return out;
    }
    // Removes, in place, the members that are gone.
    template <class T>
    static std::vector<engine::Ref<T>>& RemoveNull(std::vector<engine::Ref<T>>& pList) {
        // Walking backwards means an erase shifts only members that were already checked. The test
        // comes before the decrement, so the unsigned index ends cleanly after 0 and an empty list
        // skips the loop.
        for (size_t i = pList.size(); i-- > 0;)
            if (!pList[i]) pList.erase(pList.begin() + static_cast<std::ptrdiff_t>(i));
        return pList;
    }
    template <class T>
    static std::vector<T>& RemoveDupplicate(std::vector<T>& pList) {
        // The first of each group of equals stays, in order: {3, 1, 3, 2, 1} becomes {3, 1, 2}.
        // The linear search asks no more of T than ==, at a cost that grows with the square of the
        // length.
        std::vector<T> kept;
        for (const T& e : pList)
            if (std::find(kept.begin(), kept.end(), e) == kept.end()) kept.push_back(e);
        pList = std::move(kept);
        return pList;
    }

    // ---- sprite sizing of UI images ----
    // W and H are the sprite's native pixel size. Each sizing sets the image's rectangle size and
    // returns it; without a sprite nothing changes and the given value comes back in both components
    // (the given size for `Sketch` and `SetNativeSize`).
    static engine::Vector2 NativeSize(const engine::Sprite* pSrite);
    // With `pNativeSizeIfBigger`, a result wider than the sprite falls back to the native size.
    static engine::Vector2 SketchByWidth(engine::Image* pImage, float width, bool pNativeSizeIfBigger);
    static engine::Vector2 SketchByHeight(engine::Image* pImage, float height, bool pNativeSizeIfBigger);
    static engine::Vector2 SketchByFixedWidth(engine::Image* pImage, float pFixedWidth);
    static engine::Vector2 SketchByFixedHeight(engine::Image* pImage, float pFixedHeight);
    // Fits the sprite's aspect inside `size`.
    static engine::Vector2 Sketch(engine::Image* pImage, const engine::Vector2& size, bool pNativeSizeIfBigger);
    // The native size, scaled down to fit `pMaxSize` when both limits are set and one is exceeded.
    static engine::Vector2 SetNativeSize(engine::Image* pImage, const engine::Vector2& pMaxSize);

    // ---- pools (nothing here activates a reused member) ----
    template <class T>
    static T* Obtain(std::vector<engine::Ref<T>>& pool, const T* tmpl, engine::Transform* parent);
    template <class T>
    static T* Obtain(std::vector<engine::Ref<T>>& pool, engine::Transform* parent,
                     std::optional<std::string> name = std::nullopt);
    template <class T>
    static T* Obtain(std::vector<engine::Ref<T>>& pool, const engine::GameObject* tmpl, engine::Transform* parent,
                     std::optional<std::string> name = std::nullopt);
    template <class T>
    static T* Obtain(std::vector<engine::Ref<T>>& pool, engine::Transform* pParent, int max, const std::string& pName);
    // Takes back the whole pool at once, including members still in use; references whose object
    // is gone are passed over.
    template <class T>
    static void Free(std::vector<engine::Ref<T>>& pool) {
        for (auto& m : pool)
            if (T* c = m.Get()) SetActive(c, false);
    }
    template <class T>
    static void Free(std::vector<engine::Ref<T>>& pool, engine::Transform* pParent) {
        for (auto& m : pool) {
            if (T* c = m.Get()) {
                // Each member is moved under `pParent` before it is switched off, so freed objects
                // gather in one place.
                c->transform()->SetParent(pParent, true);
                SetActive(c, false);
            }
        }
    }
    template <class T>
    static void Prepare(std::vector<engine::Ref<T>>& pool, const engine::GameObject* tmpl, engine::Transform* parent,
                        int count);
    template <class T>
    static void Prepare(std::vector<engine::Ref<T>>& pool, const T* tmpl, engine::Transform* parent, int count,
                        const std::string& name);
    template <class T>
    static T* Instantiate(const T* original, engine::Transform* parent, const std::string& pName) {
        T* copy = engine::Instantiate(original, parent);
        copy->gameObject()->SetName(pName);
        return copy;
    }

private:
    // Shared by three of the Obtain overloads. It looks at the object's own active flag and gives
    // null when the members are all active or gone.
    template <class T>
    static T* FirstInactive(std::vector<engine::Ref<T>>& pool) {
        for (auto& m : pool)
            if (T* c = m.Get(); c != nullptr && !c->gameObject()->activeSelf()) return c;
        return nullptr;
    }
    template <class T>
    static void Collect(const engine::GameObject* go, std::vector<T*>& out, bool firstOnly);
};

// The common walk behind both component searches: parent before children, appending to `out`.
// `out` must start empty when `firstOnly` is set, because a non-empty list is taken as the sign
// that the search has succeeded.
template <class T>
void ComponentExtension::Collect(const engine::GameObject* go, std::vector<T*>& out, bool firstOnly) {
    if (go == nullptr) return;
    // At most one component per object is taken, even if the object carries several of type T.
    if (T* c = go->GetComponent<T>()) {
        out.push_back(c);
        if (firstOnly) return;
    }
    engine::Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        Collect(t->GetChild(i)->gameObject(), out, firstOnly);
        // Passes a find in the subtree up through the recursion; without it the remaining siblings
        // would be searched and could add more.
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* ComponentExtension::FindComponentInChildren(const engine::GameObject* objRoot) {
    std::vector<T*> out;
    Collect(objRoot, out, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> ComponentExtension::FindComponentsInChildren(const engine::GameObject* objRoot) {
    std::vector<T*> out;
    Collect(objRoot, out, false);
    return out;
}

template <class T>
T* ComponentExtension::Obtain(std::vector<engine::Ref<T>>& pool, const T* tmpl, engine::Transform* parent) {
    // A reused member comes back untouched: `parent` applies to new copies only. The template is
    // not needed on this path and may be null.
    if (T* free = FirstInactive(pool)) return free;
    if (tmpl == nullptr) {
        engine::Debug::LogError("ComponentExtension.Obtain: no template to copy");
        return nullptr;
    }
    T* copy = engine::Instantiate(tmpl, parent);
    // The copy takes over the template's name in place of the one it got when it was created.
    copy->gameObject()->SetName(tmpl->gameObject()->name());
    pool.emplace_back(copy);
    return copy;
}

template <class T>
T* ComponentExtension::Obtain(std::vector<engine::Ref<T>>& pool, engine::Transform* parent,
                              std::optional<std::string> name) {
    if (T* free = FirstInactive(pool)) {
        // Reuse moves the member to the requested parent and its origin, but `name` is not applied
        // to it.
        free->transform()->SetParent(parent, true);
        free->transform()->SetLocalPosition(engine::Vector3::Zero());
        return free;
    }
    // Slot 0 is the model for new copies, so it must hold a living object once no inactive member
    // is left.
    T* first = pool.empty() ? nullptr : pool[0].Get();
    if (first == nullptr) {
        engine::Debug::LogError("ComponentExtension.Obtain: the pool has no member to copy");
        return nullptr;
    }
    T* copy = engine::Instantiate(first, parent);
    copy->transform()->SetLocalPosition(engine::Vector3::Zero());
    // The size is read before the copy is appended: with two members and a first one called
    // "Coin", the new one becomes "Coin_3".
    copy->gameObject()->SetName(name ? *name : first->gameObject()->name() + "_" + std::to_string(pool.size() + 1));
    pool.emplace_back(copy);
    return copy;
}

template <class T>
T* ComponentExtension::Obtain(std::vector<engine::Ref<T>>& pool, const engine::GameObject* tmpl,
                              engine::Transform* parent, std::optional<std::string> name) {
    if (T* free = FirstInactive(pool)) {
        free->transform()->SetParent(parent, true);
        free->transform()->SetLocalPosition(engine::Vector3::Zero());
        return free;
    }
    // A destroyed object can still have a non-null pointer, hence the second test. Both matter
    // only when no member could be reused.
    if (tmpl == nullptr || tmpl->IsDestroyed()) {
        engine::Debug::LogError("ComponentExtension.Obtain: no template to copy");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(tmpl, parent);
    go->transform()->SetLocalPosition(engine::Vector3::Zero());
    go->SetName(name ? *name : tmpl->name());
    T* c = go->GetComponent<T>();
    if (c == nullptr) {
        engine::Debug::LogError("ComponentExtension.Obtain: the template has no " + engine::DemangleTypeName(typeid(T)));
        // Without the wanted component the copy can't join the pool, so it is destroyed and does
        // not stay behind in the scene.
        engine::Object::Destroy(go);
        return nullptr;
    }
    pool.emplace_back(c);
    return c;
}

// The variant with a size limit. It reorders the pool, placing the member it hands out at the
// back, so callers must not keep indices into the pool across calls.
template <class T>
T* ComponentExtension::Obtain(std::vector<engine::Ref<T>>& pool, engine::Transform* pParent, int max,
                              const std::string& pName) {
    if (pool.empty()) {
        engine::Debug::LogError("ComponentExtension.Obtain: the pool is empty");
        return nullptr;
    }
    auto reuse = [&](size_t i) {
        // The reference is copied before the erase, which would otherwise leave it pointing at a
        // shifted or removed element.
        engine::Ref<T> m = pool[i];
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
        pool.push_back(m);
        return m.Get();
    };
    // The search runs from the back, so of several inactive members the one nearest the end is
    // taken. Position and scale are reset before it is moved.
    for (size_t i = pool.size(); i-- > 0;) {
        T* c = pool[i].Get();
        if (c == nullptr || c->gameObject()->activeSelf()) continue;
        c->transform()->SetParent(pParent, true);
        c->transform()->SetLocalPosition(engine::Vector3::Zero());
        c->transform()->SetLocalScale(engine::Vector3::One());
        return reuse(i);
    }
    // Growing needs a limit of at least 2 and a living slot 0 to copy. With `max` 3 and two active
    // members a third is made; with three active members this step is passed over.
    if (max >= 2 && static_cast<int>(pool.size()) < max && pool[0]) {
        T* copy = engine::Instantiate(pool[0].Get(), pParent);
        pool.emplace_back(copy);
        copy->transform()->SetLocalPosition(engine::Vector3::Zero());
        copy->transform()->SetLocalScale(engine::Vector3::One());
        if (!pName.empty()) copy->gameObject()->SetName(pName);
        return copy;
    }
    // With no inactive member and no new copy made, a pool member is handed out again as it
    // stands: parent, position and scale are not reset here, and the caller may receive an object
    // that is in use.
    return reuse(pool.size() - 1);
}

template <class T>
void ComponentExtension::Prepare(std::vector<engine::Ref<T>>& pool, const engine::GameObject* tmpl,
                                 engine::Transform* parent, int count) {
    if (tmpl == nullptr) return;
    // `count` is the number of copies to add, not a target size: a pool of 2 prepared with 3 ends
    // up with 5 when the template has the component. Zero or a negative count adds nothing.
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = engine::Instantiate(tmpl, parent);
        // Switching the copy off is what marks it as free for a later Obtain.
        go->SetActive(false);
        if (T* c = go->GetComponent<T>()) pool.emplace_back(c);
    }
}

template <class T>
void ComponentExtension::Prepare(std::vector<engine::Ref<T>>& pool, const T* tmpl, engine::Transform* parent,
                                 int count, const std::string& name) {
    if (tmpl == nullptr) return;
    for (int i = 0; i < count; ++i) {
        // Copying the component directly gives a typed result, so no lookup on the new object is
        // needed, unlike in the overload above.
        T* c = engine::Instantiate(tmpl, parent);
        c->gameObject()->SetActive(false);
        // An empty name leaves the copy with the name it received when it was created.
        if (!name.empty()) c->gameObject()->SetName(name);
        pool.emplace_back(c);
    }
}

}  // namespace Utilities::Common
