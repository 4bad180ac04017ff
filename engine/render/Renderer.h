#pragma once
// Renderers as headless state: enabled flag, bounds, visibility against the cameras' frusta, shadow
// settings, sorting, and shared materials with per-renderer copies.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Transform;

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

class Renderer : public Behaviour {
public:
    Renderer() = default;
    // A copied renderer shares the materials but owns none of the copies the original made.
    Renderer(const Renderer& other);

    // World-space box: the local bounds through the object's transform, unless bounds were set.
    Bounds bounds() const;
    void SetBounds(const Bounds& worldBounds) { mWorldBounds = worldBounds; }
    void ResetBounds() { mWorldBounds.reset(); }
    // Local-space box (the kind of renderer decides where it comes from).
    virtual Bounds localBounds() const { return mLocalBounds; }
    // Set bounds win over the ones the renderer kind supplies.
    void SetLocalBounds(const Bounds& b) {
        mLocalBounds = b;
        mLocalBoundsSet = true;
    }

    // Enabled, on an active object, and its box lies at least partly inside the frustum of some enabled
    // camera that draws its layer. Computed on demand.
    bool isVisible() const;

    ShadowCastingMode shadowCastingMode() const { return mShadowCasting; }
    void SetShadowCastingMode(ShadowCastingMode m) { mShadowCasting = m; }
    bool receiveShadows() const { return mReceiveShadows; }
    void SetReceiveShadows(bool v) { mReceiveShadows = v; }

    int sortingOrder() const { return mSortingOrder; }
    void SetSortingOrder(int v) { mSortingOrder = v; }
    const std::string& sortingLayerName() const { return mSortingLayerName; }
    void SetSortingLayerName(std::string n) { mSortingLayerName = std::move(n); }
    int sortingLayerID() const { return mSortingLayerId; }
    void SetSortingLayerID(int id) { mSortingLayerId = id; }
    int rendererPriority() const { return mPriority; }
    void SetRendererPriority(int v) { mPriority = v; }
    bool forceRenderingOff() const { return mForceOff; }
    void SetForceRenderingOff(bool v) { mForceOff = v; }

    // Materials shared with other renderers (slot 0 is sharedMaterial).
    Material* sharedMaterial() const;
    void SetSharedMaterial(Material* m);
    std::vector<Material*> sharedMaterials() const;
    void SetSharedMaterials(const std::vector<Material*>& list);

    // This renderer's own copy of its first material, made on first use and named after the original
    // with " (Instance)"; null when the renderer has no material. Later calls return the same copy.
    Material* material();
    void SetMaterial(Material* m) { SetSharedMaterial(m); }
    // Own copies of every material slot.
    std::vector<Material*> materials();
    void SetMaterials(const std::vector<Material*>& list) { SetSharedMaterials(list); }

protected:
    void InternalDestroy() override;
    bool localBoundsSet() const { return mLocalBoundsSet; }

private:
    Material* InstanceSlot(size_t index);

    Bounds mLocalBounds;
    bool mLocalBoundsSet = false;
    std::optional<Bounds> mWorldBounds;
    std::vector<Ref<Material>> mMaterials;
    // Copies this renderer made itself; destroyed with it.
    std::vector<Ref<Material>> mOwnedCopies;
    ShadowCastingMode mShadowCasting = ShadowCastingMode::On;
    bool mReceiveShadows = true;
    int mSortingOrder = 0;
    std::string mSortingLayerName = "Default";
    int mSortingLayerId = 0;
    int mPriority = 0;
    bool mForceOff = false;
};

// Draws the mesh of the object's MeshFilter; its local bounds are the mesh's bounds.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other) = default;
    Bounds localBounds() const override;
};

enum class SkinQuality { Auto = 0, Bone1 = 1, Bone2 = 2, Bone4 = 4 };

// Draws a mesh deformed by a skeleton of bone transforms.
class SkinnedMeshRenderer : public Renderer {
public:
    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(const SkinnedMeshRenderer& other) = default;

    Transform* rootBone() const { return mRootBone.Get(); }
    void SetRootBone(Transform* t) { mRootBone = t; }
    // The bones in order; entries may be none.
    std::vector<Transform*> bones() const;
    void SetBones(const std::vector<Transform*>& list);
    int boneCount() const { return static_cast<int>(mBones.size()); }

    Mesh* sharedMesh() const { return mMesh.Get(); }
    void SetSharedMesh(Mesh* m) { mMesh = m; }
    bool updateWhenOffscreen() const { return mUpdateWhenOffscreen; }
    void SetUpdateWhenOffscreen(bool v) { mUpdateWhenOffscreen = v; }
    SkinQuality quality() const { return mQuality; }
    void SetQuality(SkinQuality q) { mQuality = q; }

    // The set local bounds, else the mesh's. They are relative to the root bone when there is one.
    Bounds localBounds() const override;

private:
    Ref<Transform> mRootBone;
    std::vector<Ref<Transform>> mBones;
    Ref<Mesh> mMesh;
    bool mUpdateWhenOffscreen = false;
    SkinQuality mQuality = SkinQuality::Auto;
};

enum class SpriteDrawMode { Simple = 0, Sliced = 1, Tiled = 2 };

// A flat sprite; its local bounds are its size, centred on the object. The sprite asset itself lives with
// the UI module, so it is held here as a plain object handle.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer& other) = default;

    Object* sprite() const { return mSprite.Get(); }
    void SetSprite(Object* s) { mSprite = s; }
    const Color& color() const { return mColor; }
    void SetColor(const Color& c) { mColor = c; }
    bool flipX() const { return mFlipX; }
    void SetFlipX(bool v) { mFlipX = v; }
    bool flipY() const { return mFlipY; }
    void SetFlipY(bool v) { mFlipY = v; }
    // Size in local units (1 x 1 by default).
    const Vector2& size() const { return mSize; }
    void SetSize(const Vector2& s) { mSize = s; }
    SpriteDrawMode drawMode() const { return mDrawMode; }
    void SetDrawMode(SpriteDrawMode m) { mDrawMode = m; }

    Bounds localBounds() const override;

private:
    Ref<Object> mSprite;
    Color mColor = Color::White();
    bool mFlipX = false;
    bool mFlipY = false;
    Vector2 mSize{1.0f, 1.0f};
    SpriteDrawMode mDrawMode = SpriteDrawMode::Simple;
};

enum class ParticleSystemRenderMode { Billboard = 0, Stretch = 1, HorizontalBillboard = 2, VerticalBillboard = 3, Mesh = 4, None = 5 };

// Draws the particles of the object's particle system.
class ParticleSystemRenderer : public Renderer {
public:
    ParticleSystemRenderer() = default;
    ParticleSystemRenderer(const ParticleSystemRenderer& other) = default;

    ParticleSystemRenderMode renderMode() const { return mMode; }
    void SetRenderMode(ParticleSystemRenderMode m) { mMode = m; }
    float sortingFudge() const { return mFudge; }
    void SetSortingFudge(float v) { mFudge = v; }

private:
    ParticleSystemRenderMode mMode = ParticleSystemRenderMode::Billboard;
    float mFudge = 0.0f;
};

}  // namespace engine
