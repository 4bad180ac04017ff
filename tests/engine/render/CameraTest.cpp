/*
 * Checks the camera's conversions between world, viewport and screen space, the frustum planes and
 * renderer visibility built on them, and the screen settings they depend on. Expected values come
 * from plain trigonometry on a default 1080 x 1920 screen, or from converting a point and back
 * again. Results are read right after each setter with no frame steps, so these tests rely on
 * changes taking effect at once. Camera and Screen are also reached through static calls, so a
 * camera or size left over from one part of a test affects the next.
 */
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "tests/engine/render/RenderTestUtil.h"

using namespace engine;

namespace {
// Position and tag are set before the Camera is added, so they are in place when it comes into
// being. Rotation is left alone, so the camera looks along +z. Pass false for tagged to get a
// camera that counts among all cameras but is no candidate for main.
Camera* MakeCamera(const Vector3& pos, bool tagged = true) {
    GameObject* go = GameObject::Create("Camera");
    if (tagged) go->SetTag("MainCamera");
    go->transform()->SetPosition(pos);
    return go->AddComponent<Camera>();
}
}  // namespace

class CameraTest : public RenderTest {};

TEST_F(CameraTest, MainCameraIsFirstEnabledTaggedCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    // An enabled camera without the tag does not become the main one.
    Camera* untagged = MakeCamera(Vector3::Zero(), false);
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = MakeCamera(Vector3::Zero());
    Camera* b = MakeCamera(Vector3::Zero());
    EXPECT_EQ(Camera::main(), a);
    // Disabling the component and deactivating its object both take a camera out of the running.
    // The tagged camera created next then moves up.
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Just the untagged camera is still enabled. DestroyImmediate takes it off the list without
    // waiting for a step.
    EXPECT_EQ(Camera::allCamerasCount(), 1);
    Object::DestroyImmediate(untagged->gameObject());
    EXPECT_EQ(Camera::allCamerasCount(), 0);
}

TEST_F(CameraTest, PerspectiveProjectionAtKnownScreen) {
    // Default portrait screen 1080 x 1920; 60 degrees vertical.
    Camera* cam = MakeCamera(Vector3::Zero());
    EXPECT_FLOAT_EQ(cam->aspect(), 1080.0f / 1920.0f);
    EXPECT_VEC3_NEAR(cam->WorldToScreenPoint({0, 0, 10}), Vector3(540, 960, 10), 1e-3f);
    // A point on the top edge of the view at depth d has y = d * tan(30 deg).
    float d = 10.0f;
    float top = d * std::tan(30.0f * Maths::Deg2Rad);
    // The field of view is vertical, so the half width is the half height times the aspect: 5.774
    // x 0.5625 = 3.248 at depth 10.
    float right = top * cam->aspect();
    // The z of a viewport point stays the depth in world units; it is not squeezed into 0 to 1.
    EXPECT_VEC3_NEAR(cam->WorldToViewportPoint({right, top, d}), Vector3(1, 1, d), 1e-4f);
    EXPECT_VEC3_NEAR(cam->WorldToScreenPoint({-right, -top, d}), Vector3(0, 0, d), 1e-2f);
    // A point behind the camera has negative depth.
    EXPECT_LT(cam->WorldToViewportPoint({0, 0, -5}).z, 0.0f);
}

