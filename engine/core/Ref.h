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

    Ref(const Ref& other) : mRaw(other.mRaw), mWeak(other.mWeak) { NoteForRemap(); }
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
        if (mRaw == nullptr || mWeak.expired()) return nullptr;
        if (static_cast<const Object*>(mRaw)->IsDestroyed()) return nullptr;
        return mRaw;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* p = Get();
        if (!p) detail::ThrowMissing(typeid(T).name());
        return p;
    }
    T& operator*() const { return *operator->(); }
    operator T*() const { return Get(); }

    void Reset() {
        mRaw = nullptr;
        mWeak.reset();
    }

    // Handles compare by target; every dead handle equals none.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    template <class U>
    friend class Ref;

    void Assign(T* obj) {
        if (obj == nullptr) {
            Reset();
            return;
        }
        mRaw = obj;
        mWeak = static_cast<Object*>(obj)->weak_from_this();
    }

    void NoteForRemap() {
        if (mRaw == nullptr) return;
        if (detail::RefFixups* fixups = detail::CurrentRefFixups()) fixups->pending.push_back({this, &Ref::FixThunk});
    }

    static void FixThunk(void* ref, const void* context) {
        auto* self = static_cast<Ref*>(ref);
        if (self->mRaw == nullptr) return;
        Object* mapped = detail::RemapObject(context, static_cast<Object*>(self->mRaw));
        if (mapped != nullptr) {
            if (T* typed = dynamic_cast<T*>(mapped)) self->Assign(typed);
        }
    }

    T* mRaw = nullptr;
    std::weak_ptr<Object> mWeak;
};

}  // namespace engine
