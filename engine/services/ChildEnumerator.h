#pragma once
// Stand-in for the debug-console package's helper that enumerates a transform's children: the direct
// children in sibling order, as a snapshot, so a caller may reparent or destroy while walking them.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class ChildEnumerator {
public:
    // Direct children of `parent` in order; empty for null. Handles read as none once a child is destroyed.
    static std::vector<Ref<Transform>> Children(const Transform* parent) {
        std::vector<Ref<Transform>> out;
        if (parent == nullptr) return out;
        out.reserve(parent->children().size());
        for (Transform* child : parent->children()) out.emplace_back(child);
        return out;
    }
};

}  // namespace engine
