/*
 * Carries engine objects from their instance id to their removal from the registry, which holds
 * one owning pointer per object and a list in creation order. Destroy only queues an object with a
 * due time; RunQueuedDestroys later passes it to DestroyImmediate. That hands scene objects and
 * attached components to GameObject and finishes the others itself.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Holds the next free id, so InstancesMade subtracts one: after three objects it is 4 and the
// count is 3.
int gNextInstanceId = 1;
}

namespace detail {
// Returned by reference so that a copy in progress can set and clear it; null means this thread is
// not collecting fixups.
RefFixups*& CurrentRefFixups() {
    thread_local RefFixups* fixups = nullptr;
    return fixups;
}

void ThrowMissing(const char* typeName) {
    throw MissingReferenceException("The object of type '" + DemangleTypeName(typeName) +
                                    "' has been destroyed or was never set, but it is still being used.");
}
}  // namespace detail

std::string DemangleTypeName(const char* mangled) {
    int status = 0;
    char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // Falls back to the mangled name on failure. The demangler allocates `out` with malloc, hence
    // the free, which accepts null.
    std::string result = (status == 0 && out) ? out : mangled;
    std::free(out);
    return result;
}

std::string DemangleTypeName(const std::type_info& type) { return DemangleTypeName(type.name()); }

Object::Object() : mInstanceId(gNextInstanceId++) {}
// The destroyed and queued flags are not copied, so a copy of a queued object starts with both
// false.
Object::Object(const Object& other)
    : std::enable_shared_from_this<Object>(), mInstanceId(gNextInstanceId++), mName(other.mName),
      mHideFlags(other.mHideFlags) {}
Object::~Object() = default;

std::string Object::TypeName() const { return DemangleTypeName(typeid(*this)); }

void Object::Register(std::shared_ptr<Object> obj) { ObjectRegistry::Get().Add(std::move(obj)); }

const std::vector<Object*>& Object::AllObjects() { return ObjectRegistry::Get().Ordered(); }

int Object::InstancesMade() { return gNextInstanceId - 1; }

void Object::Destroy(Object* obj, float delay) {
    if (obj == nullptr || obj->mDestroyed) return;
    if (dynamic_cast<Transform*>(obj) != nullptr) {
        Debug::LogError("Destroying a transform is not allowed; destroy its object instead.");
        return;
    }
    ObjectRegistry::Get().QueueDestroy(obj, Time::timeAsDouble() + std::max(0.0f, delay));
}

void Object::DestroyImmediate(Object* obj) {
    if (obj == nullptr || obj->mDestroyed) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        go->DestroyHierarchyNow();
        return;
    }
    if (auto* comp = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(comp) != nullptr) {
            Debug::LogError("Destroying a transform is not allowed; destroy its object instead.");
            return;
        }
        if (GameObject* owner = comp->gameObjectOrNull()) {
            owner->RemoveComponent(comp);
            return;
        }
    }
    // `keep` holds the object in memory through the callback and Remove. Setting the flag first
    // makes a nested DestroyImmediate on the same object return at once.
    auto keep = ObjectRegistry::Get().Shared(obj);
    obj->mDestroyed = true;
    obj->OnObjectDestroyed();
    ObjectRegistry::Get().Remove(obj);
}

// ---- registry ----

ObjectRegistry& ObjectRegistry::Get() {
    static auto* registry = new ObjectRegistry;  // never freed: objects may die during exit
    return *registry;
}

void ObjectRegistry::Add(std::shared_ptr<Object> obj) {
    Object* raw = obj.get();
    mOwners.emplace(raw, std::move(obj));
    mOrder.push_back(raw);
}

void ObjectRegistry::Remove(Object* obj) {
    auto it = mOwners.find(obj);
    if (it == mOwners.end()) return;
    // Keep the memory until the erase is finished: the object's destructor may look at the registry.
    auto keep = std::move(it->second);
    mOwners.erase(it);
    // The slot is nulled, not erased, so positions stay put until Ordered compacts the list: [a,
    // null, c] becomes [a, c].
    auto pos = std::find(mOrder.begin(), mOrder.end(), obj);
    if (pos != mOrder.end()) {
        *pos = nullptr;
        ++mDeadInOrder;
    }
}

const std::vector<Object*>& ObjectRegistry::Ordered() {
    if (mDeadInOrder > 0) {
        mOrder.erase(std::remove(mOrder.begin(), mOrder.end(), nullptr), mOrder.end());
        mDeadInOrder = 0;
    }
    return mOrder;
}

std::shared_ptr<Object> ObjectRegistry::Shared(Object* obj) const {
    auto it = mOwners.find(obj);
    return it == mOwners.end() ? nullptr : it->second;
}

void ObjectRegistry::QueueDestroy(Object* obj, double due) {
    // The first request wins: after a 5 second delay, a second call with 1 second changes nothing.
    if (obj->mDestroyQueued) return;
    obj->mDestroyQueued = true;
    mQueue.push_back({obj->weak_from_this(), due});
}

void ObjectRegistry::RunQueuedDestroys(double now, bool all) {
    // Index walk: destroy callbacks may queue more destroys, which run in the same pass.
    for (size_t i = 0; i < mQueue.size();) {
        if (!all && mQueue[i].due > now + 1e-6) {
            ++i;
            continue;
        }
        // Lock and erase before destroying, since callbacks may grow the queue and move its
        // entries. `i` stays put because the next entry slides into its place.
        auto obj = mQueue[i].obj.lock();
        mQueue.erase(mQueue.begin() + static_cast<std::ptrdiff_t>(i));
        if (obj && !obj->IsDestroyed()) Object::DestroyImmediate(obj.get());
    }
}

// Drops ownership without calling OnObjectDestroyed or marking objects destroyed.
void ObjectRegistry::Clear() {
    mQueue.clear();
    mOwners.clear();
    mOrder.clear();
    mDeadInOrder = 0;
}

}  // namespace engine
