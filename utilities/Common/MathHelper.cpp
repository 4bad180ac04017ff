/*
 * Calculates angles, directions, distances, roundings, digit texts and weighted picks. The only
 * state kept here between calls is the generator behind the sphere points; circle points and
 * weighted picks draw from engine::Random instead. Larger methods build on smaller ones: the
 * triangle test adds up areas, and the rectangle distance for world corners goes through screen
 * points, side tests and segment distances. The int and float picks share one template, so they
 * treat empty lists and zero weights alike.
 */
#include "utilities/Common/MathHelper.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

#include "engine/base/Log.h"
#include "engine/math/Maths.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/text/NumberFormat.h"

namespace Utilities::Common {

using engine::Maths;
using engine::Vector2;
using engine::Vector3;

float MathHelper::CalcAngle(const Vector3& dir1, const Vector3& dir2) {
    float d = Vector3::Dot(dir1.Normalized(), dir2.Normalized());
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN,
    // hence the clamp.
    return std::acos(std::clamp(d, -1.0f, 1.0f)) * Maths::Rad2Deg;
}

// Measured counterclockwise from the x axis, from -180 to 180: (0, 1) gives 90 and (0, -1) gives
// -90.
float MathHelper::CalcAngle(const Vector2& direction) { return std::atan2(direction.y, direction.x) * Maths::Rad2Deg; }

Vector3 MathHelper::CalcAngle360(const Vector3& fromDir, const Vector3& toDir) {
    // The arguments act as points: only their difference matters, so moving both by the same
    // offset changes nothing.
    return engine::Quaternion::FromToRotation(Vector3::Forward(), toDir - fromDir).EulerAngles();
}

Vector3 MathHelper::RandomPointOnSphere(float radius) {
    // The class library's generator, seeded from the clock.
    static std::mt19937 gen(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    double u = unit(gen), v = unit(gen);
    double theta = 2.0 * M_PI * u;
    // The acos spreads the points evenly over the surface; drawing phi itself evenly would crowd
    // them at the poles. For example, v = 0.5 gives phi = pi/2, which is the circle at z = 0.
    double phi = std::acos(2.0 * v - 1.0);
    return {static_cast<float>(radius * std::sin(phi) * std::cos(theta)),
            static_cast<float>(radius * std::sin(phi) * std::sin(theta)), static_cast<float>(radius * std::cos(phi))};
}

Vector3 MathHelper::RandomPointOnCircleEdge_XZ(const Vector3& pCenter, float pRadius) {
    // Normalizing moves a point of the disc out to its edge. The flat y then becomes world z, so
    // the height stays that of the centre.
    Vector2 p = engine::Random::InsideUnitCircle().Normalized() * pRadius;
    return {pCenter.x + p.x, pCenter.y, pCenter.z + p.y};
}

Vector2 MathHelper::RandomPointOnCircleEdge_XY(const Vector2& pCenter, float pRadius) {
    return pCenter + engine::Random::InsideUnitCircle().Normalized() * pRadius;
}

float MathHelper::Dot(const engine::Transform* pRoot, const engine::Transform* pTarget) {
    // The offset is not normalized, so the value grows with distance and is no cosine. Both
    // pointers must be non-null.
    return Vector3::Dot(pRoot->forward(), pTarget->position() - pRoot->position());
}

float MathHelper::Area(const Vector2& a, const Vector2& b, const Vector2& c) {
    // Half the cross-product sum, made positive so the corner order does not matter: (0,0), (4,0),
    // (0,3) gives 12 * 0.5 = 6.
    return std::fabs((a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y)) * 0.5f);
}

// Splits the triangle at p into three: inside or on an edge their areas add up to the whole,
// outside they add up to more. The tolerance is 1e-4 for areas up to 1 and grows in proportion
// above that, because float error grows too; an area of 50 allows 0.005.
bool MathHelper::IsInside(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& p) {
    float whole = Area(a, b, c);
    float parts = Area(p, b, c) + Area(a, p, c) + Area(a, b, p);
    return std::fabs(whole - parts) <= 1e-4f * std::max(1.0f, whole);
}

Vector3 MathHelper::DirOfYAngle(float angle) {
    float r = angle * Maths::Deg2Rad;
    // Angle 0 points along +z and 90 along +x.
    return {std::sin(r), 0.0f, std::cos(r)};
}
Vector3 MathHelper::DirOfXAngle(float angle) { return engine::Quaternion::Euler(angle, 0, 0) * Vector3::Forward(); }
Vector3 MathHelper::DirOfZAngle(float angle) { return engine::Quaternion::Euler(0, 0, angle) * Vector3::Forward(); }
Vector3 MathHelper::DirOfAngle(const Vector3& angles) { return engine::Quaternion::Euler(angles) * Vector3::Forward(); }

namespace {
float Cross2(float ax, float ay, float bx, float by) { return ax * by - ay * bx; }
// A zero on either side gives false, so a mid lying exactly along from or to does not count as
// between.
bool OppositeSigns(float a, float b) { return (a < 0.0f && b > 0.0f) || (a > 0.0f && b < 0.0f); }
}  // namespace

bool MathHelper::IsBetween(const Vector2& from, const Vector2& to, const Vector2& mid) {
    // With from (1,0), to (0,1) and mid (1,1) the products are 1 and -1, so the signs differ and
    // the result is true.
    return OppositeSigns(Cross2(from.x, from.y, mid.x, mid.y), Cross2(to.x, to.y, mid.x, mid.y));
}

bool MathHelper::IsBetweenXZ(const Vector3& from, const Vector3& to, const Vector3& mid) {
    return OppositeSigns(Cross2(from.x, from.z, mid.x, mid.z), Cross2(to.x, to.z, mid.x, mid.z));
}

bool MathHelper::IsBetween(const Vector3& from, const Vector3& to, const Vector3& mid) {
    // The plane of the three directions: drop the axis on which they all agree.
    if (from.x == to.x && to.x == mid.x)
        return OppositeSigns(Cross2(from.y, from.z, mid.y, mid.z), Cross2(to.y, to.z, mid.y, mid.z));
    if (from.y == to.y && to.y == mid.y) return IsBetweenXZ(from, to, mid);
    // Reached when neither x nor y is exactly equal in all three; z is then left out of the test.
    return OppositeSigns(Cross2(from.x, from.y, mid.x, mid.y), Cross2(to.x, to.y, mid.x, mid.y));
}

Vector3 MathHelper::CalcPosition(const Vector3& pRootPos, float pDistance, const Vector3& pDir) {
    // The length of pDir has no effect, and a negative pDistance goes the opposite way.
    return pRootPos + pDir.Normalized() * pDistance;
}

float MathHelper::Round(float pValue, int pDecimal) {
    float scale = std::pow(10.0f, static_cast<float>(pDecimal));
    // nearbyint follows the current rounding mode, by default half to even: at 0 places 2.5 gives
    // 2 and 3.5 gives 4.
    return std::nearbyint(pValue * scale) / scale;
}
Vector2 MathHelper::Round(const Vector2& v, int d) { return {Round(v.x, d), Round(v.y, d)}; }
Vector3 MathHelper::Round(const Vector3& v, int d) { return {Round(v.x, d), Round(v.y, d), Round(v.z, d)}; }

Vector3 MathHelper::LeftDirection(const Vector3& f, const Vector3& up) { return -Vector3::Cross(f, up); }
Vector3 MathHelper::RightDirection(const Vector3& f, const Vector3& up) { return Vector3::Cross(f, up); }

std::string MathHelper::IntToBinary(int val, int bits) { return MathExtension::ToBinary(val, bits); }

int MathHelper::ClampIndex(int val, int max) {
    if (val < 0) return 0;
    // max is a count, not the last index: val 5 with max 5 gives 4. It must be at least 1 for the
    // result to be a usable index.
    if (val >= max) return max - 1;
    return val;
}

int MathHelper::RepeatIndex(int val, int max) {
    // Also keeps the remainder below from dividing by zero.
    if (max < 1) return 0;
    int r = val % max;
    // The remainder takes the sign of val, so -1 with max 5 is -1 and is lifted to 4.
    return r < 0 ? r + max : r;
}

float MathHelper::WrapAngle(float angle) {
    // Infinity minus 360 is still infinity, so the loops below would never end.
    if (!std::isfinite(angle)) return angle;
    // Large values first by remainder: stepping by 360 would never end where 360 is below the spacing.
    if (std::fabs(angle) > 720.0f) angle = std::fmod(angle, 360.0f);
    while (angle > 180.0f) angle -= 360.0f;
    while (angle < -180.0f) angle += 360.0f;
    // Both ends of the range can come out: 540 ends at 180 and -540 at -180.
    return angle;
}

int MathHelper::HexToDecimal(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    // Any other character gives the same value as 'F', so a caller that must tell them apart has
    // to check first.
    return 15;
}

char MathHelper::DecimalToHexChar(int num) {
    // Values outside 0 to 15 are pulled to the nearer end.
    if (num > 15) return 'F';
    if (num < 0) return '0';
    if (num < 10) return static_cast<char>('0' + num);
    return static_cast<char>('A' + num - 10);
}

std::string MathHelper::DecimalToHex8(int num) { return engine::Format(num, "X2"); }
std::string MathHelper::DecimalToHex24(int num) { return engine::Format(num, "X6"); }
std::string MathHelper::DecimalToHex32(int num) { return engine::Format(num, "X8"); }

float MathHelper::DistancePointToLineSegment(const Vector2& point, const Vector2& a, const Vector2& b) {
    Vector2 ab = b - a;
    float len2 = Vector2::Dot(ab, ab);
    // Both ends coincide, and dividing by the zero length would fail.
    if (len2 == 0.0f) return Vector2::Distance(point, a);
    // t is how far along the segment the nearest point lies, held to its ends. For a (0,0), b
    // (10,0) and point (13,4), t is 1.3, cut to 1, and the distance to b is 5.
    float t = std::clamp(Vector2::Dot(point - a, ab) / len2, 0.0f, 1.0f);
    return Vector2::Distance(point, a + ab * t);
}

float MathHelper::DistanceToRectangle(const std::vector<Vector2>& pts, const Vector2& mousePos) {
    if (pts.size() < 4) {
        engine::Debug::LogError("MathHelper.DistanceToRectangle needs four corners");
        return 0.0f;
    }
    // Inside when the point is on the same side of all four edges.
    bool inside = true;
    // The first nonzero side sets the sign the others must match, so corners may run either way
    // round, but they must be listed in order around the shape.
    float sign = 0.0f;
    for (size_t i = 0; i < 4; ++i) {
        const Vector2& a = pts[i];
        const Vector2& b = pts[(i + 1) % 4];
        float c = Cross2(b.x - a.x, b.y - a.y, mousePos.x - a.x, mousePos.y - a.y);
        // A point on the line through an edge has no side there; the other edges decide.
        if (c == 0.0f) continue;
        if (sign == 0.0f)
            sign = c;
        else if ((c > 0.0f) != (sign > 0.0f))
            inside = false;
    }
    if (inside) return 0.0f;
    float best = std::numeric_limits<float>::max();
    // In a square from (0,0) to (10,10), the point (15,5) fails the side test at the edge x = 10
    // and gets 5 from it.
    for (size_t i = 0; i < 4; ++i) best = std::min(best, DistancePointToLineSegment(mousePos, pts[i], pts[(i + 1) % 4]));
    return best;
}

float MathHelper::DistanceToRectangle(const std::vector<Vector3>& worldPoints, const Vector2& mousePos,
                                      const engine::Camera* camera) {
    if (camera == nullptr) {
        engine::Debug::LogError("MathHelper.DistanceToRectangle: no camera");
        return 0.0f;
    }
    std::vector<Vector2> screen;
    screen.reserve(worldPoints.size());
    for (const Vector3& p : worldPoints) {
        const Vector3 s = camera->WorldToScreenPoint(p);
        // Depth is dropped. Too few corners are caught by the overload called below.
        screen.emplace_back(s.x, s.y);
    }
    return DistanceToRectangle(screen, mousePos);
}

// Orders by x, then y, then z with exact comparison, so tiny rounding differences count.
int MathHelper::VectorCompareXYZ(const Vector3& a, const Vector3& b) {
    if (a.x != b.x) return a.x < b.x ? -1 : 1;
    if (a.y != b.y) return a.y < b.y ? -1 : 1;
    if (a.z != b.z) return a.z < b.z ? -1 : 1;
    return 0;
}

bool MathHelper::InsideAngle(float angle, float minAngle, float maxAngle) {
    // Degrees to radians with pi (a bare division by 180 compares the wrong angles).
    float c = std::cos(angle * Maths::Deg2Rad);
    // Cosine ignores the sign of an angle, so with limits -30 and 30 both 20 and -20 pass.
    return c >= std::cos(minAngle * Maths::Deg2Rad) && c >= std::cos(maxAngle * Maths::Deg2Rad);
}

Vector2 MathHelper::GetPosOnCircle(float a, float r) {
    float rad = a * Maths::Deg2Rad;
    // Starts at +x and turns towards +y: 90 degrees gives about (0, r).
    return {r * std::cos(rad), r * std::sin(rad)};
}

Vector3 MathHelper::GetPosOnCircle(const Vector3& root, float a, float r) {
    float rad = a * Maths::Deg2Rad;
    // Unlike the flat overload this starts at +z and turns towards +x, as DirOfYAngle does, at the
    // height of root.
    return root + Vector3(r * std::sin(rad), 0.0f, r * std::cos(rad));
}

float MathHelper::SinDeg(float deg) { return std::sin(deg * Maths::Deg2Rad); }
float MathHelper::CosDeg(float deg) { return std::cos(deg * Maths::Deg2Rad); }
float MathHelper::TanDeg(float deg) { return std::tan(deg * Maths::Deg2Rad); }
float MathHelper::SinRad(float rad) { return std::sin(rad); }
float MathHelper::CosRad(float rad) { return std::cos(rad); }
float MathHelper::Ded2Rad(float deg) { return deg * Maths::Deg2Rad; }
float MathHelper::Tad2Deg(float rad) { return rad * Maths::Rad2Deg; }
float MathHelper::AngleDeg(const Vector2& pFrom, const Vector2& pTo) {
    return std::atan2(pTo.y - pFrom.y, pTo.x - pFrom.x) * Maths::Rad2Deg;
}
float MathHelper::AtanDeg(float dy, float dx) { return std::atan2(dy, dx) * Maths::Rad2Deg; }
float MathHelper::AtanRad(float dy, float dx) { return std::atan2(dy, dx); }

namespace {
template <class W>
int PickFromChances(const std::vector<W>& chances) {
    if (chances.empty()) {
        engine::Debug::LogError("MathHelper.GetRandomIndexFromChances: no chances to pick from");
        return -1;
    }
    // Weights need not add up to 1, since the draw is scaled to their total.
    float total = 0.0f;
    for (W c : chances) total += static_cast<float>(c);
    const float r = engine::Random::Range(0.0f, total);
    float running = 0.0f;
    for (size_t i = 0; i < chances.size(); ++i) {
        running += static_cast<float>(chances[i]);
        // Weights 1, 3, 0 and a draw of 2.5 give running sums 1 and 4, so index 1 is picked. The
        // strict comparison keeps a zero weight from being picked, even on a draw of 0.
        if (running > r) return static_cast<int>(i);
    }
    // No index qualifies (all weights 0, or a draw equal to the total).
    return -1;
}
}  // namespace

int MathHelper::GetRandomIndexFromChances(const std::vector<float>& chances) { return PickFromChances(chances); }
int MathHelper::GetRandomIndexFromChances(const std::vector<int>& chances) { return PickFromChances(chances); }

int MathHelper::Sum(const std::vector<int>& pNumbers) {
    // Summing in 64 bits avoids overflow on the way; INT_MAX and 1 then come out as INT_MIN.
    int64_t s = 0;
    for (int v : pNumbers) s += v;
    // Wraps like 32-bit addition would, without signed overflow.
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(s)));
}

