#pragma once
// Cameras as a headless model: projection, viewport and the conversions between world, viewport and
// screen space, and the view frustum. Nothing is drawn.
//
// Spaces: viewport (0, 0) is the bottom-left and (1, 1) the top-right of the camera's rect; screen
// points are pixels from the bottom-left of the screen (or target texture); the z of a viewport or screen
// point is the distance in world units in front of the camera along its forward axis.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Color = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
public:
    Camera() = default;
    Camera(const Camera& other) = default;

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();
    // Every enabled camera on an active object, in the order they were enabled.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();

    bool orthographic() const { return mOrthographic; }
    void SetOrthographic(bool v) { mOrthographic = v; }
    float orthographicSize() const { return mOrthographicSize; }
    void SetOrthographicSize(float v) { mOrthographicSize = v; }
    // Vertical field of view in degrees, kept within [0.00001, 179].
    float fieldOfView() const { return mFieldOfView; }
    void SetFieldOfView(float degrees);
    float nearClipPlane() const { return mNear; }
    void SetNearClipPlane(float v) { mNear = v; }
    float farClipPlane() const { return mFar; }
    void SetFarClipPlane(float v) { mFar = v; }

    // Width over height of the pixel rect unless an aspect was set.
    float aspect() const;
    void SetAspect(float aspect);
    void ResetAspect() { mAspect.reset(); }

    // Normalised viewport rect on the screen (or target texture).
    const Rect& rect() const { return mRect; }
    void SetRect(const Rect& r) { mRect = r; }
    // The viewport rect in pixels (the normalised rect clipped to [0, 1] times the target size).
    Rect pixelRect() const;
    void SetPixelRect(const Rect& r);
    int pixelWidth() const;
    int pixelHeight() const;
    int scaledPixelWidth() const { return pixelWidth(); }
    int scaledPixelHeight() const { return pixelHeight(); }

    float depth() const { return mDepth; }
    void SetDepth(float d) { mDepth = d; }
    int cullingMask() const { return mCullingMask; }
    void SetCullingMask(int mask) { mCullingMask = mask; }
    int eventMask() const { return mEventMask; }
    void SetEventMask(int mask) { mEventMask = mask; }
    CameraClearFlags clearFlags() const { return mClearFlags; }
    void SetClearFlags(CameraClearFlags f) { mClearFlags = f; }
    const Color& backgroundColor() const { return mBackground; }
    void SetBackgroundColor(const Color& c) { mBackground = c; }
    RenderTexture* targetTexture() const { return mTarget.Get(); }
    void SetTargetTexture(RenderTexture* t) { mTarget = t; }
    bool useOcclusionCulling() const { return mOcclusionCulling; }
    void SetUseOcclusionCulling(bool v) { mOcclusionCulling = v; }
    bool allowHDR() const { return mAllowHdr; }
    void SetAllowHDR(bool v) { mAllowHdr = v; }
    bool allowMSAA() const { return mAllowMsaa; }
    void SetAllowMSAA(bool v) { mAllowMsaa = v; }

    // Projection (clip depth -1..1) from the settings unless one was set.
    Matrix4x4 projectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4& m) { mProjection = m; }
    void ResetProjectionMatrix() { mProjection.reset(); }
    // World to view space (view space looks down -z) from the transform unless one was set.
    Matrix4x4 worldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4x4& m) { mWorldToCamera = m; }
    void ResetWorldToCameraMatrix() { mWorldToCamera.reset(); }
    Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
    Matrix4x4 previousViewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // Rays start on the near plane.
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

    // Whether a layer is drawn by this camera.
    bool DrawsLayer(int layer) const;

    // Rendering is not modelled: these only count calls (for tests of code that renders on demand).
    void Render() { ++mRenderCount; }
    int renderCount() const { return mRenderCount; }

protected:
    void InternalEnable() override;
    void InternalDisable(bool ownerDeactivated) override;

private:
    float TargetWidth() const;
    float TargetHeight() const;
    float EffectiveNear() const;
    float EffectiveFar() const;

    bool mOrthographic = false;
    float mOrthographicSize = 5.0f;
    float mFieldOfView = 60.0f;
    float mNear = 0.3f;
    float mFar = 1000.0f;
    std::optional<float> mAspect;
    Rect mRect{0.0f, 0.0f, 1.0f, 1.0f};
    float mDepth = 0.0f;
    int mCullingMask = -1;
    int mEventMask = -1;
    CameraClearFlags mClearFlags = CameraClearFlags::Skybox;
    Color mBackground{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    Ref<RenderTexture> mTarget;
    bool mOcclusionCulling = true;
    bool mAllowHdr = true;
    bool mAllowMsaa = true;
    std::optional<Matrix4x4> mProjection;
    std::optional<Matrix4x4> mWorldToCamera;
    int mRenderCount = 0;
};

}  // namespace engine
