#include <string>
#include <vector>

#include "UITestUtil.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;

TEST_F(UITest, ToggleGroupKeepsOneOnUnlessSwitchOffAllowed) {
    CanvasScreen::SetSize(1000, 1000);
    RectTransform* root = MakeCanvas()->rectTransform();
    auto* group = root->gameObject()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> t;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        RectTransform* rt = MakeRect("T", root, Vector2(-300.0f + 300.0f * static_cast<float>(i), 0), Vector2(100, 100));
        auto* toggle = rt->gameObject()->AddComponent<Toggle>();
        toggle->SetIsOnWithoutNotify(i == 0);
        toggle->SetGroup(group);
        toggle->onValueChanged().AddListener([&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
        t.push_back(toggle);
    }
    es()->Click(Vector2(800, 500));  // toggle 2
    EXPECT_FALSE(t[0]->isOn());
    EXPECT_TRUE(t[2]->isOn());
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "2+"}));
    // Clicking the one that is on keeps it on: the group may not be left empty.
    es()->Click(Vector2(800, 500));
    EXPECT_TRUE(t[2]->isOn());
    EXPECT_EQ(changes.size(), 2u);
    group->SetAllowSwitchOff(true);
    es()->Click(Vector2(800, 500));
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(changes.back(), "2-");
    // A toggle outside any group just flips.
    t[1]->SetGroup(nullptr);
    t[1]->SetIsOn(true);
    t[1]->SetIsOn(false);
    EXPECT_EQ(changes.back(), "1-");
}

namespace {
// A vertical scroll view 200 x 400 at the centre of a 1000 x 1000 screen, content 1000 high from the
// top, with a bottom-to-top scrollbar beside it.
class ScrollTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        CanvasScreen::SetSize(1000, 1000);
        RectTransform* root = MakeCanvas()->rectTransform();
        RectTransform* view = MakeRect("View", root, Vector2(), Vector2(200, 400));
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = CreateUIObject("Content", view);
        content->SetAnchors(Vector2(0, 1), Vector2(1, 1));
        content->SetPivot(Vector2(0.5f, 1.0f));
        content->SetSizeDelta(Vector2(0, 1000));
        content->SetAnchoredPosition(Vector2::Zero());
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        RectTransform* track = MakeRect("Track", root, Vector2(150, 0), Vector2(20, 400));
        bar = track->gameObject()->AddComponent<Scrollbar>();
        bar->SetHandleRect(CreateUIObject("Handle", track));
        bar->SetDirection(Scrollbar::Direction::BottomToTop);
        scroll->SetVerticalScrollbar(bar);
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Scrollbar* bar = nullptr;
};
}  // namespace

TEST_F(ScrollTest, ScrollRectNormalisedPositionDragAndScrollbar) {
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);

    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);  // at the top
    scroll->SetVerticalNormalizedPosition(0.0f);
    ExpectVec(content->anchoredPosition(), 0, 600);
    scroll->SetVerticalNormalizedPosition(2.0f);  // clamped
    ExpectVec(content->anchoredPosition(), 0, 0);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);
    Steps(1);
    EXPECT_NEAR(bar->value(), 0.5f, 1e-4f);
    EXPECT_NEAR(bar->size(), 0.4f, 1e-4f);

    // The scrollbar drives the content.
    bar->SetValue(1.0f);
    ExpectVec(content->anchoredPosition(), 0, 0);

    // Dragging up by 150 px moves the content up by 150; the clamp stops it at the bottom.
    es()->Drag(Vector2(500, 500), Vector2(500, 650), 5);
    ExpectVec(content->anchoredPosition(), 0, 150);
    es()->Drag(Vector2(500, 300), Vector2(500, 800), 5);
    ExpectVec(content->anchoredPosition(), 0, 600);
    scroll->SetVelocity(Vector2(0, -500));
    scroll->StopMovement();
    Steps(2);
    ExpectVec(content->anchoredPosition(), 0, 600);

    // Inertia carries a fling on and decays.
    scroll->SetVerticalNormalizedPosition(1.0f);
    scroll->SetVelocity(Vector2(0, 1000));
    Steps(1, 0.1f);
    float y1 = content->anchoredPosition().y;
    EXPECT_GT(y1, 50.0f);
    EXPECT_LT(scroll->velocity().y, 1000.0f);
}

