#pragma once
// Tweens: values animated over time by the tween pass of the frame loop.
//
// Ordering: every running tween is updated once per frame, in creation order, in the frame loop's tween
// pass. A tween made during the pass first updates in the next frame's pass. The first update adds the
// whole frame time; the update that reaches the end applies exactly the end value and then runs the
// completion callback. Elapsed time is accumulated in double precision and compared against the end with a
// tiny tolerance, so tweens of equal length started in one frame end in the same pass, in start order,
// also when the frame time is not exactly representable (1 s at 0.02 s frames ends in the 50th pass).
//
// Tweens run on scaled time unless SetUpdate(true) is asked for. A tween tied to a target object (the
// shortcuts tie theirs to the animated component) is killed, without completing, in the first pass after
// the target is destroyed; it never touches the destroyed object.
//
// Tweens are held by shared pointers; the options are fluent: Tweens::To(get, set, 1, 0.5f)
//     ->SetEase(Ease::Linear)->SetDelay(0.1f)->OnComplete(done);
// Tween records and their callbacks come from the engine's block pool, and callbacks, getters and the
// shortcuts' setters keep their callables in place, so starting a shortcut allocates nothing once the
// pool has blocks of its size. A callback captures at most kTweenCallbackCapacity bytes and must move
// without throwing (capture a const reference parameter as a copy: `[s = std::string(s)]`).
// The shortcuts (TransformTweens.h, UiTweens.h, MaterialTweens.h) target the component or asset they
// animate, so Tweens::Kill(transform) or Tweens::Kill(scrollRect) finds them. Main thread only.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/base/InlineFunction.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/tween/Ease.h"

namespace engine {

class Tween;
class Sequence;
using TweenPtr = std::shared_ptr<Tween>;
using SequencePtr = std::shared_ptr<Sequence>;
inline constexpr std::size_t kTweenCallbackCapacity = 96;
using TweenCallback = InlineFunction<void(), kTweenCallbackCapacity>;

enum class LoopType {
    Restart,      // each loop starts again from the start value
    Yoyo,         // every other loop plays backwards
    Incremental,  // each loop continues from where the previous one ended
};

// An id is none, a number or a text.
using TweenId = std::variant<std::monostate, int, std::string>;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- options ----
    TweenPtr SetEase(Ease ease);
    TweenPtr SetEase(Ease ease, float overshootOrAmplitude);
    TweenPtr SetEase(Ease ease, float amplitude, float period);
    // Progress follows the curve: normalised time is mapped onto the curve's key span (0 to its last key).
    TweenPtr SetEase(const AnimationCurve& curve);
    // Seconds before the tween starts; the rest of the frame that ends the delay goes into the tween.
    TweenPtr SetDelay(float seconds);
    // -1 (or any negative) loops forever; 0 counts as 1.
    TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value is an offset from the start value (taken when the tween starts).
    TweenPtr SetRelative(bool relative = true);
    TweenPtr SetId(int id);
    TweenPtr SetId(std::string id);
    // Ties the tween to an object: killed (without completing) once the object is destroyed, and found
    // by Tweens::Kill(target) and the other target queries. Null unties it.
    TweenPtr SetTarget(Object* target);
    // Auto-killed tweens (the default) are removed when they complete; others stay until killed and
    // can be restarted.
    TweenPtr SetAutoKill(bool autoKill = true);
    // Unscaled frame time when true; scaled (the default) otherwise.
    TweenPtr SetUpdate(bool unscaledTime);

    // ---- callbacks ----
    // First start (after the delay), before the first value is applied.
    TweenPtr OnStart(TweenCallback callback);
    // After every update that applied a value.
    TweenPtr OnUpdate(TweenCallback callback);
    // After each completed loop (the last one included).
    TweenPtr OnStepComplete(TweenCallback callback);
    TweenPtr OnComplete(TweenCallback callback);
    // When the tween is killed, whatever the reason (completion with auto-kill included).
    TweenPtr OnKill(TweenCallback callback);

