#pragma once
// Weak handle to an engine object. It tests false once the object is destroyed; dereferencing a dead
// handle throws MissingReferenceException (never undefined behaviour).
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

namespace detail {
// While a hierarchy is being copied, handles copied into the new components are noted here so that the
// copy can point them at their counterparts once every new object exists.
struct RefFixups {
    struct Pending {
        void* ref;
        void (*fix)(void* ref, const void* context);
    };
    std::vector<Pending> pending;
};
// The fixups of the copy in progress on this thread (null when none).
RefFixups*& CurrentRefFixups();
// Looks up the copy of `source` in the current copy operation; null when it was not copied.
Object* RemapObject(const void* context, Object* source);
[[noreturn]] void ThrowMissing(const char* typeName);
}  // namespace detail

// Copying, moving and destroying a handle do not need T to be a complete type, so components may hold
// handles to types that their header only declares.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) { Assign(obj); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Assign(other.Get());
        NoteForRemap();
    }

    Ref(const Ref& other) : mObj(other.mObj), mWeak(other.mWeak) { NoteForRemap(); }
    Ref(Ref&& other) noexcept = default;
    Ref& operator=(const Ref& other) = default;
    Ref& operator=(Ref&& other) noexcept = default;
    Ref& operator=(T* obj) {
        Assign(obj);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    // The object, or null when none or destroyed.
    T* Get() const {
        if (mObj == nullptr || mWeak.expired() || mObj->IsDestroyed()) return nullptr;
        return static_cast<T*>(mObj);
    }
    explicit operator bool() const { return mObj != nullptr && !mWeak.expired() && !mObj->IsDestroyed(); }
    T* operator->() const {
        T* p = Get();
        if (!p) detail::ThrowMissing(typeid(T).name());
        return p;
    }
    T& operator*() const { return *operator->(); }
    operator T*() const { return Get(); }

    void Reset() {
        mObj = nullptr;
        mWeak.reset();
    }

    // Handles compare by target; every dead handle equals none.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Live() == b.Live(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Live() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    // An exact match for a plain pointer, so it does not tie with the built-in pointer comparison.
    friend bool operator==(const Ref& a, T* b) { return a.Get() == b; }

private:
    template <class U>
    friend class Ref;

    const Object* Live() const {
        if (mObj == nullptr || mWeak.expired() || mObj->IsDestroyed()) return nullptr;
        return mObj;
    }

    void Assign(T* obj) {
        if (obj == nullptr) {
            Reset();
            return;
        }
        mObj = static_cast<Object*>(obj);
        mWeak = mObj->weak_from_this();
    }

    void NoteForRemap() {
        if (mObj == nullptr) return;
        if (detail::RefFixups* fixups = detail::CurrentRefFixups()) fixups->pending.push_back({this, &Ref::FixThunk});
    }

    // A copy of an object has the same dynamic type as the original, so the counterpart stands in as is.
    static void FixThunk(void* ref, const void* context) {
        auto* self = static_cast<Ref*>(ref);
        if (self->mObj == nullptr) return;
        if (Object* mapped = detail::RemapObject(context, self->mObj)) {
            self->mObj = mapped;
            self->mWeak = mapped->weak_from_this();
        }
    }

    Object* mObj = nullptr;
    std::weak_ptr<Object> mWeak;
};

}  // namespace engine
