/*
 * Stores a callable's bytes in the object and remembers its type through a pointer to a static
 * table of functions. Construction places the callable in mStorage and then sets mOps; calls,
 * copies, moves and destruction all go through that table. The rule that holds it together is that
 * mOps is non-null exactly when a live callable sits in mStorage, so each operation tests mOps
 * first and sets or clears it in step with the storage.
 */
#pragma once
// A callable kept in place: like std::function, but the callable is stored inside the object and never
// on the heap, so making, copying and calling one allocates nothing. A callable larger than `Capacity`
// bytes does not compile (capture less, or give a larger capacity). An empty one (default, nullptr, a
// null function pointer or an empty std::function) tests false; calling it throws std::bad_function_call.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

// Only the function-signature form below is defined, so any other Signature fails to compile.
template <class Signature, std::size_t Capacity = 48>
class InlineFunction;

template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}

    // Takes part in overload resolution only for callables that fit the signature. InlineFunction
    // itself is excluded so that copying a non-const object picks the copy constructor and does
    // not wrap one inside another.
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction(F&& f) {
        static_assert(sizeof(D) <= Capacity, "the callable does not fit in place: capture less or give a larger capacity");
        static_assert(alignof(D) <= alignof(std::max_align_t), "over-aligned callables are not kept in place");
        // Moves here are noexcept, so a callable whose move threw would end the program.
        static_assert(std::is_copy_constructible_v<D> && std::is_nothrow_move_constructible_v<D>,
                      "a callable kept in place must be copyable and move without throwing");
        // Types that convert to bool are tested first, so a null pointer or empty std::function
        // leaves this object empty. A lambda without captures also converts, through a function
        // pointer, and tests true.
        if constexpr (std::is_constructible_v<bool, const D&>) {
            if (!static_cast<bool>(f)) return;
        }
        ::new (static_cast<void*>(mStorage)) D(std::forward<F>(f));
        mOps = &kOpsOf<D>;
    }

    InlineFunction(const InlineFunction& other) {
        if (other.mOps != nullptr) {
            other.mOps->copy(mStorage, other.mStorage);
            mOps = other.mOps;
        }
    }
    InlineFunction(InlineFunction&& other) noexcept {
        if (other.mOps != nullptr) {
            other.mOps->move(mStorage, other.mStorage);
            mOps = other.mOps;
            // Moving leaves a moved-from callable in the source, which still has to be destroyed;
            // Reset does that and makes the source empty.
            other.Reset();
        }
    }
    InlineFunction& operator=(const InlineFunction& other) {
        if (this != &other) {
            // The copy is made aside first. If it throws, this object still holds its old
            // callable; the move that follows cannot throw.
            InlineFunction copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        // Without this test, self-assignment would destroy the callable in Reset before moving
        // from it.
        if (this != &other) {
            Reset();
            if (other.mOps != nullptr) {
                other.mOps->move(mStorage, other.mStorage);
                mOps = other.mOps;
                other.Reset();
            }
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    ~InlineFunction() { Reset(); }

    explicit operator bool() const noexcept { return mOps != nullptr; }

    R operator()(Args... args) const {
        if (mOps == nullptr) throw std::bad_function_call();
        // The callable is invoked as a non-const lvalue, so a mutable lambda works and keeps its
        // changes for the next call, even though this operator is const.
        return mOps->invoke(const_cast<unsigned char*>(mStorage), std::forward<Args>(args)...);
    }

private:
    struct Ops {
        // Args&& avoids a further copy at this step: an int parameter arrives as int&&, while an
        // int& parameter collapses to int& and still refers to the caller's variable.
        R (*invoke)(void* callable, Args&&... args);
        void (*copy)(void* to, const void* from);
        void (*move)(void* to, void* from) noexcept;  // leaves `from` to be destroyed
        void (*destroy)(void* callable) noexcept;
    };
    // One table exists per callable type D, and its entries cast the raw storage back to D. They
    // are valid only for storage in which a D was built.
    template <class D>
    static constexpr Ops kOpsOf = {
        [](void* c, Args&&... args) -> R {
            // For a void signature the result is dropped, so a callable that returns a value is
            // accepted too.
            if constexpr (std::is_void_v<R>)
                std::invoke(*static_cast<D*>(c), std::forward<Args>(args)...);
            else
                return std::invoke(*static_cast<D*>(c), std::forward<Args>(args)...);
        },
        [](void* to, const void* from) { ::new (to) D(*static_cast<const D*>(from)); },
        [](void* to, void* from) noexcept { ::new (to) D(std::move(*static_cast<D*>(from))); },
        [](void* c) noexcept { static_cast<D*>(c)->~D(); },
    };

    void Reset() noexcept {
        if (mOps != nullptr) {
            mOps->destroy(mStorage);
            mOps = nullptr;
        }
    }

    const Ops* mOps = nullptr;
    // Left uninitialised while mOps is null; aligned for any callable that passes the alignment
    // check in the constructor.
    alignas(std::max_align_t) unsigned char mStorage[Capacity];
};

}  // namespace engine
