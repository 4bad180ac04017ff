/*
 * Computes a renderer's world box, tests it against the cameras, and manages material slots with
 * copies made on demand. bounds() takes the box from the virtual localBounds(), which renderer
 * kinds override, and carries it into world space; isVisible() then checks that box against camera
 * frusta. The shared material accessors work on the slots directly, while material() and
 * materials() go through InstanceSlot(), which swaps a slot's material for a copy owned by this
 * renderer until InternalDestroy().
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GeometryUtility.h"

namespace engine {

namespace {
// World box around a local box seen through a transform (position, rotation and scale).
Bounds TransformBounds(const Transform* t, const Bounds& local) {
    Vector3 mn = local.min(), mx = local.max();
    Bounds out;
    // Bits 0, 1 and 2 of i pick the x, y and z side, so i = 5 gives max x, min y, max z. All eight
    // corners are needed because a rotation can make any of them the outermost.
    for (int i = 0; i < 8; ++i) {
        Vector3 corner((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
        Vector3 w = t->TransformPoint(corner);
        // The first corner seeds a box of zero size, so the result never includes whatever a
        // default Bounds covers.
        if (i == 0)
            out = Bounds(w, Vector3::Zero());
        else
            out.Encapsulate(w);
    }
    return out;
}
}  // namespace

// mOwnedCopies is left out because two owners would both destroy the same materials. The new
// renderer's slots may still point at copies owned by the source, and its own material() call then
// makes a further copy. A field added to the class must be listed here too, or copies get its
// default.
Renderer::Renderer(const Renderer& other)
    : Behaviour(other),
      mLocalBounds(other.mLocalBounds),
      mLocalBoundsSet(other.mLocalBoundsSet),
      mWorldBounds(other.mWorldBounds),
      mMaterials(other.mMaterials),
      mShadowCasting(other.mShadowCasting),
      mReceiveShadows(other.mReceiveShadows),
      mSortingOrder(other.mSortingOrder),
      mSortingLayerName(other.mSortingLayerName),
      mSortingLayerId(other.mSortingLayerId),
      mPriority(other.mPriority),
      mForceOff(other.mForceOff) {}

Bounds Renderer::bounds() const {
    // A set world box is returned unchanged, so it does not follow the transform until
    // ResetBounds().
    if (mWorldBounds) return *mWorldBounds;
    const Transform* t = transform();
    if (auto* sk = dynamic_cast<const SkinnedMeshRenderer*>(this))
        if (Transform* root = sk->rootBone()) t = root;
    return TransformBounds(t, localBounds());
}

bool Renderer::isVisible() const {
    if (!enabled() || mForceOff) return false;
    GameObject* go = gameObjectOrNull();
    if (go == nullptr || !go->activeInHierarchy()) return false;
    Bounds b = bounds();
    for (Camera* cam : Camera::allCameras()) {
        // The layer test comes first so that no planes are computed for a camera that skips this
        // object.
        if (!cam->DrawsLayer(go->layer())) continue;
        auto planes = GeometryUtility::CalculateFrustumPlanes(cam);
        if (GeometryUtility::TestPlanesAABB(planes, b)) return true;
    }
    return false;
}

Material* Renderer::sharedMaterial() const { return mMaterials.empty() ? nullptr : mMaterials[0].Get(); }

// Only slot 0 changes. If it held an owned copy, that copy stays in mOwnedCopies until the
// renderer is destroyed.
void Renderer::SetSharedMaterial(Material* m) {
    if (mMaterials.empty())
        mMaterials.emplace_back(m);
    else
        mMaterials[0] = m;
}

std::vector<Material*> Renderer::sharedMaterials() const {
    std::vector<Material*> out;
    out.reserve(mMaterials.size());
    for (const auto& r : mMaterials) out.push_back(r.Get());
    return out;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& list) {
    mMaterials.clear();
    for (Material* m : list) mMaterials.emplace_back(m);
}

Material* Renderer::InstanceSlot(size_t index) {
    if (index >= mMaterials.size()) return nullptr;
    Material* current = mMaterials[index].Get();
    if (current == nullptr) return nullptr;
    // A slot that already holds one of our copies is returned as it is, which makes repeated calls
    // stable. After a different material is assigned, nothing matches and the next call makes a
    // new copy.
    for (const auto& own : mOwnedCopies)
        if (own.Get() == current) return current;
    Material* copy = Object::New<Material>(*current);
    copy->SetName(current->name() + " (Instance)");
    mOwnedCopies.emplace_back(copy);
    mMaterials[index] = copy;
    return copy;
}

Material* Renderer::material() { return InstanceSlot(0); }

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    out.reserve(mMaterials.size());
    // Empty slots yield null instead of being skipped, so positions in the result match the slot
    // indices.
    for (size_t i = 0; i < mMaterials.size(); ++i) out.push_back(InstanceSlot(i));
    return out;
}

void Renderer::InternalDestroy() {
    // The copies belong to this renderer alone; anything still holding one sees it as gone.
    for (auto& own : mOwnedCopies)
        if (Material* m = own.Get()) Object::Destroy(m);
    mOwnedCopies.clear();
}

// Without set bounds, a missing MeshFilter or mesh falls through to the base class's stored box.
Bounds MeshRenderer::localBounds() const {
    if (!localBoundsSet()) {
        if (auto* mf = gameObject()->GetComponent<MeshFilter>())
            if (Mesh* m = mf->sharedMesh()) return m->bounds();
    }
    return Renderer::localBounds();
}

std::vector<Transform*> SkinnedMeshRenderer::bones() const {
    std::vector<Transform*> out;
    out.reserve(mBones.size());
    for (const auto& b : mBones) out.push_back(b.Get());
    return out;
}

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& list) {
    mBones.clear();
    for (Transform* t : list) mBones.emplace_back(t);
}

Bounds SkinnedMeshRenderer::localBounds() const {
    if (!localBoundsSet())
        if (Mesh* m = mMesh.Get()) return m->bounds();
    return Renderer::localBounds();
}

Bounds SpriteRenderer::localBounds() const {
    if (localBoundsSet()) return Renderer::localBounds();
    // Centre and full size: a 2 x 1 sprite spans -1..1 in x and -0.5..0.5 in y, with no depth.
    return Bounds(Vector3::Zero(), Vector3(mSize.x, mSize.y, 0.0f));
}

}  // namespace engine
