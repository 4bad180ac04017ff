#pragma once
// The shape of a path tween: waypoints joined by straight lines or by a Catmull-Rom spline, walked at
// constant speed.
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

enum class PathType { Linear, CatmullRom };

// How a path tween that orients its object turns it along the path.
enum class PathMode {
    Ignore,          // the rotation is left alone
    Full3D,          // forward along the path
    TopDown2D,       // forward along the path projected on the ground plane (turns about y)
    Sidescroller2D,  // x axis along the path projected on the x-y plane (turns about z)
};

class PathShape {
public:
    PathShape() = default;
    // `resolution`: samples per spline segment used to measure the length (at least 1; linear paths need
    // none). Fewer than two points make a path of length 0.
    PathShape(std::vector<Vector3> points, PathType type, int resolution = 10);

    // The point at `percentage` (0 to 1) of the path's length; the first point below 0, the last at 1
    // or above (exactly), the zero vector for a path without points.
    Vector3 PointAt(float percentage) const;
    float length() const { return mLength; }
    const std::vector<Vector3>& points() const { return mPoints; }
    PathType type() const { return mType; }

private:
    struct Sample {
        float distance;
        uint32_t segment;
        float t;
    };
    Vector3 SegmentPoint(size_t segment, float t) const;

    std::vector<Vector3> mPoints;
    PathType mType = PathType::Linear;
    std::vector<Sample> mSamples;
    float mLength = 0.0f;
};

}  // namespace engine
