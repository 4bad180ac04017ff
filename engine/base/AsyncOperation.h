#pragma once
// Something that finishes over frames (scene load, web request, content load). Routines can wait for one;
// its completion callbacks run on the main thread during a frame.
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    bool IsDone() const { return mDone; }
    virtual float Progress() const { return mDone ? 1.0f : mProgress; }
    // Runs once when the operation completes (at once when it already has).
    void OnCompleted(std::function<void(AsyncOperation&)> callback) {
        if (mDone) {
            callback(*this);
            return;
        }
        mCompleted.push_back(std::move(callback));
    }

protected:
    void SetProgress(float p) { mProgress = p; }
    // Called by the owner on the main thread when the work is done.
    void MarkDone() {
        if (mDone) return;
        mDone = true;
        mProgress = 1.0f;
        auto callbacks = std::move(mCompleted);
        mCompleted.clear();
        for (auto& cb : callbacks) cb(*this);
    }

private:
    bool mDone = false;
    float mProgress = 0.0f;
    std::vector<std::function<void(AsyncOperation&)>> mCompleted;
};

}  // namespace engine
