#pragma once
// Counts the heap allocations the calling thread makes between Start and Stop. Linking
// AllocationCounter.cpp into a program replaces its operator new (and, in builds without sanitizers,
// its malloc family) with counting forwarders; nothing else changes.
#include <cstdint>

namespace alloccount {

// Whether this build also counts malloc, calloc and realloc (not under sanitizers, which own them).
bool CountsMalloc();
void Start();
// The allocations since Start; counting stops.
uint64_t Stop();

// Counts within one scope.
class Scope {
public:
    Scope() { Start(); }
    ~Scope() { if (!mStopped) Stop(); }
    uint64_t Stop() {
        mStopped = true;
        return alloccount::Stop();
    }

private:
    bool mStopped = false;
};

}  // namespace alloccount