TEST_F(CameraTest, RoundTripsPerspectiveAndOrthographic) {
    struct Case {
        int w, h;
        bool ortho;
        Vector3 pos;
        Vector3 euler;
        Rect viewport;
    };
    // The cases mix screen shapes, turned cameras and partial viewports. On the 1920 wide screen
    // the rect covers pixels 480 to 1440, so screen x = 0 maps to viewport x = (0 - 480) / 960 =
    // -0.5. Conversions must hold outside the rect too.
    const Case cases[] = {
        {1080, 1920, false, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}},
        {1080, 2400, false, {3, -2, 7}, {20, 45, 10}, {0, 0, 1, 1}},
        {1920, 1080, false, {0, 5, -10}, {30, 0, 0}, {0.25f, 0, 0.5f, 1}},
        {1080, 1920, true, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}},
        {1536, 2048, true, {4, 4, 4}, {10, 200, 0}, {0, 0.5f, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.ortho ? " ortho" : " persp"));
        Screen::SetSize(c.w, c.h);
        Camera* cam = MakeCamera(c.pos);
        cam->transform()->SetEulerAngles(c.euler);
        cam->SetOrthographic(c.ortho);
        cam->SetRect(c.viewport);
        // Opposite corners, the centre and one point between, each at its own depth. No depth is
        // 0: there all rays of a perspective camera meet at the eye, and the pixel could not be
        // recovered.
        const Vector3 screens[] = {{0, 0, 5}, {100, 250, 1}, {c.w * 0.5f, c.h * 0.5f, 20}, {float(c.w), float(c.h), 3}};
        for (const Vector3& s : screens) {
            Vector3 world = cam->ScreenToWorldPoint(s);
            EXPECT_VEC3_NEAR(cam->WorldToScreenPoint(world), s, 2e-2f);
            // The z of a screen point is its depth along the camera's forward axis.
            EXPECT_NEAR(Vector3::Dot(world - c.pos, cam->transform()->forward()), s.z, 1e-3f);
        }
        // The first point is 4 units straight ahead whatever the rotation. The second is fixed in
        // the world and can end up behind a turned camera, as in the case with a yaw of 200
        // degrees.
        const Vector3 worlds[] = {c.pos + cam->transform()->forward() * 4.0f, {1, 2, 30}};
        for (const Vector3& w : worlds) {
            Vector3 v = cam->WorldToViewportPoint(w);
            // Points at or behind the eye plane are left out of the round trip.
            if (v.z <= 0.0f) continue;
            EXPECT_VEC3_NEAR(cam->ViewportToWorldPoint(v), w, 2e-3f);
            EXPECT_VEC3_NEAR(cam->ScreenToViewportPoint(cam->ViewportToScreenPoint(v)), v, 1e-4f);
        }
        // Removes the camera before the next case, so that each case runs with its own camera
        // alone.
        Object::DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraTest, OrthographicMapsSizeToViewportEdges) {
    Camera* cam = MakeCamera({0, 0, -10});
    cam->SetOrthographic(true);
    // The orthographic size is half the view's height, so the top edge lies at y = 5. The world
    // point at z = 0 is 10 in front of the camera at z = -10.
    cam->SetOrthographicSize(5.0f);
    // Portrait 1080 x 1920: half width = 5 * 0.5625 = 2.8125.
    EXPECT_VEC3_NEAR(cam->WorldToViewportPoint({2.8125f, 5, 0}), Vector3(1, 1, 10), 1e-4f);
    EXPECT_VEC3_NEAR(cam->ViewportToWorldPoint({0, 0, 10}), Vector3(-2.8125f, -5, 0), 1e-4f);
    // Rays of an orthographic camera run parallel to its forward axis.
    Ray r = cam->ScreenPointToRay({0, 0, 0});
    EXPECT_VEC3_NEAR(r.direction, Vector3(0, 0, 1), 1e-5f);
    // The ray starts on the near plane at the pixel's own place, here the lower left corner, not
    // at the camera's position.
    EXPECT_VEC3_NEAR(r.origin, Vector3(-2.8125f, -5, -10 + cam->nearClipPlane()), 1e-4f);
}

