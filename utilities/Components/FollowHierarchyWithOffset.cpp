/*
 * Walks two transform trees in step, pairing children by sibling index, and does nothing in a
 * frame without a target.
 */
#include "utilities/Components/FollowHierarchyWithOffset.h"

#include <algorithm>

void FollowHierarchyWithOffset::Update() {
    if (engine::Transform* t = target.Get()) CopyHierarchy(transform(), t);
}

void FollowHierarchyWithOffset::CopyHierarchy(engine::Transform* follower, engine::Transform* source) {
    if (follower == nullptr || source == nullptr) return;
    engine::Vector3 p = source->position();
    if (follower->parent() == nullptr) p = p + offset;
    // Done before the recursion: moving a parent later would drag along children already placed.
    follower->SetPosition(p);
    follower->SetRotation(engine::Quaternion::Identity());
    const int n = std::min(follower->childCount(), source->childCount());
    for (int i = 0; i < n; ++i) CopyHierarchy(follower->GetChild(i), source->GetChild(i));
}
