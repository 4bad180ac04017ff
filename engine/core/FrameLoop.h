#pragma once
// The list of script components the frame loop calls, in the order they first woke (internal).
#include <vector>

namespace engine {

class ScriptBehaviour;

class FrameLoop {
public:
    static void Add(ScriptBehaviour* b);
    static void Remove(ScriptBehaviour* b);
    static void RunStarts();
    static void RunFixedUpdates();
    static void RunUpdates();
    static void RunLateUpdates();
    static void RunInvokes();
    static void Compact();
    static void Reset();
    template <class F>
    static void ForEachLive(F&& f);
    static std::vector<ScriptBehaviour*>& List();
};

}  // namespace engine
