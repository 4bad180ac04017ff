#pragma once
// Counts the heap allocations the calling thread makes between Start and Stop. Linking
// AllocationCounter.cpp into a program replaces its operator new (and, in builds without sanitizers,
// its malloc family) with counting forwarders; nothing else changes.
#include <cstdint>

namespace alloccount {

// Whether this build also counts malloc, calloc and realloc (not under sanitizers, which own them).
bool CountsMalloc();
void Start();
// While on, each counted allocation also prints its call stack to standard error (to find where a
// frame allocates; names need a program linked with -rdynamic).
void SetPrintStacks(bool on);
// The allocations since Start; counting stops.
uint64_t Stop();
// Of the allocations counted between the last Start and Stop, those made by operator new (C libraries
// such as SQLite call malloc).
uint64_t NewCount();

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
