#pragma once
// Comparable callbacks. Two delegates are equal when they are the same delegate object (copies share
// it), when both are bound to the same receiver and member function, or when both call the same free
// function, so code can add and remove callbacks by identity. A delegate bound to a receiver keeps the receiver's memory alive (a destroyed
// component's handler may still run; it must only touch its own fields or check its handles).
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class Sig>
class Delegate;

template <class R, class... A>
class Delegate<R(A...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                                std::is_invocable_r_v<R, F&, A...>>>
    Delegate(F f) : mImpl(std::make_shared<Impl>()) {
        if constexpr (std::is_pointer_v<F> && std::is_function_v<std::remove_pointer_t<F>>) {
            mImpl->SetMethodKey(f);
            mImpl->freeFunction = true;
        }
        mImpl->fn = std::move(f);
    }

    // Bound to a receiver kept alive by shared ownership.
    template <class T, class M>
    static Delegate Bind(std::shared_ptr<T> receiver, M T::*method) {
        Delegate d;
        d.mImpl = std::make_shared<Impl>();
        T* raw = receiver.get();
        d.mImpl->keepAlive = receiver;
        d.mImpl->receiver = raw;
        d.mImpl->SetMethodKey(method);
        d.mImpl->fn = [raw, method](A... args) -> R { return (raw->*method)(std::forward<A>(args)...); };
        return d;
    }
    // Bound to an engine object (anything with shared_from_this); keeps its memory alive.
    template <class T, class M>
    static Delegate Bind(T* receiver, M T::*method) {
        std::shared_ptr<T> strong;
        if constexpr (requires { receiver->weak_from_this(); }) {
            if (auto base = receiver->weak_from_this().lock()) strong = std::shared_ptr<T>(base, receiver);
        }
        Delegate d;
        d.mImpl = std::make_shared<Impl>();
        d.mImpl->keepAlive = strong;
        d.mImpl->receiver = receiver;
        d.mImpl->SetMethodKey(method);
        d.mImpl->fn = [receiver, method](A... args) -> R {
            return (receiver->*method)(std::forward<A>(args)...);
        };
        return d;
    }

    explicit operator bool() const { return mImpl && static_cast<bool>(mImpl->fn); }
    R operator()(A... args) const {
        if (!mImpl || !mImpl->fn) throw std::bad_function_call();
        return mImpl->fn(std::forward<A>(args)...);
    }
    R Invoke(A... args) const { return (*this)(std::forward<A>(args)...); }
    // The callable itself, for a caller that calls a set delegate many times and keeps it alive meanwhile
    // without holding a copy.
    const std::function<R(A...)>& function() const { return mImpl->fn; }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        if (a.mImpl == b.mImpl) return true;
        if (!a.mImpl || !b.mImpl) return false;
        if (!a.mImpl->hasKey || !b.mImpl->hasKey || a.mImpl->freeFunction != b.mImpl->freeFunction) return false;
        return a.mImpl->receiver == b.mImpl->receiver && a.mImpl->methodKeySize == b.mImpl->methodKeySize &&
               std::memcmp(a.mImpl->methodKey, b.mImpl->methodKey, a.mImpl->methodKeySize) == 0;
    }
    friend bool operator==(const Delegate& a, std::nullptr_t) { return !a; }

private:
    struct Impl {
        std::function<R(A...)> fn;
        std::shared_ptr<void> keepAlive;
        const void* receiver = nullptr;
        unsigned char methodKey[32] = {};
        size_t methodKeySize = 0;
        bool hasKey = false;
        // The key is a free function's address rather than a member function's.
        bool freeFunction = false;

        template <class M>
        void SetMethodKey(M method) {
            static_assert(sizeof(M) <= sizeof(methodKey), "member pointer too large");
            std::memcpy(methodKey, &method, sizeof(M));
            methodKeySize = sizeof(M);
            hasKey = true;
        }
    };
    std::shared_ptr<Impl> mImpl;
};

// Multicast event: callbacks run in the order they were added; removing takes out the last equal one.
template <class... A>
class Event {
public:
    using Handler = Delegate<void(A...)>;

    void Add(Handler h) {
        if (h) mHandlers.push_back(std::move(h));
    }
    void Remove(const Handler& h) {
        for (size_t i = mHandlers.size(); i-- > 0;) {
            if (mHandlers[i] == h) {
                mHandlers.erase(mHandlers.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    Event& operator+=(Handler h) {
        Add(std::move(h));
        return *this;
    }
    Event& operator-=(const Handler& h) {
        Remove(h);
        return *this;
    }
    // Runs a snapshot of the handlers, so handlers may add or remove others while it runs.
    void Invoke(A... args) const {
        auto snapshot = mHandlers;
        for (auto& h : snapshot) h(args...);
    }
    void operator()(A... args) const { Invoke(args...); }
    void Clear() { mHandlers.clear(); }
    size_t Count() const { return mHandlers.size(); }
    bool Empty() const { return mHandlers.empty(); }

private:
    std::vector<Handler> mHandlers;
};

}  // namespace engine
