/*
 * Builds the tweens that move, turn, scale, punch, shake and jump a Transform or lead it along a
 * path. Plain value tweens pass a reader and a writer to Make, which ties them to the transform
 * and registers them. Punches, shakes, jumps and paths are Tween subclasses instead: Startup
 * records where the transform stands, Render computes an absolute value from that record and
 * writes it, and the factory registers the tween. They reach the transform through a Ref and skip
 * the write once it is gone.
 */
#include "engine/tween/TransformTweens.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/math/Random.h"
#include "engine/tween/ObjectTweenUtil.h"

namespace engine {

namespace {

// A tween that does nothing but wait, handed out when the transform is missing so chained calls work.
TweenPtr MissingTransform(const char* what, float duration) {
    Debug::LogError(std::string(what) + ": the transform is missing; the tween does nothing");
    // Infinity, NaN and negative durations become a delay of 0; a duration of 2 stays 2.
    return Tweens::Delay(std::isfinite(duration) && duration > 0.0f ? duration : 0.0f);
}

// Readers and writers in matching pairs, passed to Make by address. They can take a reference
// because Make resolves its handle first and skips the call when the object is gone.
Vector3 ReadPosition(const Transform& t) { return t.position(); }
void WritePosition(Transform& t, const Vector3& v) { t.SetPosition(v); }
Vector3 ReadLocalPosition(const Transform& t) { return t.localPosition(); }
void WriteLocalPosition(Transform& t, const Vector3& v) { t.SetLocalPosition(v); }
Vector3 ReadLocalScale(const Transform& t) { return t.localScale(); }
void WriteLocalScale(Transform& t, const Vector3& v) { t.SetLocalScale(v); }
Vector3 ReadEuler(const Transform& t) { return t.eulerAngles(); }
// The tween works on the angles; only the written result becomes a rotation.
void WriteEuler(Transform& t, const Vector3& v) { t.SetRotation(Quaternion::Euler(v)); }
Vector3 ReadLocalEuler(const Transform& t) { return t.localEulerAngles(); }
void WriteLocalEuler(Transform& t, const Vector3& v) { t.SetLocalRotation(Quaternion::Euler(v)); }
Quaternion ReadRotation(const Transform& t) { return t.rotation(); }
void WriteRotation(Transform& t, const Quaternion& q) { t.SetRotation(q); }
Quaternion ReadLocalRotation(const Transform& t) { return t.localRotation(); }
void WriteLocalRotation(Transform& t, const Quaternion& q) { t.SetLocalRotation(q); }

// The axis is a template argument, 0 to 2 for x, y and z, so that each axis yields a plain
// function whose address fits Make.
template <int Axis>
float ReadPositionAxis(const Transform& t) { return t.position()[Axis]; }
template <int Axis>
void WritePositionAxis(Transform& t, const float& v) {
    // Starts from the current position rather than a remembered one, so tweens on x, y and z can
    // run side by side without undoing each other.
    Vector3 p = t.position();
    p[Axis] = v;
    t.SetPosition(p);
}
template <int Axis>
float ReadLocalPositionAxis(const Transform& t) { return t.localPosition()[Axis]; }
template <int Axis>
void WriteLocalPositionAxis(Transform& t, const float& v) {
    Vector3 p = t.localPosition();
    p[Axis] = v;
    t.SetLocalPosition(p);
}
template <int Axis>
float ReadScaleAxis(const Transform& t) { return t.localScale()[Axis]; }
template <int Axis>
void WriteScaleAxis(Transform& t, const float& v) {
    Vector3 s = t.localScale();
    s[Axis] = v;
    t.SetLocalScale(s);
}

// Rounds to whole units, halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
Vector3 SnapVector(const Vector3& v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }

// The local value a punch or shake works on.
enum class Channel { LocalPosition, LocalScale, LocalEuler };

// Must read the same property that WriteChannel writes, because the value read at the start is
// written back at the end.
Vector3 ReadChannel(const Transform& t, Channel c) {
    switch (c) {
        case Channel::LocalPosition: return t.localPosition();
        case Channel::LocalScale: return t.localScale();
        case Channel::LocalEuler: return t.localEulerAngles();
    }
    return {};
}

void WriteChannel(Transform& t, Channel c, const Vector3& v) {
    switch (c) {
        case Channel::LocalPosition: t.SetLocalPosition(v); break;
        case Channel::LocalScale: t.SetLocalScale(v); break;
        case Channel::LocalEuler: t.SetLocalRotation(Quaternion::Euler(v)); break;
    }
}

// Base of punches and shakes: an offset from the value at the start, zero at both ends.
class OffsetTween : public Tween {
public:
    OffsetTween(Transform* transform, Channel channel, float duration, bool snapping)
        : Tween(duration), mTransform(transform), mChannel(channel), mSnapping(snapping) {
        // With an even pace the swings are spread evenly over the duration; an easing curve would
        // bunch them up.
        InitEase(Ease::Linear);
        InitTarget(transform);
    }

protected:
    // The offset from mBase. Render does not ask for it when progress is at or beyond either end,
    // so overrides need not return exactly zero there.
    virtual Vector3 OffsetAt(float progress) const = 0;

