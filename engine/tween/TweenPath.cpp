/*
 * Measures a path once, in the constructor, as a table of running distances along its segments,
 * then answers lookups from that table. PointAt turns a fraction of the length into a distance,
 * finds the two samples around it and interpolates the curve parameter between them, and
 * SegmentPoint evaluates the position there. Nothing rebuilds the table later, so it holds only
 * for the points and type given at construction.
 */
#include "engine/tween/TweenPath.h"

#include <algorithm>

namespace engine {

PathShape::PathShape(std::vector<Vector3> points, PathType type, int resolution)
    : mPoints(std::move(points)), mType(type) {
    if (mPoints.size() < 2) return;
    const int perSegment = type == PathType::Linear ? 1 : std::clamp(resolution, 1, 1000);
    mSamples.reserve((mPoints.size() - 1) * static_cast<size_t>(perSegment) + 1);
    mSamples.push_back({0.0f, 0, 0.0f});
    float distance = 0.0f;
    Vector3 previous = mPoints.front();
    for (size_t seg = 0; seg + 1 < mPoints.size(); ++seg) {
        for (int k = 1; k <= perSegment; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(perSegment);
            const Vector3 p = SegmentPoint(seg, t);
            distance += Vector3::Distance(previous, p);
            previous = p;
            mSamples.push_back({distance, static_cast<uint32_t>(seg), t});
        }
    }
    mLength = distance;
}

Vector3 PathShape::SegmentPoint(size_t segment, float t) const {
    const Vector3& p1 = mPoints[segment];
    const Vector3& p2 = mPoints[segment + 1];
    if (mType == PathType::Linear) return Vector3::LerpUnclamped(p1, p2, t);
    // The end segments use their own end point as the missing neighbour.
    const Vector3& p0 = segment > 0 ? mPoints[segment - 1] : p1;
    const Vector3& p3 = segment + 2 < mPoints.size() ? mPoints[segment + 2] : p2;
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

Vector3 PathShape::PointAt(float percentage) const {
    if (mPoints.empty()) return Vector3::Zero();
    // The negated comparison also sends NaN to the first point.
    if (mPoints.size() == 1 || !(percentage > 0.0f)) return mPoints.front();
    if (percentage >= 1.0f) return mPoints.back();
    if (!(mLength > 0.0f)) return mPoints.front();
    const float d = percentage * mLength;
    // The search skips the first sample, which sits at distance 0, so `it - 1` below is a valid
    // sample.
    auto it = std::lower_bound(mSamples.begin() + 1, mSamples.end(), d,
                               [](const Sample& s, float value) { return s.distance < value; });
    if (it == mSamples.end()) return mPoints.back();
    const Sample& cur = *it;
    const Sample& prev = *(it - 1);
    const float span = cur.distance - prev.distance;
    const float frac = span > 0.0f ? (d - prev.distance) / span : 0.0f;
    // A segment ends at t = 1, which is t = 0 of the next one. Halfway between samples (segment 0,
    // t 1) and (segment 1, t 0.5), t0 becomes 0 and the result is t = 0.25 in segment 1.
    const float t0 = prev.segment == cur.segment ? prev.t : 0.0f;
    return SegmentPoint(cur.segment, t0 + (cur.t - t0) * frac);
}

}  // namespace engine
