/*
 * Points a skinned mesh at another skeleton by replacing each bone with the first active transform
 * of the same name under root.
 */
#include "zedad/Kit/UpdateRootBone.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace Zedad {

namespace {
void CollectActive(engine::Transform* t, std::vector<engine::Transform*>& out) {
    // An inactive object is skipped with its whole subtree.
    if (!t->gameObject()->activeInHierarchy()) return;
    out.push_back(t);
    for (engine::Transform* child : t->children()) CollectActive(child, out);
}
}  // namespace

void UpdateRootBone::UpdateRoot() {
    auto* smr = GetComponent<engine::SkinnedMeshRenderer>();
    engine::Transform* r = root.Get();
    if (smr == nullptr || r == nullptr) {
        engine::Debug::LogError("UpdateRootBone: needs a skinned mesh renderer and a root on " + name());
        return;
    }
    smr->SetRootBone(r);
    std::vector<engine::Transform*> found;
    CollectActive(r, found);
    std::vector<engine::Transform*> bones = smr->bones();
    // Slots keep their positions because the mesh's skin weights refer to bones by index. A bone
    // that is null or has no namesake becomes null.
    for (auto& bone : bones) {
        engine::Transform* match = nullptr;
        if (bone != nullptr)
            for (engine::Transform* t : found)
                if (t->name() == bone->name()) {
                    match = t;
                    break;
                }
        bone = match;
    }
    smr->SetBones(bones);
}

}  // namespace Zedad
