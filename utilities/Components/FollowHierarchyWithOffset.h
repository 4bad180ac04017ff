#pragma once
// Makes its own transform tree copy the positions of another tree each frame; only the top of the
// copy is shifted by `offset`, and only when it sits at the root of its scene.
#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

class FollowHierarchyWithOffset : public engine::ScriptBehaviour {
public:
    FollowHierarchyWithOffset() = default;
    FollowHierarchyWithOffset(const FollowHierarchyWithOffset&) = default;

    engine::Ref<engine::Transform> target;
    engine::Vector3 offset;

    void Update() override;
    // Position from the source (plus the offset at a scene root), identity rotation, then the children
    // pairwise up to the smaller child count. Scale is never touched.
    void CopyHierarchy(engine::Transform* follower, engine::Transform* source);
};
