/*
 * Builds a mesh's bounds from its vertices and looks up those bounds for an object. Replacing or
 * clearing the vertices refreshes the box, so the two stay in step.
 */
#include "engine/render/Mesh.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine {

void Mesh::SetVertices(std::vector<Vector3> v) {
    mVertices = std::move(v);
    RecalculateBounds();
}

void Mesh::RecalculateBounds() {
    if (mVertices.empty()) {
        mBounds = Bounds();
        return;
    }
    // Starting at the first vertex with zero size keeps points outside the mesh, such as the
    // origin, out of the box.
    Bounds b(mVertices[0], Vector3::Zero());
    for (size_t i = 1; i < mVertices.size(); ++i) b.Encapsulate(mVertices[i]);
    mBounds = b;
}

void Mesh::Clear() {
    mVertices.clear();
    mBounds = Bounds();
}

Mesh* Mesh::CreateBox(const Vector3& size) {
    Vector3 h = size * 0.5f;
    auto* m = Object::New<Mesh>();
    m->SetName("Box");
    std::vector<Vector3> v;
    // Bits 0, 1 and 2 of i choose the signs of x, y and z, so i = 5 gives (+h.x, -h.y, +h.z).
    for (int i = 0; i < 8; ++i)
        v.emplace_back((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    m->SetVertices(std::move(v));
    return m;
}

std::optional<Bounds> MeshLocalBounds(const GameObject& object) {
    if (auto* mf = object.GetComponent<MeshFilter>())
        if (Mesh* m = mf->sharedMesh()) return m->bounds();
    if (auto* sk = object.GetComponent<SkinnedMeshRenderer>())
        if (Mesh* m = sk->sharedMesh()) return m->bounds();
    return std::nullopt;
}

}  // namespace engine