// The bars report the content's moves through their own event, once per change, and that report never
// moves the content back.
TEST_F(ScrollTest, ScrollbarReportsContentMovesOnce) {
    scroll->SetInertia(false);
    std::vector<float> reports;
    bar->onValueChanged().AddListener([&reports](float v) { reports.push_back(v); });
    Steps(1);
    reports.clear();

    // A drag of 150 px in five frames: one report a frame, each the view's position.
    es()->PointerDown(Vector2(500, 500));
    for (int i = 1; i <= 5; ++i) {
        es()->PointerMove(Vector2(500, 500.0f + 30.0f * static_cast<float>(i)));
        Steps(1);
        ASSERT_EQ(reports.size(), static_cast<size_t>(i));
        EXPECT_FLOAT_EQ(reports.back(), scroll->verticalNormalizedPosition());
    }
    es()->PointerUp(Vector2(500, 650));
    Steps(3);
    EXPECT_EQ(reports.size(), 5u);
    EXPECT_NEAR(reports.back(), 0.75f, 1e-4f);  // 150 of 600 hidden

    // Moved by its own value, the bar reports once; the content's move does not report it again.
    bar->SetValue(0.5f);
    Steps(3);
    EXPECT_EQ(reports.size(), 6u);
    ExpectVec(content->anchoredPosition(), 0, 300);

    // Pulled past the top while held, the content stays stretched; the bar reports the clamped end.
    es()->PointerDown(Vector2(500, 600));
    es()->PointerMove(Vector2(500, 100));
    Steps(1);
    EXPECT_LT(content->anchoredPosition().y, -50.0f);
    EXPECT_FLOAT_EQ(reports.back(), 1.0f);
    es()->PointerUp(Vector2(500, 100));
    Steps(60);
    ExpectVec(content->anchoredPosition(), 0, 0, 0.5f);
}

TEST_F(UITest, InputFieldLimitsCharactersAndEndsEdits) {
    CanvasScreen::SetSize(1000, 1000);
    RectTransform* root = MakeCanvas()->rectTransform();
    RectTransform* rt = MakeRect("Input", root, Vector2(), Vector2(300, 60));
    auto* field = rt->gameObject()->AddComponent<InputField>();
    auto* label = CreateUIObject("Label", rt)->gameObject()->AddComponent<Text>();
    field->SetTextComponent(label);
    std::vector<std::string> changed, ended;
    field->onValueChanged().AddListener([&changed](std::string s) { changed.push_back(s); });
    field->onEndEdit().AddListener([&ended](std::string s) { ended.push_back(s); });

    field->SetCharacterLimit(4);
    field->SetText("h\xC3\xA9llo");  // 5 code points, one of them two bytes
    EXPECT_EQ(field->text(), "h\xC3\xA9ll");
    EXPECT_EQ(label->text(), field->text());
    field->TypeText("x");  // not focused: ignored
    EXPECT_EQ(changed.size(), 1u);

    es()->Click(Vector2(500, 500));
    EXPECT_TRUE(field->isFocused());
    field->Backspace();
    field->Backspace();
    field->Backspace();
    EXPECT_EQ(field->text(), "h");
    field->TypeText("ey!!");
    EXPECT_EQ(field->text(), "hey!");
    field->PressReturn();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"hey!"});

    LogCapture log;
    field->SetCharacterLimit(-3);
    EXPECT_EQ(field->characterLimit(), 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "negative"));
    field->SetInteractable(false);
    es()->Click(Vector2(500, 500));
    EXPECT_FALSE(field->isFocused());
}

TEST_F(UITest, ShadowFollowsItsGraphicsAlphaAndFades) {
    CanvasScreen::SetSize(1000, 1000);
    RectTransform* rt = MakeRect("Label", MakeCanvas()->rectTransform(), Vector2(), Vector2(100, 40), false);
    auto* shadow = rt->gameObject()->AddComponent<Shadow>();
    EXPECT_EQ(shadow->effectiveColor(), Color(0, 0, 0, 0));  // nothing to shade yet
    auto* text = rt->gameObject()->AddComponent<Text>();
    EXPECT_EQ(shadow->graphic(), text);
    EXPECT_EQ(shadow->effectiveColor(), Color(0, 0, 0, 0.5f));

    text->SetColor(Color(1, 1, 1, 0.5f));
    EXPECT_FLOAT_EQ(shadow->effectiveColor().a, 0.25f);
    shadow->SetUseGraphicAlpha(false);
    EXPECT_FLOAT_EQ(shadow->effectiveColor().a, 0.5f);
    text->CrossFadeAlpha(0.0f, 0.1f, false);
    Steps(6, 0.02f);
    EXPECT_FLOAT_EQ(shadow->effectiveColor().a, 0.0f);  // renderer fades reach the shadow either way

    shadow->SetEffectDistance(Vector2(900, -2));
    EXPECT_EQ(shadow->effectDistance(), Vector2(600, -2));
    LogCapture logs;
    shadow->SetEffectDistance(Vector2(std::nanf(""), 0));
    EXPECT_TRUE(logs.Contains(LogType::Error, "finite"));
    EXPECT_EQ(shadow->effectDistance(), Vector2(600, -2));
}
