/*
 * Resolves a button's text lazily and caches it, so the hierarchy is searched at most once per
 * button unless a label was set beforehand.
 */
#include "utilities/Components/SimpleButton.h"

#include "engine/core/GameObject.h"

namespace Utilities::Components {

engine::Text* SimpleButton::label() {
    if (!mLabel && !mFindLabel) {
        mLabel = gameObject()->GetComponentInChildren<engine::Text>(false);
        mFindLabel = true;
    }
    return mLabel.Get();
}

engine::Text* SimpleTMPButton::labelTMP() {
    if (!mLabelTMP && !mFindLabel) {
        mLabelTMP = gameObject()->GetComponentInChildren<engine::Text>(false);
        mFindLabel = true;
    }
    return mLabelTMP.Get();
}

void SimpleTMPButton::SetEnable(bool pValue) {
    JustButton::SetEnable(pValue);
    // Reads the cached handle directly, so enabling or disabling never starts a search.
    if (engine::Text* t = mLabelTMP.Get(); t != nullptr && mFontColorSwap)
        t->SetColor(pValue ? mFontColorActive : mFontColorInactive);
}

}  // namespace Utilities::Components
