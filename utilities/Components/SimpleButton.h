#pragma once
// Press-effect buttons that find their label on first use; the second one also recolours its label
// with its active state.
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"
#include "utilities/UI/JustButton.h"

namespace Utilities::Components {

class SimpleButton : public JustButton {
public:
    SimpleButton() = default;
    SimpleButton(const SimpleButton&) = default;

    // Looked up once among the active objects of the button's hierarchy, also when none is found.
    engine::Text* label();
    void SetLabel(engine::Text* t) { mLabel = t; }

private:
    engine::Ref<engine::Text> mLabel;
    bool mFindLabel = false;
};

class SimpleTMPButton : public JustButton {
public:
    SimpleTMPButton() = default;
    SimpleTMPButton(const SimpleTMPButton&) = default;

    bool mFontColorSwap = false;
    engine::Color mFontColorActive;
    engine::Color mFontColorInactive;

    engine::Text* labelTMP();
    void SetLabelTMP(engine::Text* t) { mLabelTMP = t; }
    // The label must have been found (or set) for the recolouring to happen.
    void SetEnable(bool pValue) override;

private:
    engine::Ref<engine::Text> mLabelTMP;
    bool mFindLabel = false;
};

}  // namespace Utilities::Components
