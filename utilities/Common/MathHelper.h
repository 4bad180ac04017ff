#pragma once
// Angles, directions, rounding, base-2 and hexadecimal texts, distances and weighted picks. Angles are
// in degrees unless a name says radians.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
}

namespace Utilities::Common {

class MathHelper {
public:
    // Unsigned angle between two directions, degrees.
    static float CalcAngle(const engine::Vector3& dir1, const engine::Vector3& dir2);
    static float CalcAngle(const engine::Vector2& direction);
    // Euler angles in [0, 360) of the turn from the forward axis to toDir - fromDir.
    static engine::Vector3 CalcAngle360(const engine::Vector3& fromDir, const engine::Vector3& toDir);
    static float CalcAngle360X(const engine::Vector3& fromDir, const engine::Vector3& toDir) {
        return CalcAngle360(fromDir, toDir).x;
    }
    static float CalcAngle360Y(const engine::Vector3& fromDir, const engine::Vector3& toDir) {
        return CalcAngle360(fromDir, toDir).y;
    }
    static float CalcAngle360Z(const engine::Vector3& fromDir, const engine::Vector3& toDir) {
        return CalcAngle360(fromDir, toDir).z;
    }
    static engine::Vector3 RandomPointOnSphere(float radius);
    static engine::Vector3 RandomPointOnCircleEdge_XZ(const engine::Vector3& pCenter, float pRadius);
    static engine::Vector2 RandomPointOnCircleEdge_XY(const engine::Vector2& pCenter, float pRadius);
    // Positive when the target is in front of the root.
    static float Dot(const engine::Transform* pRoot, const engine::Transform* pTarget);
    static float Area(const engine::Vector2& a, const engine::Vector2& b, const engine::Vector2& c);
    static bool IsInside(const engine::Vector2& a, const engine::Vector2& b, const engine::Vector2& c,
                         const engine::Vector2& p);
    static engine::Vector3 DirOfYAngle(float angle);
    static engine::Vector3 DirOfXAngle(float angle);
    static engine::Vector3 DirOfZAngle(float angle);
    static engine::Vector3 DirOfAngle(const engine::Vector3& angles);
    static bool IsBetween(const engine::Vector2& from, const engine::Vector2& to, const engine::Vector2& mid);
    static bool IsBetweenXZ(const engine::Vector3& from, const engine::Vector3& to, const engine::Vector3& mid);
    static bool IsBetween(const engine::Vector3& from, const engine::Vector3& to, const engine::Vector3& mid);
    static engine::Vector3 CalcPosition(const engine::Vector3& pRootPos, float pDistance, const engine::Vector3& pDir);
    // Half to even at `pDecimal` places.
    static float Round(float pValue, int pDecimal);
    static engine::Vector2 Round(const engine::Vector2& v, int pDecimal);
    static engine::Vector3 Round(const engine::Vector3& v, int pDecimal);
    static engine::Vector3 LeftDirection(const engine::Vector3& pFoward, const engine::Vector3& pUp);
    static engine::Vector3 RightDirection(const engine::Vector3& pFoward, const engine::Vector3& pUp);
    static engine::Vector3 LeftDirectionXZ(const engine::Vector3& f) { return {-f.z, -f.y, f.x}; }
    static engine::Vector3 RightDirectionXZ(const engine::Vector3& f) { return {f.z, f.y, -f.x}; }
    static std::string IntToBinary(int val, int bits);
    static float Lerp(float from, float to, float factor) { return (1.0f - factor) * from + factor * to; }
    static int ClampIndex(int val, int max);
    static int RepeatIndex(int val, int max);
    static float WrapAngle(float angle);
    static int HexToDecimal(char ch);
    static char DecimalToHexChar(int num);
    static std::string DecimalToHex8(int num);
    static std::string DecimalToHex24(int num);
    static std::string DecimalToHex32(int num);
    static float DistancePointToLineSegment(const engine::Vector2& point, const engine::Vector2& a,
                                            const engine::Vector2& b);
    // 0 inside the 4-corner polygon, else the distance to its nearest edge.
    static float DistanceToRectangle(const std::vector<engine::Vector2>& screenPoints, const engine::Vector2& mousePos);
    // The same for world corners, taken to screen points with `camera`.
    static float DistanceToRectangle(const std::vector<engine::Vector3>& worldPoints, const engine::Vector2& mousePos,
                                     const engine::Camera* camera);
    static int VectorCompareXYZ(const engine::Vector3& value1, const engine::Vector3& value2);
    // Whether the angle's cosine is at least those of both limits (all in degrees).
    static bool InsideAngle(float angle, float minAngle, float maxAngle);
    static engine::Vector2 GetPosOnCircle(float pAngleDeg, float pRadius);
    static engine::Vector3 GetPosOnCircle(const engine::Vector3& pRoot, float pAngleDeg, float pRadius);
    static float SinDeg(float deg);
    static float CosDeg(float deg);
    static float TanDeg(float deg);
    static float SinRad(float rad);
    static float CosRad(float rad);
    static float Ded2Rad(float deg);
    static float Tad2Deg(float rad);
    static float AngleDeg(const engine::Vector2& pFrom, const engine::Vector2& pTo);
    static float AtanDeg(float dy, float dx);
    static float AtanRad(float dy, float dx);
    // Weighted pick: the first index whose running sum exceeds a draw in [0, total]; -1 when none does
    // (all weights 0, or a draw equal to the total). An empty list also logs an error.
    static int GetRandomIndexFromChances(const std::vector<float>& chances);
    static int GetRandomIndexFromChances(const std::vector<int>& chances);
    static int Sum(const std::vector<int>& pNumbers);
};

class MathExtension {
public:
    static int Sign(int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }
    static int Sign(float v) { return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0); }
    static engine::Vector3 Round(const engine::Vector3& pVector, int pDecimal) { return MathHelper::Round(pVector, pDecimal); }
    // Groups of 8 digits from the top bit, a blank before bits 24, 16 and 8.
    static std::string ToBinary(int val, int bits);
    static float ToPositiveAngle(float angle);
    static engine::Vector3 ToPositiveAngle(const engine::Vector3& angles);
    static float DistanceTo(const engine::Transform* pRoot, const engine::Vector3& pTarget);
    static float DistanceTo(const engine::Vector3& pRoot, const engine::Vector3& pTarget);
    static float DistanceTo(const engine::Transform* pRoot, const engine::Component* pTarget);
};

}  // namespace Utilities::Common
