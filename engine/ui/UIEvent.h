#pragma once
// UI callbacks (click, value changed, end edit). Listeners run in the order added; one that throws is
// logged and the rest still run. Listeners travel with copies of the component, except transient ones
// that a component adds for its own wiring while enabled.
#include <exception>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Delegate.h"

namespace engine {

template <class... A>
class UIEvent {
public:
    using Listener = Delegate<void(A...)>;

    UIEvent() = default;
    UIEvent(const UIEvent& other) : mListeners(other.mListeners) {}
    UIEvent& operator=(const UIEvent& other) {
        mListeners = other.mListeners;
        mTransient.clear();
        return *this;
    }

    void AddListener(Listener l) {
        if (l) mListeners.push_back(std::move(l));
    }
    // Removes the last equal listener (same delegate, or bound to the same receiver and method).
    void RemoveListener(const Listener& l) {
        if (RemoveFrom(mListeners, l)) return;
        RemoveFrom(mTransient, l);
    }
    void RemoveAllListeners() {
        mListeners.clear();
        mTransient.clear();
    }
    void AddTransientListener(Listener l) {
        if (l) mTransient.push_back(std::move(l));
    }
    int listenerCount() const { return static_cast<int>(mListeners.size() + mTransient.size()); }

    void Invoke(A... args) const {
        auto snapshot = mListeners;
        snapshot.insert(snapshot.end(), mTransient.begin(), mTransient.end());
        for (auto& l : snapshot) {
            try {
                l(args...);
            } catch (const std::exception& e) {
                Debug::LogException(e, "UI event listener");
            }
        }
    }

private:
    static bool RemoveFrom(std::vector<Listener>& list, const Listener& l) {
        for (size_t i = list.size(); i-- > 0;) {
            if (list[i] == l) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }
    std::vector<Listener> mListeners;
    std::vector<Listener> mTransient;
};

}  // namespace engine
