#pragma once
// Tells its listeners when its object is destroyed.
#include <any>

#include "engine/core/Delegate.h"
#include "engine/core/ScriptBehaviour.h"

namespace Utilities::AssetsManager {

class MonoTracker;
using DelegateDestroyed = engine::Delegate<void(MonoTracker* tracker)>;

class MonoTracker : public engine::ScriptBehaviour {
public:
    MonoTracker() = default;
    MonoTracker(const MonoTracker&) = default;

    engine::Event<MonoTracker*> onDestroyed;
    // Set by the owner to recognise the tracker; never read here.
    std::any key;

    void OnDestroy() override { onDestroyed.Invoke(this); }
};

}  // namespace Utilities::AssetsManager
