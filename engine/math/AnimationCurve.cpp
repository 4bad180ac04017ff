/*
 * Keeps a list of keys ordered by time and evaluates the cubic between the two neighbours of a
 * given time. Whole lists are sorted on entry, while single keys are placed by binary search, and
 * Evaluate relies on that order for its own search. Keys may share a time when they arrive through
 * SetKeys or MoveKey, but AddKey refuses such a key.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool EarlierKey(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    // Stable, so keys with the same time keep their given order. At that time Evaluate returns the
    // value of the last of them, which makes a jump.
    std::stable_sort(keys.begin(), keys.end(), EarlierKey);
    mKeys = std::move(keys);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero below, so the curve becomes one key that holds valueStart.
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    // With both inner tangents equal to the slope, the cubic is a straight line: (0, 0) to (2, 4)
    // gives slope 2.
    float tangent = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, tangent), Keyframe(timeEnd, valueEnd, tangent, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    // These keys have zero tangents, so the curve leaves and arrives flat: a quarter of the way in
    // time covers about 0.16 of the value change.
    return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return Linear(timeStart, value, timeEnd, value);
}

float AnimationCurve::Evaluate(float time) const {
    if (mKeys.empty()) return 0.0f;
    // NaN fails both range checks below, and the search would then return end().
    if (std::isnan(time)) return mKeys.front().value;
    if (time <= mKeys.front().time) return mKeys.front().value;
    if (time >= mKeys.back().time) return mKeys.back().value;
    // First key strictly after `time`; the segment runs from the key before it.
    auto it = std::upper_bound(mKeys.begin(), mKeys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    float dt = k1.time - k0.time;
    if (!(dt > 0.0f)) return k1.value;
    // Tested before the polynomial, where an infinite tangent would give infinity or NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    float s = (time - k0.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    // Weights of the two values and two tangents; at s = 0.5 they are 0.5, 0.125, 0.5 and -0.125.
    // Tangents are slopes per unit of time, so the sum scales them by dt.
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto it = std::lower_bound(mKeys.begin(), mKeys.end(), key, EarlierKey);
    // The search stops at the first key that is not earlier, so a key at the same time can only be
    // here.
    if (it != mKeys.end() && it->time == key.time) return -1;
    it = mKeys.insert(it, key);
    return static_cast<int>(it - mKeys.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) return -1;
    // Erased first, so the returned index counts the final list: moving key 0 of times 0, 1, 2 to
    // 1.5 returns 1.
    mKeys.erase(mKeys.begin() + index);
    auto it = std::upper_bound(mKeys.begin(), mKeys.end(), key, EarlierKey);
    it = mKeys.insert(it, key);
    return static_cast<int>(it - mKeys.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    mKeys.erase(mKeys.begin() + index);
}

}  // namespace engine
