#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/math/Math.h"

namespace engine {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol) << a.ToString() << " vs " << b.ToString();
    EXPECT_NEAR(a.y, b.y, tol) << a.ToString() << " vs " << b.ToString();
    EXPECT_NEAR(a.z, b.z, tol) << a.ToString() << " vs " << b.ToString();
}

TEST(Matrix, TrsAgreesWithTheRotationAndRoundTripsThroughTheInverse) {
    struct Case {
        Vector3 pos, euler, scale;
    } cases[] = {
        {{1, 2, 3}, {10, 20, 30}, {1, 1, 1}},
        {{-5, 0, 7}, {0, 90, 0}, {2, 3, 4}},
        {{0, 0, 0}, {300, 45, 170}, {0.5f, -1, 2}},
    };
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {-2, 5, 1}};
    for (const auto& c : cases) {
        Quaternion q = Quaternion::Euler(c.euler);
        Matrix4x4 m = Matrix4x4::TRS(c.pos, q, c.scale);
        Matrix4x4 inv = m.inverse();
        for (const auto& p : points) {
            Vector3 world = m.MultiplyPoint(p);
            ExpectNear(world, c.pos + q * Vector3::Scale(c.scale, p));
            ExpectNear(m.MultiplyPoint3x4(p), world);
            ExpectNear(inv.MultiplyPoint(world), p);
            ExpectNear(m.MultiplyVector(p), q * Vector3::Scale(c.scale, p));
        }
        Matrix4x4 prod = m * inv;
        for (int r = 0; r < 4; ++r) {
            for (int col = 0; col < 4; ++col) EXPECT_NEAR(prod(r, col), r == col ? 1.0f : 0.0f, 1e-5f);
        }
        EXPECT_NEAR(m.determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-4f);
        ExpectNear(m.GetPosition(), c.pos);
    }
    Matrix4x4 rotOnly = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 2, 2});
    EXPECT_NEAR(std::fabs(Quaternion::Dot(rotOnly.rotation(), Quaternion::Euler(10, 20, 30))), 1.0f, 1e-5f);
    ExpectNear(rotOnly.lossyScale(), {2, 2, 2});
}

TEST(Matrix, ElementsProjectionAndSingularCases) {
    Matrix4x4 t = Matrix4x4::Translate({4, 5, 6});
    EXPECT_EQ(t(0, 3), 4.0f);
    EXPECT_EQ(t.GetColumn(3), Vector4(4, 5, 6, 1));
    EXPECT_EQ(t.GetRow(1), Vector4(0, 1, 0, 5));
    EXPECT_EQ(t.transpose().GetRow(3), Vector4(4, 5, 6, 1));
    EXPECT_THROW((void)t(4, 0), std::out_of_range);
    EXPECT_THROW((void)t.GetColumn(-1), std::out_of_range);
    EXPECT_EQ(t * Vector4(1, 1, 1, 1), Vector4(5, 6, 7, 1));
    EXPECT_EQ(t * Vector4(1, 1, 1, 0), Vector4(1, 1, 1, 0));
    EXPECT_TRUE(Matrix4x4::Identity().isIdentity());
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::Zero());

    // A point on the near plane maps to depth -1, on the far plane to +1 (view looks down -z).
    Matrix4x4 p = Matrix4x4::Perspective(90.0f, 2.0f, 1.0f, 10.0f);
    ExpectNear(p.MultiplyPoint({0, 0, -1}), {0, 0, -1});
    ExpectNear(p.MultiplyPoint({0, 0, -10}), {0, 0, 1});
    ExpectNear(p.MultiplyPoint({2, 1, -1}), {1, 1, -1});
    Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 0.5f, 20);
    ExpectNear(o.MultiplyPoint({4, -2, -0.5f}), {1, -1, -1});
    LogCapture capture;
    EXPECT_EQ(Matrix4x4::Perspective(0.0f, 1.0f, 1.0f, 10.0f), Matrix4x4::Identity());
    EXPECT_EQ(Matrix4x4::Ortho(1, 1, 0, 1, 0, 1), Matrix4x4::Identity());

    Matrix4x4 look = Matrix4x4::LookAt({0, 0, 0}, {5, 0, 0}, Vector3::Up());
    ExpectNear(look.MultiplyVector(Vector3::Forward()), {1, 0, 0});
}

