/*
 * Switches groups of renderers on or off by testing their bounds against the camera's view planes.
 * The culler waits for a camera, then LateUpdate runs Check, which does its work when the camera's
 * position or rotation has changed. Groups find the culler through Instance() in Awake, register
 * unless they are static, and can be tested there straight away. The culler holds groups through
 * handles, so one that is destroyed early is dropped from the list at a later check.
 */
#include "utilities/Components/OcclusionCuller.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/render/GeometryUtility.h"

using engine::Camera;
using engine::GeometryUtility;
using engine::Renderer;

namespace Utilities::Components {

// ---- OcclusionCuller ----

engine::Ref<OcclusionCuller>& OcclusionCuller::mInstance() {
    // A function-local static is built on first use, so it does not depend on the initialisation
    // order of other globals.
    static engine::Ref<OcclusionCuller> slot;
    return slot;
}

OcclusionCuller* OcclusionCuller::Instance() {
    // An empty handle triggers a new search, so a culler that was destroyed is replaced by another
    // one if the scene has it.
    if (!mInstance()) mInstance() = engine::FindObjectOfType<OcclusionCuller>();
    return mInstance().Get();
}

void OcclusionCuller::Start() { StartCoroutine(IEStart()); }

engine::Routine OcclusionCuller::IEStart() {
    // A camera assigned beforehand skips the loop, and the culler is ready without waiting a
    // frame. Otherwise the search repeats once per frame until a main camera turns up.
    while (!mainCamera) {
        mainCamera = Camera::main();
        if (!mainCamera) co_await engine::NextFrame();
    }
    initialized = true;
}

void OcclusionCuller::LateUpdate() {
    if (initialized) Check();
}

void OcclusionCuller::OnDisable() {
    for (const auto& r : mCulledRenderers)
        if (OcclusionCulledRenderer* g = r.Get()) g->MakeVisible();
}

void OcclusionCuller::Register(OcclusionCulledRenderer* pObj) {
    if (pObj == nullptr) return;
    // Keeps the list free of duplicates, which is why UnRegister can stop after erasing one match.
    if (std::find(mCulledRenderers.begin(), mCulledRenderers.end(), engine::Ref<OcclusionCulledRenderer>(pObj)) ==
        mCulledRenderers.end())
        mCulledRenderers.emplace_back(pObj);
}

void OcclusionCuller::UnRegister(OcclusionCulledRenderer* pObj) {
    auto it = std::find(mCulledRenderers.begin(), mCulledRenderers.end(), engine::Ref<OcclusionCulledRenderer>(pObj));
    if (it != mCulledRenderers.end()) mCulledRenderers.erase(it);
}

void OcclusionCuller::Check() {
    Camera* cam = mainCamera.Get();
    // A camera destroyed after start-up leaves every group as it is.
    if (cam == nullptr) return;
    const engine::Vector3 pos = cam->transform()->position();
    const engine::Quaternion rot = cam->transform()->rotation();
    // Skips the work while the camera is still. A group that moves in front of a resting camera
    // therefore keeps its state until the camera next moves or turns.
    if (pos == mLastCamPos && rot == mLastCamRot) return;
    mLastCamPos = pos;
    mLastCamRot = rot;
    const auto planes = GeometryUtility::CalculateFrustumPlanes(cam);
    visibleCount = 0;
    // Drop groups destroyed without unregistering, then test the rest in list order.
    std::erase_if(mCulledRenderers, [](const engine::Ref<OcclusionCulledRenderer>& r) { return !r; });
    // Iterates over a copy so that a group registering or unregistering during the pass cannot
    // invalidate the loop. The null test below covers groups destroyed in the meantime.
    const auto groups = mCulledRenderers;
    for (const auto& r : groups) {
        OcclusionCulledRenderer* g = r.Get();
        if (g == nullptr) continue;
        if (g->InSidePlanes(planes)) {
            g->MakeVisible();
            ++visibleCount;
        } else {
            g->MakeInvisible();
        }
    }
}

// ---- OcclusionCulledRenderer ----

void OcclusionCulledRenderer::Awake() {
    OcclusionCuller* culler = OcclusionCuller::Instance();
    if (culler == nullptr) return;
    if (!isStatic) culler->Register(this);
    // Before the culler has its camera there is nothing to test against; a registered group then
    // gets its first test from Check.
    if (culler->initialized) {
        if (Camera* cam = culler->mainCamera.Get()) {
            const auto planes = GeometryUtility::CalculateFrustumPlanes(cam);
            // Only switches off: a group inside the view keeps the enabled states its renderers
            // already have.
            if (!InSidePlanes(planes)) MakeInvisible();
        }
    }
}

void OcclusionCulledRenderer::OnDestroy() {
    // A static group was not registered in Awake, so for it the call normally finds nothing to
    // erase.
    if (OcclusionCuller* culler = OcclusionCuller::Instance()) culler->UnRegister(this);
}

void OcclusionCulledRenderer::SetAll(bool enabled) {
    for (const auto& r : renderers)
        if (Renderer* rr = r.Get()) rr->SetEnabled(enabled);
}

void OcclusionCulledRenderer::MakeVisible() { SetAll(true); }

void OcclusionCulledRenderer::MakeInvisible() { SetAll(false); }

// Asks the renderers whether they are visible, whereas InSidePlanes tests their bounds and so also
// works for renderers that are switched off.
bool OcclusionCulledRenderer::IsVisible() const {
    for (const auto& r : renderers)
        if (const Renderer* rr = r.Get(); rr != nullptr && rr->isVisible()) return true;
    return false;
}

// One renderer inside is enough to keep the whole group on. With no live renderers the answer is
// false, so the group counts as outside.
bool OcclusionCulledRenderer::InSidePlanes(std::span<const engine::Plane> planes) const {
    for (const auto& r : renderers)
        if (const Renderer* rr = r.Get(); rr != nullptr && GeometryUtility::TestPlanesAABB(planes, rr->bounds()))
            return true;
    return false;
}

bool OcclusionCulledRenderer::InsideCamera(const Camera* pCamera) const {
    if (pCamera == nullptr) return false;
    const auto planes = GeometryUtility::CalculateFrustumPlanes(pCamera);
    return InSidePlanes(planes);
}

// Awake does not call this, so the list has to be filled before a group is tested. Finding no
// renderer leaves the earlier list untouched, and Manual keeps whatever was assigned by hand.
void OcclusionCulledRenderer::CacheRenderers() {
    switch (scheme) {
        case RendererCachingScheme::Self: {
            Renderer* r = GetComponent<Renderer>();
            if (r == nullptr) {
                engine::Debug::LogWarning(gameObject()->name() +
                                          " has DistanceCulledRenderer component with SELF caching scheme but has no "
                                          "renderer component!");
                return;
            }
            renderers = {engine::Ref<Renderer>(r)};
            break;
        }
        case RendererCachingScheme::Children: {
            const std::vector<Renderer*> all = gameObject()->GetComponentsInChildren<Renderer>(true);
            if (all.empty()) return;
            renderers.clear();
            for (Renderer* r : all) renderers.emplace_back(r);
            break;
        }
        case RendererCachingScheme::Manual:
            break;
    }
}

}  // namespace Utilities::Components