    // ---- control (tweens nested in a sequence are controlled through their sequence) ----
    void Pause();
    void Play();
    void TogglePause();
    // Back to the start (the start values are applied again) and playing; with `includeDelay` the delay
    // runs again. Nothing for a killed tween.
    void Restart(bool includeDelay = true);
    // Jumps to the end: applies the end value and runs the completion callbacks. Nothing for a tween that
    // loops forever.
    void Complete();
    // Removes the tween; with `complete` it first jumps to its end.
    void Kill(bool complete = false);

    // ---- queries ----
    // Not killed.
    bool IsActive() const { return !Has(kKilled); }
    // Active, not paused and not complete.
    bool IsPlaying() const { return !Has(kKilled | kPaused | kComplete); }
    bool IsComplete() const { return Has(kComplete); }
    bool IsPaused() const { return Has(kPaused); }
    // Started (the delay is over and start values were taken).
    bool IsStarted() const { return Has(kStarted); }
    bool IsNested() const { return Has(kNested); }
    // Seconds played after the delay, all loops (or only the current loop).
    float Elapsed(bool includeLoops = true) const;
    // One loop, or all loops (infinity for a tween that loops forever). The delay is not included.
    float Duration(bool includeLoops = true) const;
    // Elapsed / duration (of the current loop, or of all loops), 0 to 1.
    float ElapsedPercentage(bool includeLoops = true) const;
    float Delay() const { return mDelay; }
    float ElapsedDelay() const { return static_cast<float>(mDelayElapsed); }
    int Loops() const { return mLoops; }
    LoopType loopType() const { return mLoopType; }
    int CompletedLoops() const;
    Ease ease() const { return mEase; }
    bool isRelative() const { return Has(kRelative); }
    bool autoKill() const { return Has(kAutoKill); }
    bool isUnscaled() const { return Has(kUnscaled); }
    const TweenId& id() const { return mId; }
    // The target, or null when none or destroyed.
    Object* target() const { return mTarget.Get(); }
    bool hasTarget() const { return Has(kHasTarget); }

protected:
    explicit Tween(float duration);

    // Takes the start values (called once, when the tween first starts).
    virtual void Startup() {}
    // Applies the state at `position` seconds into loop `loopIndex` (0-based). Position D of the last loop
    // is the end.
    virtual void Render(double position, int64_t loopIndex) = 0;
    // Puts the start state back on Restart: by default applies the start of the first loop (sequences
    // rewind their members instead).
    virtual void OnRewind() { Render(0.0, 0); }
    // A shortcut for subclasses whose Render writes one value at the eased progress and nothing else,
    // loops that shift the value (incremental) aside: they implement WriteEased and call AllowWriteEased
    // while it writes what Render would. For a frame inside a loop the pass then works out the progress
    // itself and calls WriteEased in place of Render, the target checked just before.
    virtual void WriteEased(float progress);
    void AllowWriteEased(bool allowed) { Mark(kWriteEased, allowed); }

    // Eased progress at `position` in loop `loopIndex`: yoyo loops with an odd index play backwards.
    float Progress(double position, int64_t loopIndex) const { return Eased(LinearProgress(position, loopIndex)); }
    // Linear progress, same conventions.
    float LinearProgress(double position, int64_t loopIndex) const {
        const bool backward = IsBackwardLoop(loopIndex);
        if (!(mDuration > 0.0)) return backward ? 0.0f : 1.0f;
        return LoopFraction(std::clamp(position, 0.0, mDuration), mDuration, backward);
    }
    bool IsBackwardLoop(int64_t loopIndex) const { return mLoopType == LoopType::Yoyo && (loopIndex % 2) != 0; }
    double duration() const { return mDuration; }
    // Checked by subclasses' setters: once false the tween writes nothing.
    bool TargetAlive() const { return !Has(kHasTarget) || static_cast<bool>(mTarget); }

    // Full length of one run: all loops (infinity when endless).
    double FullDuration() const;
    // For constructors of subclasses (the fluent setters need a finished shared pointer).
    void InitTarget(Object* target) {
        mTarget = target;
        Mark(kHasTarget, target != nullptr);
    }
    void InitEase(Ease ease) { mEase = ease; }
    void LogNestedControl(const char* what) const;

private:
    friend class Tweens;
    friend class Sequence;
    friend struct TweenManager;

