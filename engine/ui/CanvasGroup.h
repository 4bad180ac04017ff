#pragma once
// Alpha, interactivity and pointer blocking for a whole UI subtree. Groups combine down the parent
// chain until one ignores its parents.
#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Behaviour {
public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup&) = default;

    float alpha() const { return mAlpha; }
    // Clamped to [0, 1]; a NaN is refused with an error.
    void SetAlpha(float a);
    bool interactable() const { return mInteractable; }
    void SetInteractable(bool v) { mInteractable = v; }
    bool blocksRaycasts() const { return mBlocksRaycasts; }
    void SetBlocksRaycasts(bool v) { mBlocksRaycasts = v; }
    bool ignoreParentGroups() const { return mIgnoreParentGroups; }
    void SetIgnoreParentGroups(bool v) { mIgnoreParentGroups = v; }

    // Combined over the enabled groups on `go` and above (stopping after one that ignores parents).
    static float EffectiveAlpha(const GameObject* go);
    static bool AllowsInteraction(const GameObject* go);
    static bool AllowsRaycasts(const GameObject* go);

private:
    float mAlpha = 1.0f;
    bool mInteractable = true;
    bool mBlocksRaycasts = true;
    bool mIgnoreParentGroups = false;
};

}  // namespace engine