TEST_F(CameraTest, ScreenPointToRayPassesThroughThePoint) {
    Camera* cam = MakeCamera({1, 2, 3});
    cam->transform()->SetEulerAngles({15, -30, 0});
    Vector3 s(200, 1500, 0);
    Ray r = cam->ScreenPointToRay(s);
    // The direction must have unit length for GetPoint(25) to mean 25 world units along the ray.
    EXPECT_NEAR(r.direction.Magnitude(), 1.0f, 1e-5f);
    Vector3 p = r.GetPoint(25.0f);
    Vector3 back = cam->WorldToScreenPoint(p);
    // Just x and y are compared: s carries a z of 0, while the point on the ray has a real depth.
    EXPECT_NEAR(back.x, s.x, 2e-2f);
    EXPECT_NEAR(back.y, s.y, 2e-2f);
    EXPECT_NEAR(cam->WorldToViewportPoint(r.origin).z, cam->nearClipPlane(), 1e-4f);
}

TEST_F(CameraTest, DegenerateSettingsGiveFiniteResults) {
    Camera* cam = MakeCamera(Vector3::Zero());
    // An empty rect has no width or height to divide by. The aspect falls back to 1, and
    // converting a screen point must not give infinity or NaN.
    cam->SetRect(Rect(0, 0, 0, 0));
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    Vector3 v = cam->ScreenToViewportPoint({10, 10, 1});
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    cam->SetRect(Rect(0, 0, 1, 1));
    // The angle is clamped below 180 degrees, where the tangent of the half angle has no finite
    // value.
    cam->SetFieldOfView(500.0f);
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 179.0f);
    // A point at the eye has depth 0, which the perspective division cannot use as it is.
    Vector3 p = cam->WorldToViewportPoint(Vector3::Zero());  // at the eye
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(CameraTest, FrustumPlanesOrderAndBoxTest) {
    Camera* cam = MakeCamera(Vector3::Zero());
    // With 90 degrees and an aspect of 1 the side planes stand at 45 degrees, so each side normal
    // has two parts of sqrt(0.5). At depth z the view reaches from -z to z.
    cam->SetFieldOfView(90.0f);
    cam->SetAspect(1.0f);
    cam->SetNearClipPlane(1.0f);
    cam->SetFarClipPlane(100.0f);
    auto planes = GeometryUtility::CalculateFrustumPlanes(cam);
    // Normals point inwards: left faces +x, right -x, bottom +y, top -y, near +z, far -z.
    const float s = std::sqrt(0.5f);
    EXPECT_VEC3_NEAR(planes[0].normal, Vector3(s, 0, s), 1e-4f);
    EXPECT_VEC3_NEAR(planes[1].normal, Vector3(-s, 0, s), 1e-4f);
    EXPECT_VEC3_NEAR(planes[2].normal, Vector3(0, s, s), 1e-4f);
    EXPECT_VEC3_NEAR(planes[3].normal, Vector3(0, -s, s), 1e-4f);
    EXPECT_VEC3_NEAR(planes[4].normal, Vector3(0, 0, 1), 1e-4f);
    // A plane holds the points where dot(normal, p) + distance is 0. The near plane at z = 1
    // therefore has distance -1, and the far plane, with its normal turned back, has 100.
    EXPECT_NEAR(planes[4].distance, -1.0f, 1e-3f);
    EXPECT_VEC3_NEAR(planes[5].normal, Vector3(0, 0, -1), 1e-4f);
    EXPECT_NEAR(planes[5].distance, 100.0f, 1e-2f);

    // The size is the full edge length, as Bounds takes it, not the half extent.
    struct Case {
        Vector3 center, size;
        bool inside;
    };
    // At depth 10 the right edge is at x = 10. The box at 10.4 spans 9.9 to 10.9 and counts as
    // inside, because a box needs to be only partly in view. The box at z = 0.2 ends at 0.25,
    // short of the near plane at 1.
    const Case cases[] = {
        {{0, 0, 10}, {1, 1, 1}, true},       // in front
        {{0, 0, -10}, {1, 1, 1}, false},     // behind
        {{30, 0, 10}, {1, 1, 1}, false},     // far to the right
        {{10.4f, 0, 10}, {1, 1, 1}, true},   // straddles the right plane
        {{0, 0, 150}, {1, 1, 1}, false},     // beyond the far plane
        {{0, 0, 100}, {1, 1, 2}, true},      // crosses the far plane
        {{0, 0, 50}, {500, 500, 500}, true}, // encloses the frustum
        {{0, 0, 0.2f}, {0.1f, 0.1f, 0.1f}, false},  // before the near plane
    };
    for (const Case& c : cases)
        EXPECT_EQ(GeometryUtility::TestPlanesAABB(planes, Bounds(c.center, c.size)), c.inside)
            << c.center.ToString();

    // A turned camera sees what it faces.
    cam->transform()->SetEulerAngles({0, 90, 0});
    // The planes are a snapshot and must be computed again after the camera turns. A yaw of 90
    // degrees swings the view from +z to +x.
    planes = GeometryUtility::CalculateFrustumPlanes(cam);
    EXPECT_TRUE(GeometryUtility::TestPlanesAABB(planes, Bounds({10, 0, 0}, Vector3::One())));
    EXPECT_FALSE(GeometryUtility::TestPlanesAABB(planes, Bounds({0, 0, 10}, Vector3::One())));
}

