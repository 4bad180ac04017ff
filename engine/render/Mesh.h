#pragma once
// Meshes as assets that carry their vertex positions and bounds, and the component that holds one.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;

class Mesh : public Object {
public:
    Mesh() = default;
    explicit Mesh(const Bounds& bounds) : mBounds(bounds) {}
    Mesh(const Mesh& other) = default;

    // Local-space box around the vertices.
    const Bounds& bounds() const { return mBounds; }
    void SetBounds(const Bounds& b) { mBounds = b; }

    const std::vector<Vector3>& vertices() const { return mVertices; }
    // Also recomputes the bounds.
    void SetVertices(std::vector<Vector3> v);
    int vertexCount() const { return static_cast<int>(mVertices.size()); }
    void RecalculateBounds();
    int subMeshCount() const { return mSubMeshCount; }
    void SetSubMeshCount(int n) { mSubMeshCount = n < 0 ? 0 : n; }
    void Clear();

    // A box mesh of the given size centred on the origin.
    static Mesh* CreateBox(const Vector3& size);

private:
    Bounds mBounds;
    std::vector<Vector3> mVertices;
    int mSubMeshCount = 1;
};

class MeshFilter : public Component {
public:
    MeshFilter() = default;
    MeshFilter(const MeshFilter& other) = default;

    Mesh* sharedMesh() const { return mMesh.Get(); }
    void SetSharedMesh(Mesh* m) { mMesh = m; }
    // The same mesh as sharedMesh (meshes are not copied per object in this model).
    Mesh* mesh() const { return mMesh.Get(); }
    void SetMesh(Mesh* m) { mMesh = m; }

private:
    Ref<Mesh> mMesh;
};

// Local bounds of the object's mesh (mesh filter first, then a skinned renderer's mesh), if any. The
// physics module's mesh colliders can take their boxes from here.
std::optional<Bounds> MeshLocalBounds(const GameObject& object);

}  // namespace engine
