/*
 * Drives one frame through its phases, resets the whole engine, and sends application
 * notifications to live scripts. Time left over from fixed steps is carried in an accumulator from
 * one frame to the next. Exceptions are caught per phase or per script, so the rest of the frame
 * still runs.
 */
#include "engine/core/Engine.h"

#include "engine/base/FrameHooks.h"
#include "engine/base/Log.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
bool gInFrame = false;
double gFixedAccumulator = 0.0;

void RunHooksGuarded(FrameHookPoint point, float dt, const char* what) {
    try {
        RunFrameHooks(point, dt);
    } catch (const std::exception& e) {
        Debug::LogException(e, what);
    }
}

template <class F>
void ForEachLiveScript(F&& f) {
    // `count` is taken first, so scripts appended by a callback are not notified in this pass; the
    // second bound covers a list that shrinks. Null entries are skipped.
    auto& list = FrameLoop::List();
    const size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        ScriptBehaviour* b = list[i];
        if (b == nullptr || !b->isLive() || b->IsDestroyed()) continue;
        // Holds the script's memory while its callback runs, since the callback may destroy it.
        auto keep = b->shared_from_this();
        try {
            f(b);
        } catch (const std::exception& e) {
            Debug::LogException(e, "Application notification of " + b->TypeName());
        }
    }
}
}  // namespace

bool Engine::InFrame() { return gInFrame; }

void Engine::Step(float dt) {
    gInFrame = true;
    SetFrameRunning(true);
    Time::BeginFrame(dt);

    // 1. Scene change.
    try {
        SceneManager::ApplyPending();
    } catch (const std::exception& e) {
        Debug::LogException(e, "Scene change");
    }
    // 2. Starts.
    FrameLoop::RunStarts();
    // 3. Input snapshot.
    RunHooksGuarded(FrameHookPoint::Input, Time::unscaledDeltaTime(), "Input snapshot");
    // 4. Fixed steps (at most as many as the maximum frame time allows).
    float step = Time::fixedDeltaTime();
    // Capping the added time bounds the steps after a long frame; the excess is dropped, not
    // caught up later.
    gFixedAccumulator += std::min(Time::deltaTime(), Time::maximumDeltaTime());
    // The small tolerance lets a step run when rounding leaves the sum just short. With a step of
    // 0.02, adding 0.05 to an empty accumulator runs two steps and carries about 0.01.
    while (gFixedAccumulator + 1e-7 >= step) {
        gFixedAccumulator -= step;
        Time::BeginFixedStep();
        FrameLoop::RunFixedUpdates();
        RunHooksGuarded(FrameHookPoint::FixedStep, step, "Physics step");
        detail::ResumeFixedRoutines();
        Time::EndFixedStep();
    }
    // The tolerance can take the sum slightly below zero: 0.01999995 less 0.02 is -0.00000005.
    if (gFixedAccumulator < 0.0) gFixedAccumulator = 0.0;
    // 5. Updates.
    FrameLoop::RunUpdates();
    // 6. Async completions, routines, delayed calls.
    RunHooksGuarded(FrameHookPoint::AsyncPoll, Time::unscaledDeltaTime(), "Async completions");
    detail::ResumeFrameRoutines();
    FrameLoop::RunInvokes();
    // 7. Tweens.
    RunHooksGuarded(FrameHookPoint::Tweens, Time::deltaTime(), "Tween pass");
    // 8. Late updates.
    FrameLoop::RunLateUpdates();
    // 9. End of frame and destroys.
    detail::ResumeEndOfFrameRoutines();
    RunHooksGuarded(FrameHookPoint::EndOfFrame, Time::deltaTime(), "End of frame");
    ObjectRegistry::Get().RunQueuedDestroys(Time::timeAsDouble(), false);
    FrameLoop::Compact();
    // Cleared before the after-frame hooks, so InFrame() is already false while they run.
    gInFrame = false;
    SetFrameRunning(false);
    // What the frame changed in the stores is written once, now that it is over.
    RunHooksGuarded(FrameHookPoint::AfterFrame, Time::deltaTime(), "After frame");
}

void Engine::Reset() {
    gInFrame = false;
    SetFrameRunning(false);
    detail::ResetRoutines();
    auto& registry = ObjectRegistry::Get();
    // Destroy every root object (scene, kept and template), then every remaining object.
    for (int pass = 0; pass < 2; ++pass) {
        // Works on a copy of the list, so each entry is looked up again before use: destroying one
        // root can take others with it. The second pass catches roots created by destroy callbacks
        // in the first.
        std::vector<Object*> all = registry.Ordered();
        for (Object* o : all) {
            if (!registry.Contains(o)) continue;
            auto* go = dynamic_cast<GameObject*>(o);
            if (go && go->transform()->parent() == nullptr) Object::DestroyImmediate(go);
        }
    }
    std::vector<Object*> rest = registry.Ordered();
    for (Object* o : rest)
        if (registry.Contains(o) && !o->IsDestroyed()) Object::DestroyImmediate(o);
    registry.Clear();
    // Repeated because the destroy callbacks above may have started routines.
    detail::ResetRoutines();
    FrameLoop::Reset();
    Resources::Clear();
    SceneManager::Reset(true);
    Time::Reset();
    gFixedAccumulator = 0.0;
    RunResetHooks();
}

void Engine::SendApplicationPause(bool paused) {
    ForEachLiveScript([paused](ScriptBehaviour* b) { b->OnApplicationPause(paused); });
}

void Engine::SendApplicationFocus(bool focused) {
    ForEachLiveScript([focused](ScriptBehaviour* b) { b->OnApplicationFocus(focused); });
}

void Engine::SendApplicationQuit() {
    ForEachLiveScript([](ScriptBehaviour* b) { b->OnApplicationQuit(); });
}

}  // namespace engine
