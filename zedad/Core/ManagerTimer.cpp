/*
 * Counts keyed timers down and runs their callbacks, tick by tick in Update or in bulk in Pass for
 * time spent away. An EasyTimer has a stock of cycles: each finished cycle takes one, and the
 * timer pauses when none is left. ManagerTimer owns the list, registers itself with ManagerGame in
 * Get and walks the list from last to first. Callbacks may add or remove timers during a walk,
 * because RemoveAt corrects the positions recorded in mWalks.
 */
#include "zedad/Core/ManagerTimer.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "zedad/Core/Ez.h"
#include "zedad/Core/ManagerGame.h"

namespace Zedad {

// ---- EasyTimer ----

std::string EasyTimer::Text() const {
    // With 4.2 seconds left this passes 5, and the idle value -1 becomes 0.
    return Ez::ConvertTime(static_cast<int64_t>(std::trunc(timerTotal)) + 1, true, false);
}

void EasyTimer::Set(double time, std::function<void()> pActDone, std::function<void(float, float)> pActEachTime,
                    float pEachTime) {
    timerTotal = time;
    totalTime = time;
    actDone = std::move(pActDone);
    actEachTime = std::move(pActEachTime);
    timerEach = 0.0f;
    stock = 1;
    // With a callback, an interval of -1 becomes 0, which fires on each tick that advances time.
    eachTime = (pEachTime == -1.0f && actEachTime) ? 0.0f : pEachTime;
    pause = false;
}

void EasyTimer::AddStock(int n, bool resume) {
    stock += n;
    // A countdown under way keeps its remainder; only one at zero or below starts a full cycle.
    if (timerTotal <= 0.0) timerTotal = totalTime;
    pause = !resume;
}

void EasyTimer::Stop() {
    stock = 0;
    timerTotal = -1.0;
    pause = true;
}

void EasyTimer::Update(bool b) {
    if (pause) return;
    const float dt = b ? engine::Time::deltaTime() : Ez::TimeMod();
    if (actEachTime && eachTime >= 0.0f) {
        timerEach += dt * factor;
        if (timerEach > eachTime) {
            // The excess is not carried over: with an interval of 0.5 and ticks of 0.2 the
            // callback comes at 0.6, then counts from 0 again.
            timerEach = 0.0f;
            // A copy: the callback may replace itself.
            auto each = actEachTime;
            each(static_cast<float>(timerTotal), static_cast<float>(totalTime));
        }
    }
    if (timerTotal > 0.0) {
        timerTotal -= static_cast<double>(dt) * factor;
        // Zero is a state of its own: this tick only clamps, and the next one ends the cycle. With
        // 0.03 left and ticks of 0.02, the second tick reaches 0 and the third calls actDone.
        if (timerTotal < 0.0) timerTotal = 0.0;
        return;
    }
    if (timerTotal < 0.0) {
        pause = true;
        return;
    }
    timerTotal = -1.0;
    stock -= 1;
    if (stock < 1)
        pause = true;
    else
        timerTotal = totalTime;
    // Called last, once stock, time and pause are settled, so a Set or AddStock made by the
    // callback is not overwritten.
    if (actDone) {
        auto done = actDone;
        done();
    }
}

void EasyTimer::Cumback(int64_t last) {
    if (stock != 0) Pass(last);
}

void EasyTimer::Pass(int64_t s) {
    // Counted in real seconds: a cycle shorter than a second uses up its own length, not nothing, so a
    // catch-up costs exactly the cycles that fit into the time away.
    double left = static_cast<double>(s);
    // Example: cycles of 10, 4 left, stock 3, 16 seconds away. The first cycle leaves 12, the
    // second 2, and the third is cut to 8, with two calls of actDone.
    while (left > 0.0) {
        if (stock <= 0) {
            pause = true;
            return;
        }
        if (timerTotal > left) {
            timerTotal -= left;
            return;
        }
        // A cycle of zero length takes nothing off; the falling stock is then what ends the loop.
        left -= timerTotal > 0.0 ? timerTotal : 0.0;
        stock -= 1;
        timerTotal = totalTime;
        if (actDone) {
            auto done = actDone;
            done();
        }
    }
    // The time away ended exactly with the last cycle: nothing is left to run.
    if (stock <= 0) pause = true;
}

// ---- ManagerTimer ----

namespace {
// Lists a walk's position for the length of a scope. Nested walks end in reverse order, so
// pop_back removes the guard's own entry, also when a callback throws.
struct WalkGuard {
    std::vector<std::ptrdiff_t*>& walks;
    WalkGuard(std::vector<std::ptrdiff_t*>& w, std::ptrdiff_t* c) : walks(w) { walks.push_back(c); }
    ~WalkGuard() { walks.pop_back(); }
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;
};
}  // namespace

ManagerTimer::ManagerTimer(bool b) : mStandAlone(b) { mListTimer.reserve(2); }

ManagerTimer::~ManagerTimer() { ManagerGame::RemoveTimer(this); }

ManagerTimer::TimerPtr ManagerTimer::Get(const std::string& key) {
    // Without a shared_ptr owner the error is logged, but the timer is still found or made and
    // returned.
    if (auto self = weak_from_this().lock()) {
        ManagerGame::AddTimer(self);
    } else {
        engine::Debug::LogError("ManagerTimer \"" + key +
                                "\": the set is not owned by a shared_ptr and cannot be ticked by the pump");
    }
    for (size_t i = mListTimer.size(); i-- > 0;)
        if (mListTimer[i]->key == key) return mListTimer[i];
    mListTimer.push_back(std::make_shared<EasyTimer>(key, 1));
    return mListTimer.back();
}

ManagerTimer::TimerPtr ManagerTimer::Set(const std::string& key, float time, std::function<void()> actDone,
                                         std::function<void(float, float)> actEachTime, float eachTime) {
    TimerPtr timer = Get(key);
    timer->Set(time, std::move(actDone), std::move(actEachTime), eachTime);
    return timer;
}

void ManagerTimer::RemoveAt(std::ptrdiff_t index) {
    mListTimer.erase(mListTimer.begin() + index);
    // A walk at 3 moves to 2 when entry 1 is removed, so its next step still reaches the former
    // entry 2. Removing the current entry or a later one needs no shift.
    for (std::ptrdiff_t* c : mWalks)
        if (index < *c) --*c;
}

template <class F>
void ManagerTimer::ForKey(const std::string& key, F&& f) {
    if (key.empty()) {
        for (size_t i = 0; i < mListTimer.size(); ++i) {
            TimerPtr t = mListTimer[i];
            f(*t);
        }
        return;
    }
    for (size_t i = mListTimer.size(); i-- > 0;) {
        if (mListTimer[i]->key != key) continue;
        TimerPtr t = mListTimer[i];
        f(*t);
        return;
    }
}

void ManagerTimer::RemoveTimer(const std::string& key) {
    if (key.empty()) {
        // Removed one by one rather than cleared, so that walks in progress are shifted: one at
        // position 2 of three ends at 0 and stops on its next step.
        for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(mListTimer.size()) - 1; i >= 0; --i) RemoveAt(i);
        return;
    }
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(mListTimer.size()) - 1; i >= 0; --i) {
        if (mListTimer[static_cast<size_t>(i)]->key == key) {
            RemoveAt(i);
            return;
        }
    }
}