// ---- MathExtension ----

std::string MathExtension::ToBinary(int val, int bits) {
    std::string out;
    // Unsigned, so a negative value shows its two's complement bits.
    const uint32_t u = static_cast<uint32_t>(val);
    for (int b = bits; b >= 1; --b) {
        if (b == 24 || b == 16 || b == 8) out.push_back(' ');
        // Shifting by 32 or more is undefined, so digits above bit 32 are written as 0. The value
        // 5 with 10 bits gives "00 00000101".
        out.push_back(b - 1 < 32 && ((u >> (b - 1)) & 1u) ? '1' : '0');
    }
    return out;
}

float MathExtension::ToPositiveAngle(float angle) {
    if (!std::isfinite(angle)) return angle;
    // The remainder spares many steps for large negatives: -800 becomes -80, then 280.
    if (angle < -720.0f) angle = std::fmod(angle, 360.0f);
    while (angle < 0.0f) angle += 360.0f;
    // Only negative angles are changed: -90 gives 270, while 400 stays 400.
    return angle;
}

Vector3 MathExtension::ToPositiveAngle(const Vector3& a) {
    return {ToPositiveAngle(a.x), ToPositiveAngle(a.y), ToPositiveAngle(a.z)};
}

float MathExtension::DistanceTo(const engine::Transform* pRoot, const Vector3& pTarget) {
    return Vector3::Distance(pRoot->position(), pTarget);
}
float MathExtension::DistanceTo(const Vector3& pRoot, const Vector3& pTarget) { return Vector3::Distance(pRoot, pTarget); }
float MathExtension::DistanceTo(const engine::Transform* pRoot, const engine::Component* pTarget) {
    return Vector3::Distance(pRoot->position(), pTarget->transform()->position());
}

}  // namespace Utilities::Common
