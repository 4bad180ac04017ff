#pragma once
// Shared by the shortcut files: a value tween on one engine object, tied to it, and the stand-in handed
// out for a missing object.
#include <cmath>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenInternal.h"

namespace engine::tween_detail {

inline TweenPtr Missing(const char* what, float duration) {
    Debug::LogError(std::string(what) + ": the object is missing; the tween does nothing");
    return Tweens::Delay(std::isfinite(duration) && duration > 0.0f ? duration : 0.0f);
}

// The setter of a value tween on an engine object. It writes through its own handle to the object, so a
// tween untied from the object (SetTarget) still never writes to it once destroyed.
template <class O, class V, class Write>
struct ObjectWriter {
    Ref<O> object;
    Write write;
    void operator()(const V& v) const {
        if (O* o = object.Get()) write(*o, v);
    }
    explicit operator bool() const { return true; }
};

// A value tween reading and writing `V` on object `O` through `read` and `write`, tied to the object.
template <class V, class O, class Read, class Write>
std::shared_ptr<ValueTween<V, ObjectWriter<O, V, Write>>> Make(O* obj, Read read, Write write, const V& end,
                                                               float duration, bool snapping = false) {
    Ref<O> ref(obj);
    auto tween = MakePooled<ValueTween<V, ObjectWriter<O, V, Write>>>(
        [ref, read]() -> V {
            const O* o = ref.Get();
            return o ? read(*o) : V{};
        },
        ObjectWriter<O, V, Write>{ref, write}, end, duration);
    tween->SetSnapping(snapping);
    tween->SetTarget(obj);
    Tweens::Register(tween);
    return tween;
}

}  // namespace engine::tween_detail
