#pragma once
// Frustum culling of renderer groups: the culler re-tests its registered groups whenever the camera
// moves or turns; each group is switched on and off as a whole.
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace Utilities::Components {

class OcclusionCulledRenderer;

class OcclusionCuller : public engine::ScriptBehaviour {
public:
    OcclusionCuller() = default;
    OcclusionCuller(const OcclusionCuller&) = default;

    engine::Ref<engine::Camera> mainCamera;
    int visibleCount = 0;
    bool initialized = false;

    // The stored culler, else the first one in the loaded scenes (none when there is none).
    static OcclusionCuller* Instance();

    void Start() override;
    void LateUpdate() override;
    // Nothing stays culled while the culler is off.
    void OnDisable() override;

    void Register(OcclusionCulledRenderer* pObj);
    void UnRegister(OcclusionCulledRenderer* pObj);
    void Check();

    const std::vector<engine::Ref<OcclusionCulledRenderer>>& culledRenderers() const { return mCulledRenderers; }

private:
    engine::Routine IEStart();
    static engine::Ref<OcclusionCuller>& mInstance();

    std::vector<engine::Ref<OcclusionCulledRenderer>> mCulledRenderers;
    engine::Vector3 mLastCamPos;
    // All zero, so the first check always tests.
    engine::Quaternion mLastCamRot{0.0f, 0.0f, 0.0f, 0.0f};
};

class OcclusionCulledRenderer : public engine::ScriptBehaviour {
public:
    enum class RendererCachingScheme { Self = 0, Manual = 1, Children = 2 };

    OcclusionCulledRenderer() = default;
    OcclusionCulledRenderer(const OcclusionCulledRenderer&) = default;

    // A static group is tested once at creation and never registered.
    bool isStatic = true;
    std::vector<engine::Ref<engine::Renderer>> renderers;
    RendererCachingScheme scheme = RendererCachingScheme::Self;

    void Awake() override;
    void OnDestroy() override;

    void MakeVisible();
    void MakeInvisible();
    bool IsVisible() const;
    // Some renderer's box intersects or lies inside all the planes.
    bool InSidePlanes(std::span<const engine::Plane> planes) const;
    bool InsideCamera(const engine::Camera* pCamera) const;
    void CacheRenderers();

private:
    void SetAll(bool enabled);
};

}  // namespace Utilities::Components