    // One frame of a top-level tween; `dt` is finite and not negative.
    void Advance(double dt);
    // Advance for a started tween past its delay and without update or step callbacks, in a frame that
    // stays inside its current loop; false, having changed nothing, when the frame reaches a loop's end.
    bool StepInsideLoop(double dt, uint32_t flags);
    // The first elapsed time that ends the current loop, for StepInsideLoop, with `elapsed` the time
    // of the frame that asks (minus infinity when that frame or the loop is not one it can play).
    double LoopEnd(double elapsed) const;
    // Moves to `elapsed` seconds after the delay (loops included): applies the value and runs callbacks.
    void GotoElapsed(double elapsed);
    void EnsureStarted();
    float CurveProgress(float t) const;
    // The ease applied to linear progress `t`.
    float Eased(float t) const { return mEase == Ease::Curve ? CurveProgress(t) : EaseEvaluate(mEase, t, mEaseParams); }
    // The same for `t` within [0, 1], where the default ease and linear need no test of the ends.
    float EasedWithin(float t) const {
        if (mEase == Ease::OutQuad) return EaseOutQuad(t);
        if (mEase == Ease::Linear) return t;
        return Eased(t);
    }
    // Linear progress at `position`, from 0 to `d` (more than 0), in a loop of `d` seconds.
    static float LoopFraction(double position, double d, bool backward) {
        double t = position / d;
        if (backward) t = 1.0 - t;
        return static_cast<float>(t);
    }
    // Marks the tween killed and runs its kill callback (once).
    void KillNow();
    void Rewind(bool includeDelay);
    // Callbacks are shared, so running one copies no closure (a callback may replace itself).
    using CallbackPtr = std::shared_ptr<const TweenCallback>;
    static CallbackPtr Share(TweenCallback callback);
    void RunCallback(const CallbackPtr& cb, const char* what);

    // State and option bits, in one word so that the pass reads them with one load.
    enum : uint32_t {
        kHasTarget = 1u << 0,
        kRelative = 1u << 1,
        kAutoKill = 1u << 2,
        kUnscaled = 1u << 3,
        kPaused = 1u << 4,
        kDelayDone = 1u << 5,
        kStarted = 1u << 6,
        kComplete = 1u << 7,
        kKilled = 1u << 8,
        kNested = 1u << 9,
        kRegistered = 1u << 10,
        kStepCallbacks = 1u << 11,  // an update or step-complete callback is set
        kIncremental = 1u << 12,    // the loop type
        kWriteEased = 1u << 13,     // see AllowWriteEased
    };
    bool Has(uint32_t bits) const { return (mFlags & bits) != 0; }
    bool LostTarget(uint32_t flags) const { return (flags & kHasTarget) != 0 && !mTarget; }
    void Mark(uint32_t bits, bool on) { mFlags = on ? (mFlags | bits) : (mFlags & ~bits); }
    void NoteStepCallbacks() { Mark(kStepCallbacks, mOnUpdate != nullptr || mOnStepComplete != nullptr); }

    // What every update of a running tween reads or writes comes first, together.
    double mDuration = 0.0;
    double mElapsed = 0.0;        // after the delay, all loops
    double mLoopPosition = 0.0;   // within the current loop
    int64_t mCompletedLoops = 0;
    // The time at which the current loop ends (see LoopEnd), worked out by the first frame played inside
    // it; forgotten whenever the time moves otherwise or the loops change.
    static constexpr double kLoopEndUnknown = std::numeric_limits<double>::quiet_NaN();
    double mLoopEnd = kLoopEndUnknown;
    int mLoops = 1;
    uint32_t mFlags = kAutoKill;
    LoopType mLoopType = LoopType::Restart;
    Ease mEase = Ease::OutQuad;
    Ref<Object> mTarget;
    // The rest is read when the tween starts, ends, or is set up.
    double mDelay = 0.0;
    double mDelayElapsed = 0.0;
    EaseParams mEaseParams;
    std::shared_ptr<const AnimationCurve> mCurve;
    TweenId mId;
    CallbackPtr mOnStart, mOnUpdate, mOnStepComplete, mOnComplete, mOnKill;
};

