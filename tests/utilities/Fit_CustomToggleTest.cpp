// Tabs, their group highlight and the slider switch.
#include <gtest/gtest.h>

#include "UtilitiesTestUtil.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "utilities/Components/CustomToggleGroup.h"
#include "utilities/Components/CustomToggleSlider.h"
#include "utilities/Components/CustomToggleTab.h"

using engine::Color;
using engine::RectTransform;
using engine::Vector2;
using namespace Utilities::Components;

namespace {

// Builds tabs that each show one object while on and another while off. Both lists follow the
// order of the MakeTab calls, so index 0 belongs to the first tab made.
class ToggleTest : public UtilitiesTest {
protected:
    // The tab comes back inactive. The caller sets the remaining fields and then activates the
    // object, which lets the tab start with its final setup.
    CustomToggleTab* MakeTab(const std::string& name, RectTransform* parent, bool on) {
        RectTransform* rt = engine::CreateUIObject(name, parent);
        rt->gameObject()->SetActive(false);
        auto* tab = rt->gameObject()->AddComponent<CustomToggleTab>();
        // Sets the starting state without telling listeners, as the content lists are not filled
        // yet.
        tab->SetIsOnWithoutNotify(on);
        onContent.push_back(engine::CreateUIObject(name + "On", rt));
        offContent.push_back(engine::CreateUIObject(name + "Off", rt));
        tab->contentsInActive.emplace_back(onContent.back());
        tab->contentsInDeactive.emplace_back(offContent.back());
        return tab;
    }
    std::vector<RectTransform*> onContent, offContent;
};

TEST_F(ToggleTest, LockedTabCallsLockActionInsteadOfToggling) {
    CustomToggleTab* tab = MakeTab("Tab", nullptr, false);
    int locked = 0;
    // A click on a locked tab must leave isOn alone and run OnClickOnLock in its place. Once
    // unlocked, the same click toggles the tab and the count stays at 1.
    tab->isLocked = true;
    tab->OnClickOnLock = [&locked]() { ++locked; };
    tab->gameObject()->SetActive(true);
    engine::PointerEventData click;
    tab->OnPointerClick(click);
    EXPECT_FALSE(tab->isOn());
    EXPECT_EQ(locked, 1);
    tab->isLocked = false;
    tab->OnPointerClick(click);
    EXPECT_TRUE(tab->isOn());
    EXPECT_EQ(locked, 1);
    // Turning on shows the "On" object and hides the "Off" one.
    EXPECT_TRUE(onContent[0]->gameObject()->activeSelf());
    EXPECT_FALSE(offContent[0]->gameObject()->activeSelf());
}

TEST_F(ToggleTest, GroupHighlightFollowsTheTabThatTurnsOn) {
    RectTransform* groupRt = engine::CreateUIObject("Group");
    auto* group = groupRt->gameObject()->AddComponent<CustomToggleGroup>();
    RectTransform* highlight = engine::CreateUIObject("Highlight", groupRt);
    group->dynamicBackground = highlight;
    CustomToggleTab* a = MakeTab("A", groupRt, true);
    CustomToggleTab* b = MakeTab("B", groupRt, false);
    // Both tabs join the group while inactive, so the group is known when they are activated.
    a->SetGroup(group);
    b->SetGroup(group);
    auto* brt = static_cast<RectTransform*>(b->transform());
    // A place and size of its own for B, so the highlight can not match by chance.
    brt->SetAnchoredPosition(Vector2(300, 0));
    brt->SetSizeDelta(Vector2(120, 60));
    a->gameObject()->SetActive(true);
    b->gameObject()->SetActive(true);
    Steps(1);
    EXPECT_EQ(b->customToggleGroup(), group);
    // The group turns A off in the same call, and the highlight takes over B's position and size
    // at once, with no frame in between.
    b->SetIsOn(true);
    EXPECT_FALSE(a->isOn());
    EXPECT_EQ(highlight->anchoredPosition(), Vector2(300, 0));
    EXPECT_EQ(highlight->sizeDelta(), Vector2(120, 60));
    EXPECT_FALSE(onContent[0]->gameObject()->activeSelf());
    EXPECT_TRUE(onContent[1]->gameObject()->activeSelf());
    // Switching the tab off (the group allows it here) leaves the highlight where it is.
    group->SetAllowSwitchOff(true);
    // B moves away first: a highlight that followed the switch-off would end at -50, but it must
    // stay at 300.
    brt->SetAnchoredPosition(Vector2(-50, 0));
    b->SetIsOn(false);
    EXPECT_EQ(highlight->anchoredPosition(), Vector2(300, 0));
}

TEST_F(ToggleTest, SwitchesRestyleTheTab) {
    CustomToggleTab* tab = MakeTab("Tab", nullptr, true);
    auto* bg = tab->gameObject()->AddComponent<engine::Image>();
    auto* label = engine::CreateUIObject("Label", tab->transform())->gameObject()->AddComponent<engine::Text>();
    auto* extra = engine::CreateUIObject("Extra", tab->transform())->gameObject()->AddComponent<engine::Text>();
    // Starting colour and font size differ from both the active and the inactive settings, so any
    // restyling would be seen.
    bg->SetColor(Color(0.5f, 0.5f, 0.5f, 1));
    label->SetFontSize(11);
    tab->imgBackground = bg;
    tab->txtLabel = label;
    // Additional labels get the same colours and font sizes as txtLabel; the checks alternate
    // between the two.
    tab->additionalLabels.emplace_back(extra);
    tab->colorActiveBackground = Color(1, 0, 0, 1);
    tab->colorInactiveBackground = Color(0, 0, 1, 1);
    tab->colorActiveText = Color(1, 1, 1, 1);
    tab->colorInactiveText = Color(0, 0, 0, 1);
    tab->sizeActive = Vector2(200, 80);
    tab->sizeDeactive = Vector2(150, 60);
    tab->fontSizeActive = 30;
    tab->fontSizeInactive = 20;
    tab->gameObject()->SetActive(true);
    // Every switch off: only the content lists follow.
    EXPECT_EQ(bg->color(), Color(0.5f, 0.5f, 0.5f, 1));
    // The tab is on and active by now, yet the active size 30 was not applied, because its switch
    // is still off.
    EXPECT_EQ(label->fontSize(), 11);
    tab->enableBgColorSwitch = tab->enableTextColorSwitch = tab->enableSizeSwitch = tab->enableFontSizeSwitch = true;
    // The first change after enabling the switches applies the inactive set: blue background,
    // black text, font size 20 and a size of 150 x 60.
    tab->SetIsOn(false);
    EXPECT_EQ(bg->color(), Color(0, 0, 1, 1));
    EXPECT_EQ(extra->color(), Color(0, 0, 0, 1));
    EXPECT_EQ(label->fontSize(), 20);
    EXPECT_EQ(static_cast<RectTransform*>(tab->transform())->sizeDelta(), Vector2(150, 60));
    tab->SetIsOn(true);
    EXPECT_EQ(label->color(), Color(1, 1, 1, 1));
    EXPECT_EQ(extra->fontSize(), 30);
    // Disabled tabs no longer listen.
    tab->SetEnabled(false);
    // A tab that still listened would drop its font size from 30 to 20 here.
    tab->SetIsOn(false);
    EXPECT_EQ(label->fontSize(), 30);
}

TEST_F(ToggleTest, SliderKnobJumpsAndRecolours) {
    RectTransform* rt = engine::CreateUIObject("Slider");
    // Kept inactive until all fields are set, since activation places the knob from them.
    rt->gameObject()->SetActive(false);
    auto* s = rt->gameObject()->AddComponent<CustomToggleSlider>();
    RectTransform* knob = engine::CreateUIObject("Knob", rt);
    // The image is never handed to the slider; the colour reaches it through toggleTransform, so
    // the knob needs its own Image.
    auto* knobImg = knob->gameObject()->AddComponent<engine::Image>();
    engine::GameObject* onObj = engine::GameObject::Create("OnObj");
    engine::GameObject* offObj = engine::GameObject::Create("OffObj");
    s->toggleTransform = knob;
    s->onPosition = Vector2(30, 0);
    s->offPosition = Vector2(-30, 0);
    s->enableOnOffColor = true;
    s->onColor = Color(0, 1, 0, 1);
    s->offColor = Color(0.3f, 0.3f, 0.3f, 1);
    s->enableOnOffContent = true;
    s->onObject = onObj;
    s->offObject = offObj;
    // A silent start in the off state. Activating the object below is then what moves the knob to
    // -30 and hides the "on" object.
    s->SetIsOnWithoutNotify(false);
    rt->gameObject()->SetActive(true);
    EXPECT_EQ(knob->anchoredPosition(), Vector2(-30, 0));
    EXPECT_FALSE(onObj->activeSelf());
    // Position, colour and both content objects change within this call. No frame runs, so the
    // knob jumps rather than slides.
    s->SetIsOn(true);
    EXPECT_EQ(knob->anchoredPosition(), Vector2(30, 0));
    EXPECT_EQ(knobImg->color(), Color(0, 1, 0, 1));
    EXPECT_TRUE(onObj->activeSelf());
    EXPECT_FALSE(offObj->activeSelf());
}

}  // namespace