TEST(PlaneTest, RaycastAndDistances) {
    Plane ground(Vector3::Up(), Vector3(0, 2, 0));
    EXPECT_FLOAT_EQ(ground.distance, -2.0f);
    struct Case {
        Ray ray;
        bool hit;
        float enter;
    } cases[] = {
        {Ray({0, 10, 0}, {0, -1, 0}), true, 8.0f},
        {Ray({3, 5, 0}, {0, -3, 4}), true, 5.0f},    // direction normalised: 3 down per 5 along
        {Ray({0, 10, 0}, {0, 1, 0}), false, -8.0f},  // plane behind: negative distance
        {Ray({0, 10, 0}, {1, 0, 0}), false, 0.0f},   // parallel
        {Ray({0, 2, 0}, {0, -1, 0}), false, 0.0f},   // starts on the plane
    };
    for (const auto& c : cases) {
        float enter = 123.0f;
        EXPECT_EQ(ground.Raycast(c.ray, enter), c.hit) << c.ray.ToString();
        EXPECT_NEAR(enter, c.enter, 1e-4f) << c.ray.ToString();
    }
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({7, -1, 3}), -3.0f);
    EXPECT_TRUE(ground.GetSide({0, 3, 0}));
    EXPECT_FALSE(ground.SameSide({0, 3, 0}, {0, 1, 0}));
    ExpectNear(ground.ClosestPointOnPlane({4, 9, -1}), {4, 2, -1});
    Plane moved = Plane::Translate(ground, {1, 3, 0});
    EXPECT_NEAR(moved.GetDistanceToPoint({0, 5, 0}), 0.0f, 1e-6f);  // moved up with the translation
    Plane three({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    ExpectNear(three.normal, Vector3::Up());
    ground.Flip();
    EXPECT_FALSE(ground.GetSide({0, 3, 0}));
}

TEST(BoundsTest, RayIntersectionContainmentAndGrowth) {
    Bounds box({0, 0, 0}, {2, 2, 2});
    struct Case {
        Ray ray;
        bool hit;
        float distance;
    } cases[] = {
        {Ray({-5, 0, 0}, {1, 0, 0}), true, 4.0f},
        {Ray({0, 10, 0}, {0, -1, 0}), true, 9.0f},
        {Ray({-5, 5, 0}, {1, 0, 0}), false, 0.0f},   // parallel outside a slab
        {Ray({5, 0, 0}, {1, 0, 0}), false, 0.0f},    // pointing away
        {Ray({0, 0, 0}, {0, 0, 1}), true, -1.0f},    // starts inside
        {Ray({-3, -3, 0}, {1, 1, 0}), true, 2.8284271f},
        {Ray({-3, 0, 0}, {1, 3, 0}), false, 0.0f},   // passes above
    };
    for (const auto& c : cases) {
        float d = 42.0f;
        EXPECT_EQ(box.IntersectRay(c.ray, d), c.hit) << c.ray.ToString();
        EXPECT_NEAR(d, c.distance, 1e-4f) << c.ray.ToString();
    }
    EXPECT_TRUE(box.Contains({1, 1, 1}));
    EXPECT_FALSE(box.Contains({1.01f, 0, 0}));
    EXPECT_TRUE(box.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));
    EXPECT_FALSE(box.Intersects(Bounds({2.5f, 0, 0}, {0.5f, 2, 2})));
    ExpectNear(box.ClosestPoint({5, 0.5f, -3}), {1, 0.5f, -1});
    EXPECT_FLOAT_EQ(box.SqrDistance({3, 0, 0}), 4.0f);
    box.Encapsulate(Vector3(3, 0, 0));
    ExpectNear(box.min(), {-1, -1, -1});
    ExpectNear(box.max(), {3, 1, 1});
    box.Encapsulate(Bounds({0, 5, 0}, {1, 1, 1}));
    ExpectNear(box.max(), {3, 5.5f, 1});
    box.Expand(2.0f);
    ExpectNear(box.size(), {6, 8.5f, 4});
}

TEST(RectTest, EdgesContainmentAndNormalisedPoints) {
    Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.max(), Vector2(40, 60));
    EXPECT_EQ(r.center(), Vector2(25, 40));
    EXPECT_TRUE(r.Contains({10, 20}));
    EXPECT_FALSE(r.Contains({40, 30}));  // max edge excluded
    Rect inverted(40, 60, -30, -40);
    EXPECT_FALSE(inverted.Contains({20, 30}));
    EXPECT_TRUE(inverted.Contains({20, 30}, true));
    EXPECT_TRUE(r.Overlaps(Rect(39, 59, 5, 5)));
    EXPECT_FALSE(r.Overlaps(Rect(40, 20, 5, 5)));  // touching edges do not overlap
    EXPECT_TRUE(r.Overlaps(inverted, true));
    EXPECT_EQ(Rect::NormalizedToPoint(r, {0.5f, 1.0f}), Vector2(25, 60));
    EXPECT_EQ(Rect::PointToNormalized(r, {25, 100}), Vector2(0.5f, 1.0f));
    EXPECT_EQ(Rect::PointToNormalized(Rect(0, 0, 0, 0), {3, 3}), Vector2(0, 0));
    Rect s = r;
    s.SetXMin(0);
    EXPECT_EQ(s, Rect(0, 20, 40, 40));
    s.SetCenter({0, 0});
    EXPECT_EQ(s, Rect(-20, -20, 40, 40));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
    EXPECT_EQ(r.ToString(), "(x:10.00, y:20.00, width:30.00, height:40.00)");
    RectInt ri(0, 0, 4, 4);
    EXPECT_TRUE(ri.Contains({3, 3}));
    EXPECT_FALSE(ri.Contains({4, 0}));
}

}  // namespace
}  // namespace engine
