#pragma once
// The engine's owner of every object (internal to the core).
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class ObjectRegistry {
public:
    static ObjectRegistry& Get();

    void Add(std::shared_ptr<Object> obj);
    // Drops the registry's ownership (the object may stay in memory while others share it).
    void Remove(Object* obj);
    const std::vector<Object*>& Ordered();
    std::shared_ptr<Object> Shared(Object* obj) const;
    bool Contains(const Object* obj) const { return mOwners.count(const_cast<Object*>(obj)) != 0; }

    // Deferred destroys.
    void QueueDestroy(Object* obj, double due);
    // Runs the destroys that are due (end of frame); `all` runs every queued one.
    void RunQueuedDestroys(double now, bool all);
    void Clear();

    static void MarkDestroyed(Object* obj) { obj->mDestroyed = true; }
    static bool IsQueued(const Object* obj) { return obj->mDestroyQueued; }
    static void SetQueued(Object* obj, bool q) { obj->mDestroyQueued = q; }

private:
    struct Delayed {
        std::weak_ptr<Object> obj;
        double due;
    };
    std::unordered_map<Object*, std::shared_ptr<Object>> mOwners;
    std::vector<Object*> mOrder;
    size_t mDeadInOrder = 0;
    std::vector<Delayed> mQueue;
};

}  // namespace engine
