/*
 * Settings come in on/off pairs, most of them behind an enable flag, and Refresh applies the half
 * that matches the current state. The content lists have no flag and are applied every time.
 */
#pragma once
// A toggle tab whose contents, background sprite and colour, size, label colours and font sizes follow
// its on flag, and which can be locked (a click then calls `OnClickOnLock` instead of toggling).
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "utilities/Components/CustomToggleGroup.h"

namespace Utilities::Components {

class CustomToggleTab : public engine::Toggle {
public:
    CustomToggleTab() = default;
    CustomToggleTab(const CustomToggleTab&) = default;

    engine::Ref<engine::Image> imgBackground;
    engine::Ref<engine::Text> txtLabel;
    // These are shown while on, the next list while off. A rectangle in both follows the second
    // list, which is applied last.
    std::vector<engine::Ref<engine::RectTransform>> contentsInActive;
    std::vector<engine::Ref<engine::RectTransform>> contentsInDeactive;
    std::vector<engine::Ref<engine::Text>> additionalLabels;
    // While a flag like this is false, Refresh leaves that property as it is instead of restoring
    // a default.
    bool enableBgSpriteSwitch = false;
    engine::Ref<engine::Sprite> sptActiveBackground;
    engine::Ref<engine::Sprite> sptInactiveBackground;
    bool enableBgColorSwitch = false;
    engine::Color colorActiveBackground;
    engine::Color colorInactiveBackground;
    bool enableTextColorSwitch = false;
    engine::Color colorActiveText;
    engine::Color colorInactiveText;
    bool enableSizeSwitch = false;
    engine::Vector2 sizeActive;
    engine::Vector2 sizeDeactive;
    bool enableFontSizeSwitch = false;
    // Rounded to whole sizes when applied.
    float fontSizeActive = 0.0f;
    float fontSizeInactive = 0.0f;
    float tweenTime = 0.5f;
    // Tested only on a pointer click, so it does not hold back value changes made another way.
    bool isLocked = false;
    // May be empty; a click on a locked tab then does nothing.
    std::function<void()> OnClickOnLock;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

    void Refresh();
    void RefreshByTween() {}
    void OnValueChanged(bool pIson);

    // Null before Start has run, and afterwards if the group is of another type.
    CustomToggleGroup* customToggleGroup() const { return mCustomToggleGroup.Get(); }

private:
    engine::Delegate<void(bool)> Listener();

    engine::Ref<CustomToggleGroup> mCustomToggleGroup;
    bool mIsOn = false;
};

}  // namespace Utilities::Components
