/*
 * Runs a one-time setup and counts every request for it, with the flag, the count and the handler
 * held in one shared state that a reset hook clears.
 */
#include "engine/services/PublisherSdk.h"

#include "engine/base/FrameHooks.h"
#include "engine/base/Log.h"

namespace engine {
namespace {
struct SdkState {
    bool initialized = false;
    int calls = 0;
    std::function<void()> handler;
};
SdkState& State() {
    static SdkState state;
    return state;
}
[[maybe_unused]] const bool kResetHookAdded = [] {
    AddResetHook([] { PublisherSdk::ResetForTests(); });
    return true;
}();
}  // namespace

void PublisherSdk::Initialize() {
    auto& s = State();
    ++s.calls;
    if (s.initialized) return;
    // Set before the handler runs, so a handler that calls Initialize again only adds to the
    // count.
    s.initialized = true;
    Debug::Log("PublisherSdk: initialized");
    if (s.handler) s.handler();
}

bool PublisherSdk::IsInitialized() { return State().initialized; }
int PublisherSdk::InitializeCalls() { return State().calls; }
void PublisherSdk::SetSetupHandler(std::function<void()> handler) { State().handler = std::move(handler); }
void PublisherSdk::ResetForTests() { State() = SdkState{}; }

}  // namespace engine
