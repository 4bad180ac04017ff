/*
 * Keeps one shared list of enabled cameras and turns each camera's settings into matrices, pixel
 * rects and point conversions. Enabling a camera appends it to the list and disabling removes it;
 * the static lookups read that list and skip cameras that are not live. Points go from world to
 * view, clip, viewport and screen space, and ViewportToWorldPoint runs the same path backwards,
 * which the rays build on. Matrices are worked out from the current settings at each call unless
 * an override is set, so a setter has no cache to refresh.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/math/Maths.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
// Built on first use. An entry can turn null while it is still listed, so readers test each one or
// purge first.
std::vector<Ref<Camera>>& Live() {
    static std::vector<Ref<Camera>> list;
    return list;
}

void EnsureCameraReset() {
    // A static initialiser runs once, so the reset hook is added a single time however many
    // cameras are enabled.
    static const bool done = [] {
        render_detail::EnsureModule();
        render_detail::AddReset([] { Live().clear(); });
        return true;
    }();
    (void)done;
}

// Keeps a divisor away from zero, keeping its sign.
float SafeDivisor(float v) {
    // 0 becomes 1e-7 and -1e-9 becomes -1e-7. NaN fails both comparisons and also becomes 1e-7.
    constexpr float kTiny = 1e-7f;
    if (std::fabs(v) >= kTiny) return v;
    return v < 0.0f ? -kTiny : kTiny;
}
}  // namespace

// The first live camera tagged "MainCamera", in the order of allCameras (found without a list: games
// ask for it every frame).
Camera* Camera::main() {
    for (const Ref<Camera>& r : Live())
        if (Camera* c = r.Get(); c != nullptr && c->isLive() && c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    auto& list = Live();
    // Null entries must go first: the loop below uses each pointer without testing it.
    std::erase_if(list, [](const Ref<Camera>& r) { return !r; });
    std::vector<Camera*> out;
    out.reserve(list.size());
    for (auto& r : list) {
        Camera* c = r.Get();
        if (c->isLive()) out.push_back(c);
    }
    return out;
}

// Builds the whole list to count it, so it costs as much as allCameras() and purges null entries
// too.
int Camera::allCamerasCount() { return static_cast<int>(allCameras().size()); }

void Camera::InternalEnable() {
    EnsureCameraReset();
    auto& list = Live();
    // The search keeps a camera from being listed twice. A camera that is disabled and enabled
    // again moves to the back of the order.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.emplace_back(this);
}

void Camera::InternalDisable(bool) {
    auto& list = Live();
    std::erase_if(list, [this](const Ref<Camera>& r) { return !r || r.Get() == this; });
}

void Camera::SetFieldOfView(float degrees) {
    if (!std::isfinite(degrees)) {
        Debug::LogError("Camera field of view must be finite; kept at " + std::to_string(mFieldOfView));
        return;
    }
    // 0 becomes 0.00001 and 200 becomes 179. At 180 the tangent of the half angle would have no
    // finite value.
    mFieldOfView = Maths::Clamp(degrees, 0.00001f, 179.0f);
}

void Camera::SetAspect(float aspect) {
    // Written as a negated test so that NaN is rejected too. A bad value drops the earlier
    // override here, while SetFieldOfView keeps the old value.
    if (!(aspect > 0.0f) || !std::isfinite(aspect)) {
        Debug::LogError("Camera aspect must be a finite value above 0; the automatic aspect is used");
        mAspect.reset();
        return;
    }
    mAspect = aspect;
}

float Camera::TargetWidth() const {
    if (RenderTexture* t = mTarget.Get()) return static_cast<float>(t->width());
    return static_cast<float>(Screen::width());
}

float Camera::TargetHeight() const {
    if (RenderTexture* t = mTarget.Get()) return static_cast<float>(t->height());
    return static_cast<float>(Screen::height());
}

// Clips the edges, not the width: x -0.25 with width 0.75 runs from 0 to 0.5, which is 400 pixels
// of an 800 pixel target. A rect with negative size collapses to zero.
Rect Camera::pixelRect() const {
    float x0 = Maths::Clamp01(mRect.xMin()), x1 = Maths::Clamp01(mRect.xMax());
    float y0 = Maths::Clamp01(mRect.yMin()), y1 = Maths::Clamp01(mRect.yMax());
    if (x1 < x0) x1 = x0;
    if (y1 < y0) y1 = y0;
    float w = TargetWidth(), h = TargetHeight();
    return Rect(x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h);
}

// Stores fractions of the current target size, so the pixel rect scales when the target does. On
// 800x600, (200, 150, 400, 300) is kept as (0.25, 0.25, 0.5, 0.5). Clipping waits until
// pixelRect() reads it.
void Camera::SetPixelRect(const Rect& r) {
    float w = TargetWidth(), h = TargetHeight();
    if (w <= 0.0f || h <= 0.0f) return;
    mRect = Rect(r.x / w, r.y / h, r.width / w, r.height / h);
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    if (mAspect) return *mAspect;
    Rect r = pixelRect();
    // An empty rect has no ratio; 1 avoids a division by zero.
    if (r.height <= 0.0f || r.width <= 0.0f) return 1.0f;
    return r.width / r.height;
}

float Camera::EffectiveNear() const {
    if (!std::isfinite(mNear)) return 0.3f;
    // A perspective projection needs a near plane in front of the eye.
    return mOrthographic ? mNear : std::max(mNear, 0.01f);
}

float Camera::EffectiveFar() const {
    float n = EffectiveNear();
    float f = std::isfinite(mFar) ? mFar : 1000.0f;
    // Far is pushed past near because the projection divides by their difference: near 5 with far
    // 2 gives 5.01.
    return std::max(f, n + 0.01f);
}

Matrix4x4 Camera::projectionMatrix() const {
    if (mProjection) return *mProjection;
    float a = aspect();
    if (mOrthographic) {
        float size = mOrthographicSize;
        // Zero and non-finite sizes would break the division by the view's extent. A negative size
        // passes and mirrors the view on both axes.
        if (!(std::fabs(size) > 1e-7f) || !std::isfinite(size)) size = 1e-7f;
        return Matrix4x4::Ortho(-size * a, size * a, -size, size, EffectiveNear(), EffectiveFar());
    }
    return Matrix4x4::Perspective(mFieldOfView, a, EffectiveNear(), EffectiveFar());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    if (mWorldToCamera) return *mWorldToCamera;
    const Transform* t = transform();
    // The scale is fixed at one, so scaling the object does not stretch the view.
    Matrix4x4 camToWorld = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::One());
    // The inverse gives camera-local space, where forward is +z; the flip makes it -z. A point 5
    // units ahead goes from z 5 to z -5.
    return Matrix4x4::Scale(Vector3(1.0f, 1.0f, -1.0f)) * camToWorld.inverse();
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix() * Vector4(view.x, view.y, view.z, 1.0f);
    float w = SafeDivisor(clip.w);
    // Maps -1..1 to 0..1 and returns view depth instead of clip depth. With a perspective
    // projection, points behind the camera have negative w and come out mirrored, so callers must
    // check that z is positive.
    return Vector3((clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    Rect r = pixelRect();
    return Vector3(r.x + v.x * r.width, r.y + v.y * r.height, v.z);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    Rect r = pixelRect();
    return Vector3((s.x - r.x) / SafeDivisor(r.width), (s.y - r.y) / SafeDivisor(r.height), s.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    // Solve for the view-space point at depth v.z whose projection lands on the viewport point; this
    // holds for any projection whose w row ignores x and y (perspective, orthographic, off-centre).
    Matrix4x4 p = projectionMatrix();
    float ndcX = v.x * 2.0f - 1.0f;
    float ndcY = v.y * 2.0f - 1.0f;
    float zView = -v.z;
    // The w row ignores x and y, so depth alone gives w, before x and y are known.
    float w = p(3, 2) * zView + p(3, 3);
    float bx = ndcX * w - p(0, 2) * zView - p(0, 3);
    float by = ndcY * w - p(1, 2) * zView - p(1, 3);
    // What remains is two linear equations in x and y, solved by Cramer's rule. With a 60 degree
    // perspective, viewport y 1 at depth 10 gives by = 10 and p(1, 1) = 1.732, so yView is about
    // 5.77.
    float det = SafeDivisor(p(0, 0) * p(1, 1) - p(0, 1) * p(1, 0));
    float xView = (bx * p(1, 1) - by * p(0, 1)) / det;
    float yView = (by * p(0, 0) - bx * p(1, 0)) / det;
    return cameraToWorldMatrix().MultiplyPoint3x4(Vector3(xView, yView, zView));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    // Two depths on the same viewport point give the direction for both projection kinds: fanning
    // out in perspective, parallel in orthographic.
    float n = EffectiveNear();
    Vector3 a = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, n));
    Vector3 b = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, n + 1.0f));
    Vector3 dir = b - a;
    // Set matrices can map both depths to one point, which leaves no direction to use.
    if (dir.SqrMagnitude() < 1e-20f) dir = transform()->forward();
    return Ray(a, dir);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

bool Camera::DrawsLayer(int layer) const {
    // Shifting by a negative count or by 32 and more is undefined, so the range test comes before
    // the shift.
    if (layer < 0 || layer > 31) return false;
    return (static_cast<unsigned>(mCullingMask) & (1u << static_cast<unsigned>(layer))) != 0;
}

}  // namespace engine
