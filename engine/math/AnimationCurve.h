#pragma once
// A float curve over time: keys joined by cubic Hermite segments, held flat before the first key and
// after the last.
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v) : time(t), value(v) {}
    constexpr Keyframe(float t, float v, float in, float out) : time(t), value(v), inTangent(in), outTangent(out) {}
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time.
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // 0 for a curve without keys. A segment with an infinite tangent steps (holds its first value).
    float Evaluate(float time) const;

    // Inserts in time order; -1 (and nothing added) when a key already sits at that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    // Replaces key `index` and keeps the order; returns its new index, -1 for a bad index.
    int MoveKey(int index, const Keyframe& key);
    // Ignores a bad index.
    void RemoveKey(int index);

    const std::vector<Keyframe>& keys() const { return mKeys; }
    void SetKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(mKeys.size()); }
    // Throws std::out_of_range for a bad index.
    const Keyframe& operator[](int index) const { return mKeys.at(static_cast<std::size_t>(index)); }

private:
    std::vector<Keyframe> mKeys;
};

}  // namespace engine
