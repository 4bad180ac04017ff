#pragma once
// Keyed countdowns owned by one component. A set is ticked by CoreGame's pump once a Get or Set has
// registered it; the pump holds it weakly, so own the set with a shared_ptr (std::make_shared).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zedad {

class EasyTimer {
public:
    float factor = 1.0f;
    std::string key;
    double timerTotal = -1.0;
    double totalTime = -1.0;
    int stock = 0;
    bool pause = true;
    float timerEach = -1.0f;
    float eachTime = -1.0f;
    std::function<void(float, float)> actEachTime;
    std::function<void()> actDone;

    EasyTimer(std::string pKey, int pFactor) : factor(static_cast<float>(pFactor)), key(std::move(pKey)) {}

    const std::string& Key() const { return key; }
    float Remain() const { return static_cast<float>(timerTotal); }
    bool IsRunning() const { return !pause; }
    // Remaining whole seconds plus one as hh:mm:ss; an idle timer shows 00:00:00.
    std::string Text() const;
    double TotalTime() const { return totalTime; }
    void SetTotalTime(double value) { totalTime = value; }
    int Stock() const { return stock; }
    void SetStock(int value) { stock = value; }

    void Set(double time, std::function<void()> pActDone, std::function<void(float, float)> pActEachTime,
             float pEachTime);
    void SetDone(std::function<void()> pActDone) { actDone = std::move(pActDone); }
    void SetEachTime(std::function<void(float, float)> pActEachTime, float pEachTime) {
        actEachTime = std::move(pActEachTime);
        eachTime = pEachTime;
    }
    void AddStock(int n, bool resume);
    void Stop();
    void Pause() { pause = true; }
    void Resume() { pause = false; }
    // One tick: the engine's frame time when `b`, else the framework's scaled frame time.
    void Update(bool b);
    void Cumback(int64_t last);
    // Catch-up by `s` seconds (time away).
    void Pass(int64_t s);
};

class ManagerTimer : public std::enable_shared_from_this<ManagerTimer> {
public:
    using TimerPtr = std::shared_ptr<EasyTimer>;

    explicit ManagerTimer(bool b);
    ManagerTimer(const ManagerTimer&) = delete;
    ManagerTimer& operator=(const ManagerTimer&) = delete;
    ~ManagerTimer();

    // Registers the set with the pump and returns the last timer with that key (made when missing).
    TimerPtr Get(const std::string& key);
    TimerPtr Set(const std::string& key, float time, std::function<void()> actDone,
                 std::function<void(float, float)> actEachTime = nullptr, float eachTime = -1.0f);
    // The empty key addresses every timer; another key the last timer with it.
    void RemoveTimer(const std::string& key);
    void Stop(const std::string& key);
    void Pause(const std::string& key);
    void Resume(const std::string& key);
    void AddStock(const std::string& key, int n);
    // The pump's tick: every timer from the last to the first.
    void Update();
    void Pass(int64_t last);

    bool standAlone() const { return mStandAlone; }
    const std::vector<TimerPtr>& listTimer() const { return mListTimer; }

private:
    template <class F>
    void ForKey(const std::string& key, F&& f);
    void RemoveAt(std::ptrdiff_t index);

    std::vector<TimerPtr> mListTimer;
    bool mStandAlone;
    // Positions of the walks in progress (removals during a walk shift them).
    std::vector<std::ptrdiff_t*> mWalks;
};

}  // namespace Zedad
