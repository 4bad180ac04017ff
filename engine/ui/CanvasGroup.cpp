/*
 * Combines the groups from an object up to the root into one alpha or one yes/no answer. The three
 * static queries share ForEachGroup and differ in the callback they pass, which returns false to
 * end the walk early. A null object, or a chain with no enabled group, gives alpha 1 and true.
 */
#include "engine/ui/CanvasGroup.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/math/Maths.h"

namespace engine {

void CanvasGroup::SetAlpha(float a) {
    if (std::isnan(a)) {
        Debug::LogError("CanvasGroup: alpha is not a number; keeping " + std::to_string(mAlpha) + ".");
        return;
    }
    mAlpha = Maths::Clamp01(a);
}

namespace {
// Walks the enabled groups from `go` upwards, stopping after one that ignores its parents.
template <class F>
void ForEachGroup(const GameObject* go, F&& f) {
    for (Transform* t = go ? go->transform() : nullptr; t != nullptr; t = t->parent()) {
        bool stop = false;
        const bool all = t->gameObject()->ForEachComponent<CanvasGroup>([&](CanvasGroup* g) {
            if (!g->enabled()) return true;
            if (!f(g)) return false;
            // Only flagged here, so the remaining groups on this same object still count; the
            // climb ends after them.
            if (g->ignoreParentGroups()) stop = true;
            return true;
        });
        if (!all || stop) return;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1.0f;
    ForEachGroup(go, [&](CanvasGroup* g) {
        // Two nested groups at 0.5 give 0.25.
        a *= g->alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](CanvasGroup* g) {
        if (!g->interactable()) ok = false;
        return ok;
    });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](CanvasGroup* g) {
        if (!g->blocksRaycasts()) ok = false;
        return ok;
    });
    return ok;
}

}  // namespace engine