    void Startup() override {
        // Taken when the tween starts, not when it is created, so moves made in between count
        // towards the base.
        if (const Transform* t = mTransform.Get()) mBase = ReadChannel(*t, mChannel);
    }
    void Render(double position, int64_t loopIndex) override {
        Transform* t = mTransform.Get();
        if (t == nullptr) return;
        const float p = Progress(position, loopIndex);
        // Writes base plus offset instead of adding to the current value, so errors do not pile up
        // over the frames. Other changes to the same channel are overwritten while the tween runs.
        // At the ends the base is used alone, free of any rounding left over from the sine.
        Vector3 v = (p <= 0.0f || p >= 1.0f) ? mBase : mBase + OffsetAt(p);
        // The sum is rounded, not the offset: base 1.3 with offset 0.4 gives 2.
        if (mSnapping) v = SnapVector(v);
        WriteChannel(*t, mChannel, v);
    }

    Ref<Transform> mTransform;
    Channel mChannel;
    bool mSnapping;
    Vector3 mBase;
};

// Swings along one fixed vector in a sine wave that dies away evenly. The vibrato is the number of
// full swings over the whole tween, whatever its duration.
class PunchTween final : public OffsetTween {
public:
    // At least one swing is made. Elasticity is tested for being finite before the clamp, since
    // std::clamp would let NaN through; such input counts as 1.
    PunchTween(Transform* transform, Channel channel, const Vector3& punch, float duration, int vibrato,
               float elasticity, bool snapping)
        : OffsetTween(transform, channel, duration, snapping),
          mPunch(punch),
          mVibrato(static_cast<float>(std::max(1, vibrato))),
          mElasticity(std::isfinite(elasticity) ? std::clamp(elasticity, 0.0f, 1.0f) : 1.0f) {}

protected:
    Vector3 OffsetAt(float p) const override {
        // With vibrato 1 the first peak comes at p = 0.25 and measures 0.75 of the punch.
        float swing = std::sin(2.0f * Maths::PI * mVibrato * p);
        // Only the backward half of a swing is scaled, so elasticity 0 never passes the base on
        // the far side. At p = 0.75 with vibrato 1 and elasticity 0.5 the offset is -0.5 * 0.25,
        // or -0.125 of the punch.
        if (swing < 0.0f) swing *= mElasticity;
        return mPunch * ((1.0f - p) * swing);
    }

private:
    Vector3 mPunch;
    float mVibrato;
    float mElasticity;
};

// Picks a list of random offsets once, at the start, and then glides from one to the next.
// Rendering the same progress twice therefore gives the same place, which fresh random numbers in
// OffsetAt would not.
class ShakeTween final : public OffsetTween {
public:
    // Randomness is an angle in degrees, held to 0..180; NaN or infinity counts as 90.
    ShakeTween(Transform* transform, Channel channel, float duration, const Vector3& strength, int vibrato,
               float randomness, bool snapping, bool fadeOut)
        : OffsetTween(transform, channel, duration, snapping),
          mStrength(strength),
          mVibrato(std::max(1, vibrato)),
          mRandomness(std::isfinite(randomness) ? std::clamp(randomness, 0.0f, 180.0f) : 90.0f),
          mFadeOut(fadeOut) {}

protected:
    void Startup() override {
        OffsetTween::Startup();
        // Here the vibrato is points per unit of duration, unlike in a punch: vibrato 10 over 0.5
        // gives 5 points. The clamp comes before the cast because a double too large for int has
        // no defined conversion, and it also bounds the memory used.
        const double count = std::round(static_cast<double>(mVibrato) * duration());
        const int n = static_cast<int>(std::clamp(count, 1.0, 10000.0));
        // Drops the points of an earlier start, so that running Startup again draws a new shake.
        mPoints.clear();
        mPoints.reserve(static_cast<size_t>(n));
        Vector3 dir = Random::OnUnitSphere();
        for (int i = 0; i < n; ++i) {
            if (i > 0) {
                // Roughly back the other way, turned by up to `randomness` degrees.
                const Vector3 back = -dir;
                // The cross product gives an axis at right angles to the way back, so the turn
                // below changes the direction by exactly the random angle. It vanishes when the
                // two vectors are parallel and could not be normalised, hence the fallbacks: up
                // first, and right if the way back is itself vertical.
                Vector3 axis = Vector3::Cross(back, Random::OnUnitSphere());
                if (axis.SqrMagnitude() < 1e-8f) axis = Vector3::Cross(back, Vector3::Up());
                if (axis.SqrMagnitude() < 1e-8f) axis = Vector3::Right();
                // With randomness 0 the direction simply flips each time and the shake stays on
                // one line.
                dir = Quaternion::AngleAxis(Random::Range(-mRandomness, mRandomness), axis.Normalized()) * back;
            }
            // Fading over 5 points gives sizes 1, 0.8, 0.6, 0.4 and 0.2. The last is not zero
            // because OffsetAt adds the leg back to rest.
            const float size = mFadeOut ? static_cast<float>(n - i) / static_cast<float>(n) : 1.0f;
            mPoints.push_back(Vector3::Scale(dir * size, mStrength));
        }
    }
    Vector3 OffsetAt(float p) const override {
        // From rest through every point and back to rest, each leg taking the same time.
        const size_t n = mPoints.size();
        // n points need n + 1 legs. With n = 4 and p = 0.5, u is 2.5: leg 2, halfway from
        // mPoints[1] to mPoints[2]. The cast below needs p not to be negative, which Render
        // ensures.
        const float u = p * static_cast<float>(n + 1);
        // If u rounds up to n + 1, the leg stays at n with f = 1, which is rest, instead of
        // indexing past the points.
        const size_t leg = std::min(static_cast<size_t>(u), n);
        const float f = u - static_cast<float>(leg);
        const Vector3 from = leg == 0 ? Vector3::Zero() : mPoints[leg - 1];
        const Vector3 to = leg < n ? mPoints[leg] : Vector3::Zero();
        return Vector3::LerpUnclamped(from, to, f);
    }

private:
    Vector3 mStrength;
    int mVibrato;
    float mRandomness;
    bool mFadeOut;
    // Offsets from mBase, not positions; filled by Startup before OffsetAt uses them.
    std::vector<Vector3> mPoints;
};

// Moves from start to end while adding a row of equal hops in height. The travel follows the eased
// progress and the hops follow the linear one, so the hops keep an even rhythm whatever the ease.
class JumpTween final : public Tween {
public:
    JumpTween(Transform* transform, const Vector3& end, float power, int jumps, float duration, bool snapping,
              bool local)
        : Tween(duration),
          mTransform(transform),
          mEndInput(end),
          mPower(power),
          mJumps(static_cast<float>(std::max(1, jumps))),
          mSnapping(snapping),
          mLocal(local) {
        InitTarget(transform);
    }

protected:
    void Startup() override {
        if (const Transform* t = mTransform.Get()) mStart = mLocal ? t->localPosition() : t->position();
        // The end is settled here rather than in the constructor, so a relative setting made after
        // creation still counts. The given value stays untouched in mEndInput, so a second Startup
        // does not add the start twice.
        mEnd = isRelative() ? mStart + mEndInput : mEndInput;
    }
    void Render(double position, int64_t loopIndex) override {
        Transform* t = mTransform.Get();
        if (t == nullptr) return;
        const float p = Progress(position, loopIndex);
        const float linear = LinearProgress(position, loopIndex);
        Vector3 v;
        // Lands on the exact end, without interpolation error. Both values are checked because an
        // ease may touch 1 early, while hops are still to come.
        if (p == 1.0f && linear >= 1.0f) {
            v = mEnd;
        } else {
            v = p == 0.0f ? mStart : Vector3::LerpUnclamped(mStart, mEnd, p);
            // The whole part of s counts the finished hops and the fraction is the place within
            // the current one. With 3 jumps at linear 0.5, s is 1.5 and hop is 0.5, the top of the
            // second hop.
            const float s = linear * mJumps;
            const float hop = linear >= 1.0f ? 0.0f : s - std::floor(s);
            // 4 * h * (1 - h) is a parabola that is 0 at both ends and 1 in the middle, so mPower
            // is the height of each hop above the straight line. At hop 0.75 it adds 0.75 of that.
            v.y += 4.0f * hop * (1.0f - hop) * mPower;
        }
        if (mSnapping) v = SnapVector(v);
        // Must use the same space in which Startup read mStart.
        if (mLocal) {
            t->SetLocalPosition(v);
        } else {
            t->SetPosition(v);
        }
    }

private:
    Ref<Transform> mTransform;
    Vector3 mEndInput;
    Vector3 mStart;
    Vector3 mEnd;
    float mPower;
    // A whole number of at least 1, kept as a float for the multiplication in Render.
    float mJumps;
    bool mSnapping;
    bool mLocal;
};

// Serves both euler shortcuts in two ways. The fast modes tween the angles themselves through
// Make. The other modes tween an added turn that starts at zero and is combined with the starting
// rotation on each write.
TweenPtr RotateEuler(const char* what, Transform* transform, const Vector3& endEuler, float duration, RotateMode mode,
                     bool local) {
    if (transform == nullptr) return MissingTransform(what, duration);
    if (mode == RotateMode::Fast || mode == RotateMode::FastBeyond360) {
        auto tween = local ? tween_detail::Make<Vector3>(transform, &ReadLocalEuler, &WriteLocalEuler, endEuler, duration)
                           : tween_detail::Make<Vector3>(transform, &ReadEuler, &WriteEuler, endEuler, duration);
        if (mode == RotateMode::Fast) {
            tween->SetPrepare([](Vector3& start, Vector3& end) {
                // Moves each end angle to the equivalent nearest the start: from 350 to 10 the end
                // becomes 370, a turn of 20 rather than 340 backwards. FastBeyond360 skips this,
                // so an end of 720 keeps its full turns.
                for (int i = 0; i < 3; ++i) end[i] = start[i] + Maths::DeltaAngle(start[i], end[i]);
            });
        }
        return tween;
    }
    // Added turns: the tweened value is the turn so far, applied on top of the rotation at the start.
    struct State {
        Quaternion start;
    };
    // Shared by the two lambdas below: the reader stores the rotation and the writer uses it. Each
    // holds a shared pointer, so the state lives as long as the tween's functions do.
    auto state = tween_detail::MakePooled<State>();
    Ref<Transform> ref(transform);
    const bool world = mode == RotateMode::WorldAxisAdd;
    auto tween = tween_detail::MakePooled<ValueTween<Vector3, InlineFunction<void(const Vector3&), 64>>>(
        [ref, state, local]() {
            // Reading the start value has a side effect: it records the rotation the turns build
            // on. The reader must therefore run before the writer, and another call would move the
            // base to the rotation of that moment.
            if (const Transform* t = ref.Get()) state->start = local ? t->localRotation() : t->rotation();
            return Vector3::Zero();
        },
        [ref, state, local, world](const Vector3& turn) {
            Transform* t = ref.Get();
            if (t == nullptr) return;
            const Quaternion add = Quaternion::Euler(turn);
            // Order matters with quaternions. Multiplying on the left turns about the fixed axes,
            // those of the parent when local is set; on the right it turns about the object's own
            // axes.
            const Quaternion q = world ? add * state->start : state->start * add;
            if (local) {
                t->SetLocalRotation(q);
            } else {
                t->SetRotation(q);
            }
        },
        endEuler, duration);
    // This tween does not go through Make, so it has to be tied and registered here.
    tween->SetTarget(transform);
    Tweens::Register(tween);
    return tween;
}

}  // namespace

// The pattern for the single-value shortcuts: the null check logs under the shortcut's own name,
// then Make does the rest.
TweenPtr TweenMove(Transform* transform, const Vector3& endValue, float duration, bool snapping) {
    if (transform == nullptr) return MissingTransform("TweenMove", duration);
    return tween_detail::Make<Vector3>(transform, &ReadPosition, &WritePosition, endValue, duration, snapping);
}
// The index of the reader and that of the writer must agree, or one axis would be started from the
// value of another.
TweenPtr TweenMoveX(Transform* transform, float endValue, float duration, bool snapping) {
    if (transform == nullptr) return MissingTransform("TweenMoveX", duration);
    return tween_detail::Make<float>(transform, &ReadPositionAxis<0>, &WritePositionAxis<0>, endValue, duration, snapping);
}
TweenPtr TweenMoveY(Transform* transform, float endValue, float duration, bool snapping) {
    if (transform == nullptr) return MissingTransform("TweenMoveY", duration);
    return tween_detail::Make<float>(transform, &ReadPositionAxis<1>, &WritePositionAxis<1>, endValue, duration, snapping);
}
TweenPtr TweenMoveZ(Transform* transform, float endValue, float duration, bool snapping) {
    if (transform == nullptr) return MissingTransform("TweenMoveZ", duration);
    return tween_detail::Make<float>(transform, &ReadPositionAxis<2>, &WritePositionAxis<2>, endValue, duration, snapping);
}
// The end value is in the parent's space, as are those of the single-axis forms that follow.
TweenPtr TweenLocalMove(Transform* transform, const Vector3& endValue, float duration, bool snapping) {
    if (transform == nullptr) return MissingTransform("TweenLocalMove", duration);
    return tween_detail::Make<Vector3>(transform, &ReadLocalPosition, &WriteLocalPosition, endValue, duration, snapping);
}
TweenPtr TweenLocalMoveX(Transform* transform, float endValue, float duration, bool snapping) {
    if (transform == nullptr) return MissingTransform("TweenLocalMoveX", duration);
    return tween_detail::Make<float>(transform, &ReadLocalPositionAxis<0>, &WriteLocalPositionAxis<0>, endValue,
                                     duration, snapping);
}
TweenPtr TweenLocalMoveY(Transform* transform, float endValue, float duration, bool snapping) {
    if (transform == nullptr) return MissingTransform("TweenLocalMoveY", duration);
    return tween_detail::Make<float>(transform, &ReadLocalPositionAxis<1>, &WriteLocalPositionAxis<1>, endValue,
                                     duration, snapping);
}
TweenPtr TweenLocalMoveZ(Transform* transform, float endValue, float duration, bool snapping) {
    if (transform == nullptr) return MissingTransform("TweenLocalMoveZ", duration);
    return tween_detail::Make<float>(transform, &ReadLocalPositionAxis<2>, &WriteLocalPositionAxis<2>, endValue,
                                     duration, snapping);
}

// The last argument picks the space that is both read and written: false for world, true for
// local.
TweenPtr TweenRotate(Transform* transform, const Vector3& endEuler, float duration, RotateMode mode) {
    return RotateEuler("TweenRotate", transform, endEuler, duration, mode, false);
}
TweenPtr TweenLocalRotate(Transform* transform, const Vector3& endEuler, float duration, RotateMode mode) {
    return RotateEuler("TweenLocalRotate", transform, endEuler, duration, mode, true);
}
// A quaternion names an orientation, not a number of turns, so an end of 360 degrees cannot be
// told from no turn at all. TweenRotate can express that.
TweenPtr TweenRotateQuaternion(Transform* transform, const Quaternion& endValue, float duration) {
    if (transform == nullptr) return MissingTransform("TweenRotateQuaternion", duration);
    return tween_detail::Make<Quaternion>(transform, &ReadRotation, &WriteRotation, endValue, duration);
}
TweenPtr TweenLocalRotateQuaternion(Transform* transform, const Quaternion& endValue, float duration) {
    if (transform == nullptr) return MissingTransform("TweenLocalRotateQuaternion", duration);
    return tween_detail::Make<Quaternion>(transform, &ReadLocalRotation, &WriteLocalRotation, endValue, duration);
}

TweenPtr TweenLookAt(Transform* transform, const Vector3& towards, float duration, AxisConstraint constraint,
                     const Vector3& up) {
    if (transform == nullptr) return MissingTransform("TweenLookAt", duration);
    // The identity is only a placeholder; the callback below replaces it, because the direction
    // depends on where the transform stands by then.
    auto tween = tween_detail::Make<Quaternion>(transform, &ReadRotation, &WriteRotation, Quaternion::Identity(), duration);
    Ref<Transform> ref(transform);
    tween->SetPrepare([ref, towards, constraint, up](Quaternion& start, Quaternion& end) {
        const Transform* t = ref.Get();
        // A destroyed transform gives a zero direction and so takes the same exit as one already
        // at the target.
        const Vector3 dir = t ? towards - t->position() : Vector3::Zero();
        if (dir.SqrMagnitude() < 1e-10f) {
            end = start;  // already there: nothing to face
            return;
        }
        // Worked out from the position at this moment, so later movement of the transform does not
        // change the rotation aimed for.
        end = Quaternion::LookRotation(dir, up);
        if (constraint == AxisConstraint::None) return;
        const Vector3 s = start.EulerAngles();
        const Vector3 e = end.EulerAngles();
        // Takes the one named angle from the facing rotation and the others from the start. With
        // Y, start (10, 20, 0) and facing (30, 90, 0) give (10, 90, 0).
        switch (constraint) {
            case AxisConstraint::X: end = Quaternion::Euler(e.x, s.y, s.z); break;
            case AxisConstraint::Y: end = Quaternion::Euler(s.x, e.y, s.z); break;
            case AxisConstraint::Z: end = Quaternion::Euler(s.x, s.y, e.z); break;
            // Already returned above; listed so that the switch covers the enumeration.
            case AxisConstraint::None: break;
        }
    });
    return tween;
}

TweenPtr TweenScale(Transform* transform, const Vector3& endValue, float duration) {
    if (transform == nullptr) return MissingTransform("TweenScale", duration);
    return tween_detail::Make<Vector3>(transform, &ReadLocalScale, &WriteLocalScale, endValue, duration);
}
// The same factor on all three axes; the null check happens in the overload it calls.
TweenPtr TweenScale(Transform* transform, float endValue, float duration) {
    return TweenScale(transform, Vector3(endValue, endValue, endValue), duration);
}
TweenPtr TweenScaleX(Transform* transform, float endValue, float duration) {
    if (transform == nullptr) return MissingTransform("TweenScaleX", duration);
    return tween_detail::Make<float>(transform, &ReadScaleAxis<0>, &WriteScaleAxis<0>, endValue, duration);
}
TweenPtr TweenScaleY(Transform* transform, float endValue, float duration) {
    if (transform == nullptr) return MissingTransform("TweenScaleY", duration);
    return tween_detail::Make<float>(transform, &ReadScaleAxis<1>, &WriteScaleAxis<1>, endValue, duration);
}
TweenPtr TweenScaleZ(Transform* transform, float endValue, float duration) {
    if (transform == nullptr) return MissingTransform("TweenScaleZ", duration);
    return tween_detail::Make<float>(transform, &ReadScaleAxis<2>, &WriteScaleAxis<2>, endValue, duration);
}

namespace {
// The constructor has already tied the tween to the transform, so only registering is left to do
// here.
TweenPtr Punch(const char* what, Transform* transform, Channel channel, const Vector3& punch, float duration,
               int vibrato, float elasticity, bool snapping) {
    if (transform == nullptr) return MissingTransform(what, duration);
    auto tween = tween_detail::MakePooled<PunchTween>(transform, channel, punch, duration, vibrato, elasticity, snapping);
    Tweens::Register(tween);
    return tween;
}
// Takes the duration before the strength, the reverse of the order in Punch.
TweenPtr Shake(const char* what, Transform* transform, Channel channel, float duration, const Vector3& strength,
               int vibrato, float randomness, bool snapping, bool fadeOut) {
    if (transform == nullptr) return MissingTransform(what, duration);
    auto tween =
        tween_detail::MakePooled<ShakeTween>(transform, channel, duration, strength, vibrato, randomness, snapping, fadeOut);
    Tweens::Register(tween);
    return tween;
}
}  // namespace

// Only the position forms offer snapping; the scale and rotation forms pass false.
TweenPtr TweenPunchPosition(Transform* transform, const Vector3& punch, float duration, int vibrato, float elasticity,
                            bool snapping) {
    return Punch("TweenPunchPosition", transform, Channel::LocalPosition, punch, duration, vibrato, elasticity, snapping);
}
TweenPtr TweenPunchScale(Transform* transform, const Vector3& punch, float duration, int vibrato, float elasticity) {
    return Punch("TweenPunchScale", transform, Channel::LocalScale, punch, duration, vibrato, elasticity, false);
}
// The punch is in degrees for each local euler angle and is added to the angles read at the start.
TweenPtr TweenPunchRotation(Transform* transform, const Vector3& punch, float duration, int vibrato, float elasticity) {
    return Punch("TweenPunchRotation", transform, Channel::LocalEuler, punch, duration, vibrato, elasticity, false);
}

TweenPtr TweenShakePosition(Transform* transform, float duration, const Vector3& strength, int vibrato,
                            float randomness, bool snapping, bool fadeOut) {
    return Shake("TweenShakePosition", transform, Channel::LocalPosition, duration, strength, vibrato, randomness,
                 snapping, fadeOut);
}
// Equal strength on the three axes; set one to zero through the vector form to keep that axis
// still.
TweenPtr TweenShakePosition(Transform* transform, float duration, float strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
    return TweenShakePosition(transform, duration, Vector3(strength, strength, strength), vibrato, randomness, snapping,
                              fadeOut);
}
// Strength is in degrees here, since the offsets are added to euler angles.
TweenPtr TweenShakeRotation(Transform* transform, float duration, const Vector3& strength, int vibrato,
                            float randomness, bool fadeOut) {
    return Shake("TweenShakeRotation", transform, Channel::LocalEuler, duration, strength, vibrato, randomness, false,
                 fadeOut);
}
TweenPtr TweenShakeRotation(Transform* transform, float duration, float strength, int vibrato, float randomness,
                            bool fadeOut) {
    return TweenShakeRotation(transform, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut);
}
TweenPtr TweenShakeScale(Transform* transform, float duration, const Vector3& strength, int vibrato, float randomness,
                         bool fadeOut) {
    return Shake("TweenShakeScale", transform, Channel::LocalScale, duration, strength, vibrato, randomness, false,
                 fadeOut);
}
TweenPtr TweenShakeScale(Transform* transform, float duration, float strength, int vibrato, float randomness,
                         bool fadeOut) {
    return TweenShakeScale(transform, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut);
}

// The final flag of JumpTween selects world space here and the parent's space in TweenLocalJump,
// for the start, the end and the direction of the hops.
TweenPtr TweenJump(Transform* transform, const Vector3& endValue, float jumpPower, int numJumps, float duration,
                   bool snapping) {
    if (transform == nullptr) return MissingTransform("TweenJump", duration);
    auto tween = tween_detail::MakePooled<JumpTween>(transform, endValue, jumpPower, numJumps, duration, snapping, false);
    Tweens::Register(tween);
    return tween;
}
TweenPtr TweenLocalJump(Transform* transform, const Vector3& endValue, float jumpPower, int numJumps, float duration,
                        bool snapping) {
    if (transform == nullptr) return MissingTransform("TweenLocalJump", duration);
    auto tween = tween_detail::MakePooled<JumpTween>(transform, endValue, jumpPower, numJumps, duration, snapping, true);
    Tweens::Register(tween);
    return tween;
}

// ---- paths ----

PathTween::PathTween(Transform* transform, std::vector<Vector3> waypoints, float duration, PathType type,
                     PathMode mode, int resolution, bool local)
    : Tween(duration),
      mTransform(transform),
      mWaypoints(std::move(waypoints)),
      mType(type),
      mMode(mode),
      mResolution(resolution),
      mLocal(local) {
    // The curve is not built yet: its first point and any relative waypoints depend on where the
    // transform stands when Startup runs.
    InitTarget(transform);
}

// Returns the PathTween type so that path settings can be chained further. It uses
// shared_from_this, so the tween must already be owned by a shared_ptr.
std::shared_ptr<PathTween> PathTween::SetOrientToPath(bool orient, float lookAhead) {
    mOrient = orient;
    // A share of the whole path's progress, not a distance. The lower limit keeps the two sample
    // points in Render apart; NaN or infinity counts as 0.01.
    mLookAhead = std::isfinite(lookAhead) ? std::clamp(lookAhead, 0.0001f, 1.0f) : 0.01f;
    return std::static_pointer_cast<PathTween>(shared_from_this());
}

void PathTween::Startup() {
    Vector3 start;
    if (const Transform* t = mTransform.Get()) start = mLocal ? t->localPosition() : t->position();
    std::vector<Vector3> points;
    points.reserve(mWaypoints.size() + 1);
    // Relative waypoints are each measured from the start, not from the one before: from x = 1,
    // waypoints 2 and 4 lead to 3 and 5. The start is then put in front unless the first point
    // lies within 0.00001 of it, which avoids a leg without length. An empty list leaves the start
    // as the only point.
    for (const Vector3& w : mWaypoints) points.push_back(isRelative() ? start + w : w);
    // The path begins where the object is.
    if (points.empty() || Vector3::Distance(points.front(), start) > 1e-5f) points.insert(points.begin(), start);
    mShape = PathShape(std::move(points), mType, mResolution);
}

void PathTween::Render(double position, int64_t loopIndex) {
    Transform* t = mTransform.Get();
    if (t == nullptr) return;
    const float p = Progress(position, loopIndex);
    const Vector3 at = mShape.PointAt(p);
    if (mLocal) {
        t->SetLocalPosition(at);
    } else {
        t->SetPosition(at);
    }
    if (!mOrient || mMode == PathMode::Ignore) return;
    // The heading is the line from here to a point slightly further on. At p = 1 that point is
    // this one, so the next line looks back instead, to progress 0.99 with a look-ahead of 0.01.
    Vector3 dir = mShape.PointAt(std::min(1.0f, p + mLookAhead)) - at;
    if (dir.SqrMagnitude() < 1e-12f) dir = at - mShape.PointAt(std::max(0.0f, p - mLookAhead));
    // Local path points are in the parent's space, while SetRotation below takes a world rotation.
    if (mLocal && t->parent() != nullptr) dir = t->parent()->TransformDirection(dir);
    switch (mMode) {
        case PathMode::Full3D:
            // A direction of no length has no facing, so the last rotation is kept. The flat modes
            // test again after dropping an axis, since that may leave nothing.
            if (dir.SqrMagnitude() > 1e-12f) t->SetRotation(Quaternion::LookRotation(dir));
            break;
        case PathMode::TopDown2D:
            // Ignores height, so the object turns about the vertical axis only and does not tilt
            // on slopes.
            dir.y = 0.0f;
            if (dir.SqrMagnitude() > 1e-12f) t->SetRotation(Quaternion::LookRotation(dir));
            break;
        case PathMode::Sidescroller2D:
            // Stays in the x-y plane and turns about z so that the object's x axis follows the
            // path: direction (1, 1) gives 45 degrees.
            dir.z = 0.0f;
            if (dir.SqrMagnitude() > 1e-12f)
                t->SetRotation(Quaternion::Euler(0.0f, 0.0f, std::atan2(dir.y, dir.x) * Maths::Rad2Deg));
            break;
        case PathMode::Ignore: break;
    }
}

namespace {
std::shared_ptr<PathTween> MakePath(const char* what, Transform* transform, std::vector<Vector3> waypoints,
                                    float duration, PathType type, PathMode mode, int resolution, bool local) {
    // Unlike the other factories, this one goes on after logging. Callers need a real PathTween to
    // chain SetOrientToPath on, which a plain delay is not; Render then stops at its null check.
    if (transform == nullptr) Debug::LogError(std::string(what) + ": the transform is missing; the tween does nothing");
    auto tween = tween_detail::MakePooled<PathTween>(transform, std::move(waypoints), duration, type, mode, resolution, local);
    Tweens::Register(tween);
    return tween;
}
}  // namespace

// The waypoints are taken by value and moved all the way into the tween, so a caller that passes a
// temporary pays for no copy.
std::shared_ptr<PathTween> TweenPath(Transform* transform, std::vector<Vector3> waypoints, float duration,
                                     PathType type, PathMode mode, int resolution) {
    return MakePath("TweenPath", transform, std::move(waypoints), duration, type, mode, resolution, false);
}
// Waypoints are in the parent's space, and so is the start that Startup reads.
std::shared_ptr<PathTween> TweenLocalPath(Transform* transform, std::vector<Vector3> waypoints, float duration,
                                          PathType type, PathMode mode, int resolution) {
    return MakePath("TweenLocalPath", transform, std::move(waypoints), duration, type, mode, resolution, true);
}

}  // namespace engine
