#pragma once
// The framework's bootstrap component: the first instance survives scene loads, fixes the frame-rate
// target, sets the development-log switch and each frame pumps queued actions, deferred events, timer
// sets and animation time scales.
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"

namespace Zedad {

class CoreGame : public engine::ScriptBehaviour {
public:
    bool initSDK = false;
    bool dev = false;

    // Development-log switch: true until the first instance copies `dev` into it.
    static inline bool DEV = true;
    static CoreGame* Instance() { return sInstance.Get(); }

    void Awake() override;
    void Update() override;
    void OnApplicationQuit() override {}
    void Save() {}

    // Runs `act` in the pump's next pass. Safe to call from any thread.
    static void RunOnMainThread(std::function<void()> act);
    // One pass of the pump (what Update runs on the surviving instance).
    static void Pump();

private:
    static inline engine::Ref<CoreGame> sInstance;
};

}  // namespace Zedad