void ManagerTimer::Stop(const std::string& key) {
    ForKey(key, [](EasyTimer& t) { t.Stop(); });
}

void ManagerTimer::Pause(const std::string& key) {
    ForKey(key, [](EasyTimer& t) {
        engine::Debug::Log("pauseeeeeee");
        t.Pause();
    });
}

void ManagerTimer::Resume(const std::string& key) {
    ForKey(key, [](EasyTimer& t) {
        engine::Debug::Log("REsumeeeee");
        t.Resume();
    });
}

void ManagerTimer::AddStock(const std::string& key, int n) {
    for (size_t i = mListTimer.size(); i-- > 0;) {
        if (mListTimer[i]->key == key) {
            mListTimer[i]->AddStock(n, true);
            return;
        }
    }
}

void ManagerTimer::Update() {
    // Held so a callback that drops the last owner of this set cannot free it mid-walk.
    auto keep = weak_from_this().lock();
    std::ptrdiff_t i = static_cast<std::ptrdiff_t>(mListTimer.size()) - 1;
    // Declared after `keep`, so it is destroyed first, while mWalks still exists.
    WalkGuard walk(mWalks, &i);
    for (; i >= 0; --i) {
        if (i >= static_cast<std::ptrdiff_t>(mListTimer.size())) continue;
        // The copy keeps the timer alive if its own callback removes it from the list.
        TimerPtr t = mListTimer[static_cast<size_t>(i)];
        t->Update(mStandAlone);
    }
}

void ManagerTimer::Pass(int64_t last) {
    auto keep = weak_from_this().lock();
    std::ptrdiff_t i = static_cast<std::ptrdiff_t>(mListTimer.size()) - 1;
    WalkGuard walk(mWalks, &i);
    for (; i >= 0; --i) {
        if (i >= static_cast<std::ptrdiff_t>(mListTimer.size())) continue;
        TimerPtr t = mListTimer[static_cast<size_t>(i)];
        t->Cumback(last);
    }
}

}  // namespace Zedad