TEST_F(CameraTest, RendererVisibilityFollowsCameraLayerAndState) {
    Camera* cam = MakeCamera(Vector3::Zero());
    GameObject* go = GameObject::Create("Box");
    go->transform()->SetPosition({0, 0, 10});
    auto* mf = go->AddComponent<MeshFilter>();
    mf->SetSharedMesh(Mesh::CreateBox(Vector3::One()));
    auto* r = go->AddComponent<MeshRenderer>();
    EXPECT_EQ(r->bounds(), Bounds({0, 0, 10}, Vector3::One()));
    EXPECT_TRUE(r->isVisible());
    r->SetEnabled(false);
    EXPECT_FALSE(r->isVisible());
    r->SetEnabled(true);
    go->SetLayer(5);
    // Clears bit 5 alone, which hides the box's layer; -1 below sets all the bits again.
    cam->SetCullingMask(~(1 << 5));
    EXPECT_FALSE(r->isVisible());
    cam->SetCullingMask(-1);
    go->transform()->SetPosition({0, 0, -10});
    EXPECT_FALSE(r->isVisible());
    // Scale and rotation widen the world box.
    go->transform()->SetPosition(Vector3::Zero());
    go->transform()->SetLocalScale({2, 2, 2});
    go->transform()->SetEulerAngles({0, 45, 0});
    Bounds b = r->bounds();
    // The unit box scaled by 2 has half extents of 1. Turned 45 degrees about y, its x extent is
    // cos 45 + sin 45 = 1.414, while y stays 1.
    EXPECT_NEAR(b.extents.x, std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(b.extents.y, 1.0f, 1e-4f);
}

TEST_F(CameraTest, ScreenDefaultsAndSetters) {
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 1920));
    Screen::SetSize(1080, 2400);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 2400));  // follows the size until set
    EXPECT_EQ(Screen::currentResolution().height, 2400);
    Screen::SetSafeArea(Rect(0, 100, 1080, 2200));
    // Once set explicitly, the safe area no longer follows the size, even when width and height
    // swap.
    Screen::SetSize(2400, 1080);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 100, 1080, 2200));
    {
        LogCapture log;
        // A size with a zero side is refused with an error, and the last valid one stays in force.
        Screen::SetSize(0, 100);
        EXPECT_TRUE(log.Contains(LogType::Error, "Screen size"));
    }
    EXPECT_EQ(Screen::width(), 2400);
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    EXPECT_STREQ(ScreenOrientationName(Screen::orientation()), "LandscapeLeft");
    // Size and orientation are shared by the whole program; the engine's reset puts both back to
    // their defaults.
    engine::Engine::Reset();
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
}
