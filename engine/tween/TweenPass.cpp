// The tween pass: every running tween, once per frame, in creation order.
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/base/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenInternal.h"

namespace engine {

using tween_detail::LoopsReached;
using tween_detail::TimeTolerance;

double Tween::LoopEnd(double elapsed) const {
    constexpr double kNever = -std::numeric_limits<double>::infinity();
    const double d = mDuration;
    const double n = static_cast<double>(mCompletedLoops);
    if (!(d > 0.0) || (mLoops >= 0 && mCompletedLoops >= mLoops) || LoopsReached(elapsed, d) != n) return kNever;
    // The rounding in LoopsReached only moves its answer by a few representable times around the
    // estimate; it never decreases as the time grows, so the end is the time that passes n while the one
    // just below does not.
    const double next = n + 1.0;
    const auto ends = [&](double e) { return LoopsReached(e, d) >= next; };
    constexpr double kUp = std::numeric_limits<double>::infinity();
    double e = next * d - TimeTolerance(d);
    for (int i = 0; i < 8 && !ends(e); ++i) e = std::nextafter(e, kUp);
    for (int i = 0; i < 8 && ends(std::nextafter(e, -kUp)); ++i) e = std::nextafter(e, -kUp);
    return ends(e) && !ends(std::nextafter(e, -kUp)) ? e : kNever;
}

inline bool Tween::StepInsideLoop(double dt, uint32_t flags) {
    const double elapsed = mElapsed + dt;
    if (!(elapsed < mLoopEnd)) {
        if (!std::isnan(mLoopEnd)) return false;  // the frame ends the loop
        mLoopEnd = LoopEnd(elapsed);              // first time in this loop
        if (!(elapsed < mLoopEnd)) return false;
    }
    // Exactly what GotoElapsed works out for a time inside loop n.
    mElapsed = elapsed;
    const double d = mDuration;
    const double position = std::clamp(elapsed - static_cast<double>(mCompletedLoops) * d, 0.0, d);
    mLoopPosition = position;
    if ((flags & (kWriteEased | kIncremental)) == kWriteEased) {
        WriteEased(EasedWithin(LoopFraction(position, d, IsBackwardLoop(mCompletedLoops))));
    } else {
        Render(position, mCompletedLoops);
    }
    return true;
}

void Tweens::Update(float scaledDt, float unscaledDt) {
    auto& m = TweenManager::Get();
    if (m.updating) return;  // a callback asked for a pass inside the pass
    m.updating = true;
    struct Done {
        TweenManager& m;
        ~Done() { m.updating = false; }
    } done{m};

    auto usable = [](float dt) { return dt >= 0.0f && !std::isinf(dt) ? static_cast<double>(dt) : 0.0; };
    const double scaled = usable(scaledDt), unscaled = usable(unscaledDt);
    // Tweens added while the pass runs sit beyond `end`: they first update in the next pass. The list
    // only grows during the pass (a Clear parks it in `dropped`), so each tween stays alive while it runs;
    // after a callback added tweens or cleared the list it is looked at again.
    size_t end = m.active.size();
    const TweenPtr* items = m.active.data();
    uint64_t seen = m.changes;
    for (size_t i = 0; i < end; ++i) {
        if (m.changes != seen) {
            seen = m.changes;
            items = m.active.data();
            end = std::min(end, m.active.size());
            if (i >= end) break;
        }
        Tween* t = items[i].get();  // never null: Register takes none
        // Most updates are of a started tween past its delay, without update or step callbacks, in a frame
        // that stays inside its current loop: one test of the flags finds them, StepInsideLoop plays them.
        // A tween whose target is gone is killed, paused or not: no value is written and no completion runs.
        const uint32_t flags = t->mFlags;
        constexpr uint32_t kPlain = Tween::kStarted | Tween::kDelayDone;
        constexpr uint32_t kSkip = Tween::kKilled | Tween::kNested | Tween::kPaused | Tween::kComplete;
        bool plain = (flags & (kSkip | kPlain | Tween::kStepCallbacks)) == kPlain;
        if (!plain) {
            if (flags & (Tween::kKilled | Tween::kNested)) continue;
            if (t->LostTarget(flags)) {
                t->KillNow();
                continue;
            }
            if (flags & (Tween::kPaused | Tween::kComplete)) continue;
            plain = (flags & (kPlain | Tween::kStepCallbacks)) == kPlain;
        } else if (t->LostTarget(flags)) {
            t->KillNow();
            continue;
        }
        const double dt = (flags & Tween::kUnscaled) ? unscaled : scaled;
        try {
            if (!plain || !t->StepInsideLoop(dt, flags)) t->Advance(dt);
        } catch (const std::exception& e) {
            Debug::LogException(e, "Tween update");
            t->KillNow();
            continue;
        }
        constexpr uint32_t kEnded = Tween::kComplete | Tween::kAutoKill;
        if ((t->mFlags & kEnded) == kEnded) t->KillNow();
    }
    if (m.sweep) {
        m.sweep = false;
        std::erase_if(m.active, [](const TweenPtr& t) { return !t || t->Has(Tween::kKilled | Tween::kNested); });
    }
    m.dropped.clear();
}

void Tweens::Clear() {
    auto& m = TweenManager::Get();
    if (m.updating) {
        m.dropped.insert(m.dropped.end(), std::make_move_iterator(m.active.begin()), std::make_move_iterator(m.active.end()));
    }
    m.active.clear();
    ++m.changes;
}

}  // namespace engine
