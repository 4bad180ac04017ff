#pragma once
// A flag shared with routines and callbacks that may outlive their owner, or be cut short by it: it reads
// false once the owner is destroyed or has renewed it, so they can stop before touching the owner again.
// A copy of the owner gets a token of its own.
#include <functional>
#include <memory>

namespace Utilities::Common {

class LifeToken {
public:
    LifeToken() : mLive(std::make_shared<bool>(true)) {}
    LifeToken(const LifeToken&) : LifeToken() {}
    LifeToken& operator=(const LifeToken&) { return *this; }
    ~LifeToken() { *mLive = false; }

    // What a routine keeps: true while the owner lives and has not renewed the token since.
    std::shared_ptr<const bool> Watch() const { return mLive; }
    // Ends every watch handed out so far; later watches follow the new token.
    void Renew() {
        *mLive = false;
        mLive = std::make_shared<bool>(true);
    }

private:
    std::shared_ptr<bool> mLive;
};

// How a routine's break check ended: go on, broken (after `onBreak`), or the run was ended meanwhile.
enum class BreakCheck { GoOn, Broken, Ended };

// Calls the owner's `breakCondition` and, when it holds, its `onBreak`, each from a copy (a callback may
// free the owner), and reads `run` after each call before the owner is touched again.
template <class Owner>
BreakCheck CheckBreak(Owner* self, const std::shared_ptr<const bool>& run) {
    std::function<bool()> condition = self->breakCondition;
    if (!condition) return BreakCheck::GoOn;
    const bool broken = condition();
    if (!*run) return BreakCheck::Ended;
    if (!broken) return BreakCheck::GoOn;
    if (std::function<void()> onBreak = self->onBreak) {
        onBreak();
        if (!*run) return BreakCheck::Ended;
    }
    return BreakCheck::Broken;
}

}  // namespace Utilities::Common