// Arithmetic the value tweens need for each value type.
template <class T>
struct TweenValueTraits {
    static T Mix(const T& a, const T& b, float t) { return a + (b - a) * t; }
    static T Add(const T& a, const T& b) { return a + b; }
    static T Sub(const T& a, const T& b) { return a - b; }
    static T Scale(const T& a, double k) { return a * static_cast<float>(k); }
};
template <>
struct TweenValueTraits<Quaternion> {
    static Quaternion Mix(const Quaternion& a, const Quaternion& b, float t) { return Quaternion::SlerpUnclamped(a, b, t); }
    // Relative and incremental rotations compose: Add applies `b` after `a`.
    static Quaternion Add(const Quaternion& a, const Quaternion& b) { return b * a; }
    static Quaternion Sub(const Quaternion& a, const Quaternion& b) { return a * Quaternion::Inverse(b); }
    static Quaternion Scale(const Quaternion& q, double k) {
        float angle = 0.0f;
        Vector3 axis;
        q.ToAngleAxis(angle, axis);
        return Quaternion::AngleAxis(static_cast<float>(angle * k), axis);
    }
};

// A tween of one value read and written through a getter and a setter.
template <class T, class SetterType = std::function<void(const T&)>>
class ValueTween : public Tween {
public:
    // Kept in place: read once, when the tween starts.
    using Getter = InlineFunction<T(), 64>;
    using Setter = SetterType;
    // Adjusts the start and end once they are known (for example the shortest way round for angles).
    using Prepare = InlineFunction<void(T& start, T& end), 64>;

    ValueTween(Getter getter, Setter setter, T endValue, float duration)
        : Tween(duration), mSetter(std::move(setter)), mEnd(endValue), mGetter(std::move(getter)), mEndInput(endValue) {
        AllowWriteEased(static_cast<bool>(mSetter));
    }

    void SetPrepare(Prepare prepare) { mPrepare = std::move(prepare); }
    // Rounds every written value to whole numbers (floats and vectors only).
    void SetSnapping(bool snapping) {
        mSnapping = snapping;
        AllowWriteEased(mSetter && !snapping);
    }
    // Valid once started.
    const T& startValue() const { return mStart; }
    const T& endValue() const { return mEnd; }

protected:
    void Startup() override {
        if (mGetter) mStart = mGetter();
        mEnd = isRelative() ? TweenValueTraits<T>::Add(mStart, mEndInput) : mEndInput;
        if (mPrepare) mPrepare(mStart, mEnd);
    }
    void Render(double position, int64_t loopIndex) final {
        if (!mSetter || !TargetAlive()) return;
        const float p = Progress(position, loopIndex);
        if (loopType() == LoopType::Incremental && loopIndex > 0) {
            const T step = TweenValueTraits<T>::Sub(mEnd, mStart);
            const T shift = TweenValueTraits<T>::Scale(step, static_cast<double>(loopIndex));
            Write(At(TweenValueTraits<T>::Add(mStart, shift), TweenValueTraits<T>::Add(mEnd, shift), p));
        } else {
            Write(At(mStart, mEnd, p));
        }
    }
    // Allowed without snapping.
    void WriteEased(float progress) final { mSetter(At(mStart, mEnd, progress)); }

private:
    // The ends are written as they are, not recomputed, so the last update gives exactly the end value.
    static T At(const T& a, const T& b, float p) { return p == 1.0f ? b : (p == 0.0f ? a : TweenValueTraits<T>::Mix(a, b, p)); }
    void Write(T v) {
        if (mSnapping) v = Snap(v);
        mSetter(v);
    }
    static T Snap(const T& v);

    // What each update reads first.
    Setter mSetter;
    T mStart{};
    T mEnd;
    bool mSnapping = false;
    Getter mGetter;
    Prepare mPrepare;
    T mEndInput;
};

template <class T, class SetterType>
T ValueTween<T, SetterType>::Snap(const T& v) {
    if constexpr (std::is_same_v<T, float>) {
        return std::round(v);
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return Vector2(std::round(v.x), std::round(v.y));
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return Vector3(std::round(v.x), std::round(v.y), std::round(v.z));
    } else if constexpr (std::is_same_v<T, Vector4>) {
        return Vector4(std::round(v.x), std::round(v.y), std::round(v.z), std::round(v.w));
    } else {
        return v;
    }
}

