/*
 * Runs tweens, nests them in sequences and gives group control by target or id. Registering a
 * tween puts it in the manager's active list and, the first time, installs the frame hook that
 * passes scaled and unscaled time to Tweens::Update. Advance uses up the delay, then GotoElapsed
 * turns a total time into a loop and a position, calls Render and runs the callbacks. A Sequence
 * is itself a tween whose Render moves its members by calling their GotoElapsed, so members are
 * not controlled on their own. A sequence must be filled before it starts, and killing only sets a
 * flag and asks the manager for a sweep.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/FrameHooks.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenInternal.h"

namespace engine {

using tween_detail::LoopsReached;
using tween_detail::TimeTolerance;

namespace {

// Negative, infinite and NaN times become 0 with an error logged, so the time arithmetic below can
// rely on finite values of at least 0.
double ValidSeconds(float seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0.0f) return seconds;
    Debug::LogError(std::string("Tween: invalid ") + what + " " + std::to_string(seconds) + ", 0 is used");
    return 0.0;
}

// A tween that only waits.
class IntervalTween final : public Tween {
public:
    explicit IntervalTween(float seconds) : Tween(seconds) {}

protected:
    // Draws nothing: the timing, loops and callbacks all come from the base class.
    void Render(double, int64_t) override {}
};

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Tween

Tween::Tween(float duration) : mDuration(ValidSeconds(duration, "duration")) {}

Tween::~Tween() = default;

// Parameters go back to their defaults, so an overshoot given with an earlier ease does not leak
// into this one.
TweenPtr Tween::SetEase(Ease ease) {
    mEase = ease;
    mEaseParams = EaseParams{};
    return shared_from_this();
}

TweenPtr Tween::SetEase(Ease ease, float overshootOrAmplitude) {
    mEase = ease;
    mEaseParams = EaseParams{};
    mEaseParams.overshootOrAmplitude = overshootOrAmplitude;
    return shared_from_this();
}

TweenPtr Tween::SetEase(Ease ease, float amplitude, float period) {
    mEase = ease;
    mEaseParams.overshootOrAmplitude = amplitude;
    mEaseParams.period = period;
    return shared_from_this();
}

// Keeps its own copy of the curve, so later edits to the caller's curve do not change the tween.
TweenPtr Tween::SetEase(const AnimationCurve& curve) {
    mEase = Ease::Curve;
    mCurve = std::make_shared<const AnimationCurve>(curve);
    return shared_from_this();
}

TweenPtr Tween::SetDelay(float seconds) {
    mDelay = ValidSeconds(seconds, "delay");
    // A started tween is not made to wait in the middle of its run; a delay set then first counts
    // after a restart that includes the delay. Time already waited is kept, so lengthening the
    // delay while waiting does not begin the wait again.
    Mark(kDelayDone, mDelay <= 0.0 || Has(kStarted));
    return shared_from_this();
}

TweenPtr Tween::SetLoops(int loops, LoopType type) {
    // Any negative count means endless and is stored as -1, which the rest of the code tests as
    // mLoops < 0. A count of 0 becomes 1.
    mLoops = loops < 0 ? -1 : std::max(1, loops);
    mLoopEnd = kLoopEndUnknown;
    mLoopType = type;
    Mark(kIncremental, type == LoopType::Incremental);
    return shared_from_this();
}

TweenPtr Tween::SetRelative(bool relative) {
    Mark(kRelative, relative);
    return shared_from_this();
}

TweenPtr Tween::SetId(int id) {
    mId = id;
    return shared_from_this();
}

TweenPtr Tween::SetId(std::string id) {
    mId = std::move(id);
    return shared_from_this();
}

TweenPtr Tween::SetTarget(Object* target) {
    mTarget = target;
    // The flag is stored apart from the reference, so having been given a target can be told from
    // having none.
    Mark(kHasTarget, target != nullptr);
    return shared_from_this();
}

TweenPtr Tween::SetAutoKill(bool autoKill) {
    Mark(kAutoKill, autoKill);
    return shared_from_this();
}

TweenPtr Tween::SetUpdate(bool unscaledTime) {
    Mark(kUnscaled, unscaledTime);
    return shared_from_this();
}

TweenPtr Tween::OnStart(TweenCallback callback) {
    mOnStart = Share(std::move(callback));
    return shared_from_this();
}
TweenPtr Tween::OnUpdate(TweenCallback callback) {
    mOnUpdate = Share(std::move(callback));
    NoteStepCallbacks();
    return shared_from_this();
}
TweenPtr Tween::OnStepComplete(TweenCallback callback) {
    mOnStepComplete = Share(std::move(callback));
    NoteStepCallbacks();
    return shared_from_this();
}
TweenPtr Tween::OnComplete(TweenCallback callback) {
    mOnComplete = Share(std::move(callback));
    return shared_from_this();
}
TweenPtr Tween::OnKill(TweenCallback callback) {
    mOnKill = Share(std::move(callback));
    return shared_from_this();
}

// Does nothing by default, so a tween that works through Render alone, such as IntervalTween, need
// not override it.
void Tween::WriteEased(float) {}

// A member's time is set by its sequence, so the public controls stop here for nested tweens,
// leaving their state as it was.
void Tween::LogNestedControl(const char* what) const {
    Debug::LogWarning(std::string("Tween: ") + what + " of a tween inside a sequence is ignored; control the sequence");
}

void Tween::Pause() {
    if (Has(kNested)) return LogNestedControl("Pause");
    Mark(kPaused, true);
}

void Tween::Play() {
    if (Has(kNested)) return LogNestedControl("Play");
    Mark(kPaused, false);
}

void Tween::TogglePause() {
    if (Has(kNested)) return LogNestedControl("TogglePause");
    Mark(kPaused, !Has(kPaused));
}

// Also resumes a paused tween and replays a completed one that was not killed. A killed tween
// cannot be restarted.
void Tween::Restart(bool includeDelay) {
    if (Has(kNested)) return LogNestedControl("Restart");
    if (Has(kKilled)) return;
    Rewind(includeDelay);
}

// kStarted stays set, so the next update neither runs Startup again nor repeats the start
// callback. Without includeDelay the delay state is left alone, so a tween still waiting goes on
// waiting.
void Tween::Rewind(bool includeDelay) {
    mElapsed = 0.0;
    mLoopPosition = 0.0;
    mCompletedLoops = 0;
    mLoopEnd = kLoopEndUnknown;
    Mark(kComplete, false);
    Mark(kPaused, false);
    if (includeDelay) {
        mDelayElapsed = 0.0;
        Mark(kDelayDone, mDelay <= 0.0);
    }
    // A tween that has not started has changed nothing yet, so there is nothing to put back.
    if (Has(kStarted) && TargetAlive()) OnRewind();
}

// Jumps to the end of the last loop, skipping the remaining delay. Endless tweens have no end and
// are left running. With auto-kill off the tween stays alive and can be restarted.
void Tween::Complete() {
    if (Has(kNested)) return LogNestedControl("Complete");
    if (Has(kKilled | kComplete) || mLoops < 0) return;
    Mark(kDelayDone, true);
    mDelayElapsed = mDelay;
    if (TargetAlive()) GotoElapsed(FullDuration());
    if (Has(kComplete) && Has(kAutoKill)) KillNow();
}

// With `complete`, the end state is applied and the completion callbacks run before the kill
// callback. An endless or already completed tween is just killed.
void Tween::Kill(bool complete) {
    if (Has(kNested)) return LogNestedControl("Kill");
    if (Has(kKilled)) return;
    if (complete && !Has(kComplete) && mLoops >= 0) {
        Mark(kDelayDone, true);
        mDelayElapsed = mDelay;
        if (TargetAlive()) GotoElapsed(FullDuration());
    }
    // A callback during the jump may already have killed the tween; KillNow then returns at once,
    // so the kill callback runs a single time.
    KillNow();
}

void Tween::KillNow() {
    if (Has(kKilled)) return;
    // Set before the callback runs, so a Kill from inside the kill callback returns early instead
    // of recursing.
    Mark(kKilled, true);
    TweenManager::Get().sweep = true;
    RunCallback(mOnKill, "kill");
}

// An empty function becomes null, so passing one to a callback setter removes the earlier
// callback.
Tween::CallbackPtr Tween::Share(TweenCallback callback) {
    if (!callback) return nullptr;
    return tween_detail::MakePooled<TweenCallback>(std::move(callback));
}

// Exceptions end here and are logged, so a throwing callback does not break off the update of this
// tween or of the sequence it belongs to. The tween must be owned by a shared_ptr, as
// shared_from_this needs one.
void Tween::RunCallback(const CallbackPtr& cb, const char* what) {
    if (!cb) return;
    // Held: the callback may replace itself or drop the last other reference to this tween.
    CallbackPtr call = cb;
    auto keep = shared_from_this();
    try {
        (*call)();
    } catch (const std::exception& e) {
        Debug::LogException(e, std::string("Tween ") + what + " callback");
    } catch (...) {
        Debug::LogException(std::string("Tween ") + what + " callback threw a non-standard exception");
    }
}

// Length of all loops without the delay; infinity when endless, so callers check for that before
// dividing by it.
double Tween::FullDuration() const {
    if (mLoops < 0) return std::numeric_limits<double>::infinity();
    return mDuration * mLoops;
}

float Tween::Elapsed(bool includeLoops) const {
    return static_cast<float>(includeLoops ? mElapsed : mLoopPosition);
}

float Tween::Duration(bool includeLoops) const {
    return static_cast<float>(includeLoops ? FullDuration() : mDuration);
}

// An endless tween has no overall fraction, so the fraction of the present loop is given: with a
// duration of 2 s, 5 s elapsed is 1 s into the third loop, hence 0.5. Zero-length tweens give 0
// until they complete.
float Tween::ElapsedPercentage(bool includeLoops) const {
    if (Has(kComplete)) return 1.0f;
    const double full = includeLoops ? FullDuration() : mDuration;
    if (!(full > 0.0) || std::isinf(full)) {
        if (includeLoops && std::isinf(full) && mDuration > 0.0) return static_cast<float>(mLoopPosition / mDuration);
        return 0.0f;
    }
    const double e = includeLoops ? mElapsed : mLoopPosition;
    return static_cast<float>(std::clamp(e / full, 0.0, 1.0));
}

// The count is kept in 64 bits and capped at the largest int here, so that a huge count does not
// wrap.
int Tween::CompletedLoops() const {
    return static_cast<int>(std::min<int64_t>(mCompletedLoops, std::numeric_limits<int>::max()));
}

// Stretches progress over the curve's own time range: with the last key at 2 s, t = 0.5 reads the
// curve at 1 s. Without a curve or keys progress is linear, and a last key at or before 0 counts
// as a range of 1.
float Tween::CurveProgress(float t) const {
    if (!mCurve || mCurve->length() == 0) return t;
    float span = mCurve->keys().back().time;
    if (!(span > 0.0f)) span = 1.0f;
    return mCurve->Evaluate(t * span);
}

void Tween::EnsureStarted() {
    if (Has(kStarted)) return;
    // Set before Startup and the callback, so a callback that drives this tween again does not
    // start it twice.
    Mark(kStarted, true);
    Startup();
    RunCallback(mOnStart, "start");
}

void Tween::Advance(double dt) {
    if (!Has(kDelayDone)) {
        mDelayElapsed += dt;
        // The tolerance absorbs rounding from adding up many small steps, which could otherwise
        // hold the tween back one more frame.
        if (mDelayElapsed + TimeTolerance(mDelay) < mDelay) return;
        // Time left over after the delay goes into the animation: with a 0.5 s delay, 0.4 s waited
        // and a step of 0.2 s, the tween begins 0.1 s in. The max covers a delay ended by the
        // tolerance, where the difference is slightly negative.
        dt = std::max(0.0, mDelayElapsed - mDelay);
        mDelayElapsed = mDelay;
        Mark(kDelayDone, true);
    }
    GotoElapsed(mElapsed + dt);
}

// Sets the tween to an absolute time, forwards or backwards. With a duration of 2 s and 3 loops, 5
// s gives loop index 2 at position 1; 6 s finishes, drawn as the end of loop index 2 and not as
// the start of a fourth loop.
void Tween::GotoElapsed(double elapsed) {
    EnsureStarted();
    // The start callback may have killed the tween.
    if (Has(kKilled)) return;
    // Written as a negation so that NaN also becomes 0.
    if (!(elapsed >= 0.0)) elapsed = 0.0;

    const double d = mDuration;
    bool finished = false;
    int64_t completed = 0;
    int64_t loopIndex = 0;
    double position = 0.0;
    if (!(d > 0.0)) {
        // No length: a finite tween ends at once; an endless one completes one loop per update.
        if (mLoops < 0) {
            completed = mCompletedLoops + 1;
            loopIndex = completed - 1;
        } else {
            finished = true;
            completed = mLoops;
            loopIndex = mLoops - 1;
        }
    } else {
        const double n = LoopsReached(elapsed, d);
        if (mLoops >= 0 && n >= static_cast<double>(mLoops)) {
            finished = true;
            completed = mLoops;
            loopIndex = mLoops - 1;
            position = d;
            elapsed = FullDuration();
        } else {
            // Converting a double beyond the int64_t range is undefined, so very large counts are
            // replaced; half the maximum leaves room for adding to it.
            completed = n >= 9.0e18 ? std::numeric_limits<int64_t>::max() / 2 : static_cast<int64_t>(n);
            loopIndex = completed;
            // Rounding can put n * d slightly past the elapsed time, which would give a small
            // negative position.
            position = std::clamp(elapsed - n * d, 0.0, d);
        }
    }

    const int64_t before = mCompletedLoops;
    // State is stored before Render and the callbacks, so code they call reads the new time and
    // loop count.
    mElapsed = elapsed;
    mLoopEnd = kLoopEndUnknown;
    mLoopPosition = position;
    mCompletedLoops = completed;
    // Moving back from the end reopens the tween, as happens to members of a sequence playing
    // backwards; reaching the end again then runs the complete callback again.
    if (!finished) Mark(kComplete, false);

    Render(position, loopIndex);
    if (mOnUpdate) RunCallback(mOnUpdate, "update");
    if (Has(kKilled)) return;
    if (mOnStepComplete && completed > before) {
        // Runs once for each loop passed in this step, the last one included, and stops if a
        // callback kills the tween.
        for (int64_t k = before; k < completed && !Has(kKilled); ++k) RunCallback(mOnStepComplete, "step complete");
        if (Has(kKilled)) return;
    }
    if (finished && !Has(kComplete)) {
        Mark(kComplete, true);
        RunCallback(mOnComplete, "complete");
    }
}

// ---------------------------------------------------------------------------------------------------
// Sequence

Sequence::Sequence() : Tween(0.0f) { mEase = Ease::Linear; }

// Startup sorts the items and MoveTo walks them by reference, so the list must not change once the
// sequence has started.
bool Sequence::CanAdd(const char* what) const {
    if (Has(kKilled)) {
        Debug::LogError(std::string("Sequence: cannot ") + what + " to a killed sequence");
        return false;
    }
    if (Has(kStarted)) {
        Debug::LogError(std::string("Sequence: cannot ") + what + " after the sequence started");
        return false;
    }
    return true;
}

// Places a tween at `at` seconds and hands its timing to the sequence. A refused tween is left
// unchanged. Set the member's delay and loops before adding it, because its length is measured
// only here.
SequencePtr Sequence::AddTween(double at, TweenPtr tween) {
    auto self = std::static_pointer_cast<engine::Sequence>(shared_from_this());
    if (!CanAdd("add a tween")) return self;
    if (!tween) {
        Debug::LogError("Sequence: a missing tween cannot be added");
        return self;
    }
    if (tween.get() == this || tween->Has(kNested | kKilled | kStarted)) {
        Debug::LogError("Sequence: the tween is already nested, killed or running and cannot be added");
        return self;
    }
    // An endless member would make the sequence's own duration infinite.
    if (tween->mLoops < 0) {
        Debug::LogError("Sequence: a tween that loops forever cannot be nested; it plays once");
        tween->mLoops = 1;
    }
    tween->Mark(kNested, true);
    TweenManager::Get().sweep = true;
    // Negative and NaN positions become 0.
    if (!(at >= 0.0)) at = 0.0;
    mItems.push_back({at, std::move(tween), {}});
    const Item& item = mItems.back();
    mLastItemStart = at;
    // The member's delay and all its loops count: in a sequence 1 s long, appending a 1 s tween
    // with 2 loops and a 0.5 s delay gives 1 + 0.5 + 2 = 3.5 s. A member that ends earlier leaves
    // the duration alone.
    mDuration = std::max(mDuration, at + item.tween->mDelay + item.tween->FullDuration());
    return self;
}

SequencePtr Sequence::Append(TweenPtr tween) { return AddTween(mDuration, std::move(tween)); }

// Starts together with the item added last, which may be a callback and need not be the latest in
// time. AppendInterval does not move that point, so a join after an interval still starts with the
// item before it.
SequencePtr Sequence::Join(TweenPtr tween) { return AddTween(mLastItemStart, std::move(tween)); }

SequencePtr Sequence::Insert(float atPosition, TweenPtr tween) {
    return AddTween(ValidSeconds(atPosition, "insert position"), std::move(tween));
}

SequencePtr Sequence::AppendInterval(float seconds) {
    auto self = std::static_pointer_cast<engine::Sequence>(shared_from_this());
    if (CanAdd("add an interval")) mDuration += ValidSeconds(seconds, "interval");
    return self;
}

SequencePtr Sequence::PrependInterval(float seconds) {
    auto self = std::static_pointer_cast<engine::Sequence>(shared_from_this());
    if (!CanAdd("add an interval")) return self;
    const double s = ValidSeconds(seconds, "interval");
    // Everything moves together, including the join point: items at 0 and 1 with a 0.5 s interval
    // move to 0.5 and 1.5.
    for (Item& item : mItems) item.start += s;
    mLastItemStart += s;
    mDuration += s;
    return self;
}

SequencePtr Sequence::AppendCallback(TweenCallback callback) {
    return InsertCallback(static_cast<float>(mDuration), std::move(callback));
}

SequencePtr Sequence::InsertCallback(float atPosition, TweenCallback callback) {
    auto self = std::static_pointer_cast<engine::Sequence>(shared_from_this());
    if (!CanAdd("add a callback")) return self;
    const double at = ValidSeconds(atPosition, "callback position");
    // An item without a tween is a callback item; MoveTo tells the two kinds apart by that.
    mItems.push_back({at, nullptr, Share(std::move(callback))});
    mLastItemStart = at;
    // Extends the sequence to reach the callback, also when the conversion to float in
    // AppendCallback rounds the position slightly past the end.
    mDuration = std::max(mDuration, at);
    return self;
}

void Sequence::Startup() {
    // MoveTo needs the items in time order. The stable sort keeps items with equal starts in the
    // order they were added.
    std::stable_sort(mItems.begin(), mItems.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
}

void Sequence::Render(double position, int64_t loopIndex) {
    const double d = mDuration;
    const double target = static_cast<double>(Progress(position, loopIndex)) * d;
    if (loopIndex != mRenderLoop) {
        // Play out the loop that was running, then start the new one.
        const bool wasBackward = IsBackwardLoop(mRenderLoop);
        // Takes the old loop to its end first, so members reach their final values and callbacks
        // near the end are not lost when a frame crosses the border. In a 3 s Yoyo sequence the
        // first loop runs on to 3, and the next one moves back from 3.
        MoveTo(mLastPosition, wasBackward ? 0.0 : d);
        if (Has(kKilled)) return;
        if (loopType() == LoopType::Yoyo) {
            mLastPosition = wasBackward ? 0.0 : d;
        } else {
            RewindMembers();
            // Lies before every item, so a callback at 0 passes the from < start test and runs in
            // the new loop too.
            mLastPosition = -1.0;
        }
        mRenderLoop = loopIndex;
    }
    MoveTo(mLastPosition, target);
    mLastPosition = target;
}

// Moves the members from one sequence time to another, walking forwards in start order and
// backwards in reverse, so that later changes are undone first. Stops as soon as a callback kills
// the sequence.
void Sequence::MoveTo(double from, double to) {
    if (to >= from) {
        for (size_t i = 0; i < mItems.size() && !Has(kKilled); ++i) {
            // Items are fixed once the sequence runs.
            const Item& item = mItems[i];
            if (!item.tween) {
                // The start is excluded and the end included, so a callback at 2 s runs on a step
                // from 1.9 to 2.0 and not again on the step from 2.0 to 2.1.
                if (from < item.start && item.start <= to) RunCallback(item.callback, "sequence");
                continue;
            }
            Tween& t = *item.tween;
            // GotoElapsed does not handle the delay, so it is added to the start here. A member at
            // 1 s with a 0.5 s delay begins at 1.5; moving from 1.0 to 1.7 takes it from 0 to 0.2.
            const double s = item.start + t.mDelay;
            if (to < s || !t.TargetAlive()) continue;
            const double full = t.FullDuration();
            const double oldPos = std::clamp(from - s, 0.0, full);
            const double newPos = std::clamp(to - s, 0.0, full);
            // An unchanged position still matters for a member that is reached exactly at its
            // start, or that has zero length: it must be started and completed once.
            if (newPos != oldPos || !t.Has(kStarted) || (newPos >= full && !t.Has(kComplete))) t.GotoElapsed(newPos);
        }
    } else {
        for (size_t i = mItems.size(); i-- > 0 && !Has(kKilled);) {
            const Item& item = mItems[i];
            if (!item.tween) {
                if (to < item.start && item.start <= from) RunCallback(item.callback, "sequence");
                continue;
            }
            Tween& t = *item.tween;
            const double s = item.start + t.mDelay;
            // Members not yet reached or never started have nothing to undo, and moving them here
            // would start them.
            if (from < s || !t.Has(kStarted) || !t.TargetAlive()) continue;
            const double full = t.FullDuration();
            const double oldPos = std::clamp(from - s, 0.0, full);
            const double newPos = std::clamp(to - s, 0.0, full);
            if (newPos != oldPos) t.GotoElapsed(newPos);
        }
    }
}

void Sequence::RewindMembers() {
    // Latest first, so the earliest member's start values are the ones left standing.
    for (size_t i = mItems.size(); i-- > 0;) {
        const TweenPtr& t = mItems[i].tween;
        // Members that never started are left alone, so they still read their start values when
        // they are first reached.
        if (!t || !t->Has(kStarted)) continue;
        t->mElapsed = 0.0;
        t->mLoopPosition = 0.0;
        t->mCompletedLoops = 0;
        t->mLoopEnd = kLoopEndUnknown;
        t->Mark(kComplete, false);
        // For a nested sequence this rewinds its own members in turn.
        if (t->TargetAlive()) t->OnRewind();
    }
}

void Sequence::OnRewind() {
    RewindMembers();
    mLastPosition = -1.0;
    // With the old loop index left here, the next Render would see a loop change and play that
    // loop out to its end first.
    mRenderLoop = 0;
}

// ---------------------------------------------------------------------------------------------------
// Tweens

void Tweens::EnsureInstalled() {
    // The static initializer runs once, so calling this at each registration does not add the
    // hooks again.
    static const bool installed = [] {
        AddFrameHook(FrameHookPoint::Tweens,
                     [](float scaledDt) { Tweens::Update(scaledDt, Time::unscaledDeltaTime()); });
        AddResetHook([] { Tweens::Clear(); });
        return true;
    }();
    (void)installed;
}

namespace {
// Only ever grows: it counts registrations, whereas ActiveCount counts the tweens still alive.
uint64_t gRegisteredTweens = 0;
}

uint64_t Tweens::RegisteredCount() { return gRegisteredTweens; }

void Tweens::Register(const TweenPtr& tween) {
    if (!tween) return;
    EnsureInstalled();
    // A second entry in the active list would advance the tween twice per frame.
    if (tween->Has(Tween::kRegistered)) return;
    tween->Mark(Tween::kRegistered, true);
    ++gRegisteredTweens;
    auto& m = TweenManager::Get();
    m.active.push_back(tween);
    ++m.changes;
}

namespace {
template <class T>
TweenPtr MakeValueTween(std::function<T()> getter, std::function<void(const T&)> setter, T end, float duration) {
    auto t = tween_detail::MakePooled<ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
    Tweens::Register(t);
    return t;
}
}  // namespace

// MakeValueTween takes a setter of const float&, so using it here would wrap one std::function in
// another.
TweenPtr Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
    // The caller's setter is called as it is.
    auto t = tween_detail::MakePooled<ValueTween<float, std::function<void(float)>>>(std::move(getter), std::move(setter),
                                                                                   endValue, duration);
    Register(t);
    return t;
}
TweenPtr Tweens::To(std::function<Vector2()> getter, std::function<void(const Vector2&)> setter, Vector2 endValue,
                    float duration) {
    return MakeValueTween<Vector2>(std::move(getter), std::move(setter), endValue, duration);
}
TweenPtr Tweens::To(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, Vector3 endValue,
                    float duration) {
    return MakeValueTween<Vector3>(std::move(getter), std::move(setter), endValue, duration);
}
TweenPtr Tweens::To(std::function<Vector4()> getter, std::function<void(const Vector4&)> setter, Vector4 endValue,
                    float duration) {
    return MakeValueTween<Vector4>(std::move(getter), std::move(setter), endValue, duration);
}
TweenPtr Tweens::To(std::function<Color()> getter, std::function<void(const Color&)> setter, Color endValue,
                    float duration) {
    return MakeValueTween<Color>(std::move(getter), std::move(setter), endValue, duration);
}

SequencePtr Tweens::Sequence() {
    // Qualified because inside Tweens the plain name means this method.
    auto s = tween_detail::MakePooled<engine::Sequence>();
    Register(s);
    return s;
}

// Useful for its callbacks, such as OnComplete, or as a timed gap within a sequence.
TweenPtr Tweens::Delay(float seconds) {
    auto t = tween_detail::MakePooled<IntervalTween>(seconds);
    t->SetEase(Ease::Linear);
    Register(t);
    return t;
}

namespace {
// A null target matches nothing, so Kill(nullptr) does not hit every tween without a target.
bool SameTarget(const Tween& t, const Object* target) { return target != nullptr && t.target() == target; }
// An unset id likewise matches nothing, although two unset ids compare equal.
bool SameId(const Tween& t, const TweenId& id) { return !std::holds_alternative<std::monostate>(id) && t.id() == id; }
// Without making a TweenId of the key.
bool SameId(const Tween& t, int id) {
    // Only an id stored as an int can match: 5 and the string "5" are different ids.
    const int* v = std::get_if<int>(&t.id());
    return v != nullptr && *v == id;
}
bool SameId(const Tween& t, const std::string& id) {
    const std::string* v = std::get_if<std::string>(&t.id());
    return v != nullptr && *v == id;
}

// Works on a separate list that holds references, since `op` can run callbacks that create or kill
// tweens. The result counts the matches, including tweens on which the operation had no effect.
template <class Pred, class Op>
int ForEachMatching(Pred pred, Op op) {
    const auto list = TweenManager::Get().Matching(pred);
    for (const TweenPtr& t : list) op(*t);
    return static_cast<int>(list.size());
}
}  // namespace

int Tweens::Kill(const Object* target, bool complete) {
    return ForEachMatching([&](const Tween& t) { return SameTarget(t, target); }, [&](Tween& t) { t.Kill(complete); });
}
int Tweens::Kill(int id, bool complete) {
    return ForEachMatching([&](const Tween& t) { return SameId(t, id); }, [&](Tween& t) { t.Kill(complete); });
}
int Tweens::Kill(const std::string& id, bool complete) {
    return ForEachMatching([&](const Tween& t) { return SameId(t, id); }, [&](Tween& t) { t.Kill(complete); });
}
int Tweens::KillAll(bool complete) {
    return ForEachMatching([](const Tween&) { return true; }, [&](Tween& t) { t.Kill(complete); });
}

// Defines the target, int and string overloads of one operation. `Call` must use the name t, the
// parameter of the lambda it is pasted into.
#define DIGGER_TWEEN_GROUP_OP(Name, Call)                                                                    \
    int Tweens::Name(const Object* target) {                                                                 \
        return ForEachMatching([&](const Tween& t) { return SameTarget(t, target); }, [](Tween& t) { Call; }); \
    }                                                                                                        \
    int Tweens::Name(int id) {                                                                               \
        return ForEachMatching([&](const Tween& t) { return SameId(t, id); }, [](Tween& t) { Call; });       \
    }                                                                                                        \
    int Tweens::Name(const std::string& id) {                                                                \
        return ForEachMatching([&](const Tween& t) { return SameId(t, id); }, [](Tween& t) { Call; });       \
    }
DIGGER_TWEEN_GROUP_OP(Complete, t.Complete())
DIGGER_TWEEN_GROUP_OP(Pause, t.Pause())
DIGGER_TWEEN_GROUP_OP(Play, t.Play())
DIGGER_TWEEN_GROUP_OP(Restart, t.Restart())
#undef DIGGER_TWEEN_GROUP_OP

std::vector<TweenPtr> Tweens::TweensOfTarget(const Object* target, bool onlyPlaying) {
    return TweenManager::Get().Matching(
        [&](const Tween& t) { return SameTarget(t, target) && (!onlyPlaying || t.IsPlaying()); });
}

std::vector<TweenPtr> Tweens::TweensById(const TweenId& id, bool onlyPlaying) {
    return TweenManager::Get().Matching([&](const Tween& t) { return SameId(t, id) && (!onlyPlaying || t.IsPlaying()); });
}

bool Tweens::IsTweening(const Object* target, bool onlyPlaying) { return !TweensOfTarget(target, onlyPlaying).empty(); }
bool Tweens::IsTweening(int id, bool onlyPlaying) {
    // Tests the int directly instead of going through TweensById, which would need a TweenId made
    // from it.
    return !TweenManager::Get().Matching([&](const Tween& t) { return SameId(t, id) && (!onlyPlaying || t.IsPlaying()); }).empty();
}
bool Tweens::IsTweening(const std::string& id, bool onlyPlaying) {
    return !TweenManager::Get().Matching([&](const Tween& t) { return SameId(t, id) && (!onlyPlaying || t.IsPlaying()); }).empty();
}

int Tweens::ActiveCount() {
    int n = 0;
    // Killed and newly nested tweens can stay in the list until the next sweep, so they are
    // filtered out. Paused tweens count, and a sequence counts as one whatever it holds.
    for (const TweenPtr& t : TweenManager::Get().active) n += (t && !t->Has(Tween::kKilled | Tween::kNested)) ? 1 : 0;
    return n;
}

int Tweens::PlayingCount() {
    int n = 0;
    for (const TweenPtr& t : TweenManager::Get().active) n += (t && !t->Has(Tween::kNested) && t->IsPlaying()) ? 1 : 0;
    return n;
}


}  // namespace engine
