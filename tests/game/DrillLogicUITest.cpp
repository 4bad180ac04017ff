// The UI tween helpers: the fill animation of the hit-point bar, the counting label and the scroll to an
// index.
#include "DrillTestUtil.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/Base/LogicUI.h"
#include "utilities/core/Extends.h"

using drilltest::DrillTest;
using Vedeva::LogicUI;

namespace {

// Runs the LogicUI tweens frame by frame and checks the value shown at the start, on the way and
// at the end, and whether the completion callback ran. A tween moves on only while Steps advances
// time, so the expected numbers follow from frame count times frame length. The scroll tests share
// MakeScroll, and the other two build a bare image or label.
class DrillLogicUITest : public DrillTest {
protected:
    engine::ScrollRect* MakeScroll() {
        engine::BuildScope scope;
        auto* go = engine::GameObject::Create("Scroll");
        go->AddComponent<engine::RectTransform>()->SetSizeDelta({100, 100});
        auto* content = engine::GameObject::Create("Content", go->transform());
        auto* rt = content->AddComponent<engine::RectTransform>();
        // Content 400 tall in a view 100 tall leaves 300 to scroll, so a normalized position
        // between 0 and 1 has a real offset behind it.
        rt->SetSizeDelta({100, 400});
        auto* scroll = go->AddComponent<engine::ScrollRect>();
        scroll->SetContent(rt);
        scroll->SetHorizontal(false);
        return scroll;
    }
};

TEST_F(DrillLogicUITest, FillStartsAtFromAndEndsExactlyAtTo) {
    engine::Image* img = nullptr;
    {
        engine::BuildScope scope;
        img = engine::GameObject::Create("Bar")->AddComponent<engine::Image>();
    }
    img->SetFillAmount(0.9f);
    bool done = false;
    // The bar holds 0.9 before the call, so reading 0.8 straight after it shows that the start
    // value is written at once, without waiting for a frame.
    LogicUI::AnimateFillAmount(img, 0.123f, 0.8f, 0.6f, 0.5f, [&] { done = true; });
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.8f);
    Steps(5, 0.05f);  // halfway, linear
    EXPECT_NEAR(img->fillAmount(), 0.7f, 1e-5f);
    EXPECT_FALSE(done);
    Steps(5, 0.05f);
    EXPECT_EQ(img->fillAmount(), 0.6f);
    EXPECT_TRUE(done);
}

TEST_F(DrillLogicUITest, CountingLabelWritesAbbreviatedWholeNumbers) {
    engine::Text* txt = nullptr;
    {
        engine::BuildScope scope;
        txt = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
    }
    LogicUI::IncreaseValueOverTime(10.7f, 2000, txt, 1, "x", "!");
    // 10.7 is cut to 10; rounding would have shown 11.
    EXPECT_EQ(txt->text(), "x10!");
    Steps(60);
    EXPECT_EQ(txt->text(), std::string("x").append(core::Extends::toKMB(2000)).append("!"));
}

TEST_F(DrillLogicUITest, ScrollTargetsOfIndexTable) {
    struct Case {
        int index, total;
        float position;
    };
    // Index 0 is the top; an index past the end is the bottom; a single item stays at the top.
    const Case cases[] = {{0, 3, 1.0f}, {1, 3, 0.5f}, {5, 3, 0.0f}, {-2, 3, 1.0f}, {0, 1, 1.0f}, {3, 0, 1.0f}};
    for (const Case& c : cases) {
        engine::ScrollRect* scroll = MakeScroll();
        // No case expects 0.25, so a scroll that never moved would fail every row.
        scroll->SetVerticalNormalizedPosition(0.25f);
        Steps(1);
        bool done = false;
        // With three items the middle one lies at 1 - 1/2 = 0.5.
        LogicUI::SmoothScrollToIndex(scroll, c.index, c.total, 0.2f, 0.1f, [&] { done = true; });
        Steps(20);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.position, 1e-4f) << c.index << " of " << c.total;
        EXPECT_TRUE(done);
        engine::Object::DestroyImmediate(scroll->gameObject());
    }
}

TEST_F(DrillLogicUITest, NewScrollReplacesARunningOneWithoutCompletingIt) {
    engine::ScrollRect* scroll = MakeScroll();
    Steps(1);
    int firstDone = 0, secondDone = 0;
    LogicUI::SmoothScrollToIndex(scroll, 2, 3, 1, 0, [&] { ++firstDone; });
    Steps(5);
    LogicUI::SmoothScrollToIndex(scroll, 0, 3, 0.2f, 0, [&] { ++secondDone; });
    // Sixty frames of 0.02 s outlast the first scroll's full second, so its zero count means it
    // was dropped and was not merely unfinished.
    Steps(60);
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(secondDone, 1);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
}

}  // namespace