// A timeline of tweens and callbacks played as one tween. Members are taken out of the tween pass and
// driven by the sequence; the sequence is built before it starts (additions after that are refused).
// Its default ease is linear.
class Sequence : public Tween {
public:
    Sequence();
    // At the end of the timeline.
    SequencePtr Append(TweenPtr tween);
    // At the start time of the last member or callback added.
    SequencePtr Join(TweenPtr tween);
    // At `atPosition` seconds (a later end lengthens the sequence).
    SequencePtr Insert(float atPosition, TweenPtr tween);
    // Empty time at the end.
    SequencePtr AppendInterval(float seconds);
    // Empty time at the start: everything already added moves later.
    SequencePtr PrependInterval(float seconds);
    SequencePtr AppendCallback(TweenCallback callback);
    SequencePtr InsertCallback(float atPosition, TweenCallback callback);

    int memberCount() const { return static_cast<int>(mItems.size()); }

protected:
    void Startup() override;
    void Render(double position, int64_t loopIndex) override;
    void OnRewind() override;

private:
    struct Item {
        double start = 0.0;
        TweenPtr tween;        // null for a callback
        CallbackPtr callback;  // set for a callback
    };
    bool CanAdd(const char* what) const;
    SequencePtr AddTween(double at, TweenPtr tween);
    void MoveTo(double from, double to);
    void RewindMembers();

    std::vector<Item> mItems;
    double mLastItemStart = 0.0;
    double mLastPosition = -1.0;  // before the start
    int64_t mRenderLoop = 0;
};

// The tween pass and the operations on every tween.
class Tweens {
public:
    // Float, vector and colour tweens from the getter's value (taken when the tween starts) to `endValue`.
    static TweenPtr To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
    static TweenPtr To(std::function<Vector2()> getter, std::function<void(const Vector2&)> setter, Vector2 endValue,
                       float duration);
    static TweenPtr To(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, Vector3 endValue,
                       float duration);
    static TweenPtr To(std::function<Vector4()> getter, std::function<void(const Vector4&)> setter, Vector4 endValue,
                       float duration);
    static TweenPtr To(std::function<Color()> getter, std::function<void(const Color&)> setter, Color endValue,
                       float duration);
    static SequencePtr Sequence();
    // A tween that only waits: its completion fires after `seconds`.
    static TweenPtr Delay(float seconds);

    // Puts a tween made by a custom subclass into the pass (the factories above do it themselves).
    static void Register(const TweenPtr& tween);
    // How many tweens have entered the pass since the process began.
    static uint64_t RegisteredCount();

    // Operations on every top-level tween with that target or id; each returns how many it reached.
    static int Kill(const Object* target, bool complete = false);
    static int Kill(int id, bool complete = false);
    static int Kill(const std::string& id, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(const Object* target);
    static int Complete(int id);
    static int Complete(const std::string& id);
    static int Pause(const Object* target);
    static int Pause(int id);
    static int Pause(const std::string& id);
    static int Play(const Object* target);
    static int Play(int id);
    static int Play(const std::string& id);
    static int Restart(const Object* target);
    static int Restart(int id);
    static int Restart(const std::string& id);

    // Whether an active (or, with `onlyPlaying`, a playing) tween has that target or id.
    static bool IsTweening(const Object* target, bool onlyPlaying = false);
    static bool IsTweening(int id, bool onlyPlaying = false);
    static bool IsTweening(const std::string& id, bool onlyPlaying = false);
    static std::vector<TweenPtr> TweensOfTarget(const Object* target, bool onlyPlaying = false);
    static std::vector<TweenPtr> TweensById(const TweenId& id, bool onlyPlaying = false);
    // Top-level tweens not killed / playing.
    static int ActiveCount();
    static int PlayingCount();

    // One tween pass; the frame loop calls it with its scaled and unscaled frame times.
    static void Update(float scaledDt, float unscaledDt);
    // Hooks the pass into the frame loop and the engine reset (done by every factory; idempotent).
    static void EnsureInstalled();
    // Drops every tween without callbacks (engine reset).
    static void Clear();
};

}  // namespace engine
