// Progress bars: fills, texts, rank and the two-layer label.
#include <gtest/gtest.h>

#include <limits>

#include "UtilitiesTestUtil.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "utilities/Components/ProgressBar.h"

using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vector2;
using Utilities::Components::ProgressBar;
using Utilities::Components::ProgressTextBar;

namespace {

// Checks how a bar turns a value and a maximum into a fill, a text and a rank label. MakeBar
// builds the objects and keeps pointers to them in the fixture; a test then links the parts it
// needs to the bar, or lets Validate find them, and calls the setters. The setters update the
// images and texts directly, so the results are read without stepping a frame. Only the two-layer
// bar has work that waits for a frame: keeping its second label on the first.
class ProgressTest : public UtilitiesTest {
protected:
    // Bar object with a background and a value image (with its label below it) and a rank label.
    template <class T>
    T* MakeBar() {
        RectTransform* root = engine::CreateUIObject("Bar");
        bg = root->gameObject()->AddComponent<Image>();
        root->SetSizeDelta(Vector2(400, 40));
        RectTransform* v = engine::CreateUIObject("Value", root);
        value = v->gameObject()->AddComponent<Image>();
        label = engine::CreateUIObject("Label", v)->gameObject()->AddComponent<Text>();
        rank = engine::CreateUIObject("Rank", root)->gameObject()->AddComponent<Text>();
        // The bar component comes last, so the images and labels already exist when it is added.
        return root->gameObject()->AddComponent<T>();
    }
    Image* bg = nullptr;
    Image* value = nullptr;
    Text* label = nullptr;
    Text* rank = nullptr;
};

TEST_F(ProgressTest, PercentTextAndFill) {
    auto* bar = MakeBar<ProgressBar>();
    bar->Validate();  // finds the images and the label
    EXPECT_EQ(bar->imgBackground.Get(), bg);
    EXPECT_EQ(bar->imgProgressValue.Get(), value);
    EXPECT_EQ(bar->txtProgessValue.Get(), label);
    bar->isPercent = true;
    bar->SetMax(200);
    bar->SetValue(50);
    // 50 of 200 is a quarter, and the image gets the same ratio.
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(value->fillAmount(), 0.25f);
    EXPECT_EQ(label->text(), "25%");
    // A marker text: it would be overwritten if the next call did any work.
    label->SetText("scene text");
    bar->SetValue(50);  // unchanged value: nothing happens
    EXPECT_EQ(label->text(), "scene text");
    bar->SetValue(1);  // 0.5 % rounds to the even neighbour
    EXPECT_EQ(label->text(), "0%");
    bar->SetValue(3);  // 1.5 %
    // 1.5 lies halfway and goes to 2, the even neighbour, just as 0.5 went to 0.
    EXPECT_EQ(label->text(), "2%");
    bar->SetValue(2e36f);  // a percentage beyond any integer: shown as a plain figure
    EXPECT_EQ(label->text().back(), '%');
    // 2e36 / 200 x 100 is 1e36, a figure of 37 digits; the length shows that it is written out and
    // not shortened to an exponent.
    EXPECT_GT(label->text().size(), 30u);
    bar->SetValue(std::numeric_limits<float>::quiet_NaN());  // bad input still gives a text, never a crash
    EXPECT_EQ(label->text().back(), '%');
}

TEST_F(ProgressTest, MinimumFillForAnyValueAboveZero) {
    auto* bar = MakeBar<ProgressBar>();
    bar->imgProgressValue = value;
    bar->txtProgessValue = label;
    bar->minFillRatio = 0.1f;
    bar->SetMax(100);
    bar->SetValue(1);
    // The true ratio of 0.01 is raised to the minimum of 0.1, while the text keeps the real
    // figures.
    EXPECT_FLOAT_EQ(value->fillAmount(), 0.1f);
    EXPECT_EQ(label->text(), "1/100");
    bar->SetValue(0);
    // Zero is exempt from the minimum, so an empty bar looks empty.
    EXPECT_FLOAT_EQ(value->fillAmount(), 0.0f);
}

TEST_F(ProgressTest, CountdownTextShowsTimeLeft) {
    auto* bar = MakeBar<ProgressBar>();
    bar->txtProgessValue = label;
    bar->isTimeCountdown = true;
    bar->SetMax(90);
    bar->SetValue(30);
    // The text shows maximum less value: 90 - 30 = 60 seconds. Hours are left out when there are
    // none.
    EXPECT_EQ(label->text(), "01:00");
    bar->SetValue(85);
    // Below one minute the minutes are dropped too, which leaves two digits.
    EXPECT_EQ(label->text(), "05");
    bar->SetMax(4000);
    // 4000 - 85 = 3915 seconds, which is 3600 + 5 x 60 + 15. Changing the maximum alone refreshes
    // the text.
    EXPECT_EQ(label->text(), "01:05:15");
}

TEST_F(ProgressTest, NegativeMaxAndRankHideTheirTexts) {
    auto* bar = MakeBar<ProgressBar>();
    bar->txtProgessValue = label;
    bar->txtRank = rank;
    bar->SetMax(10);
    bar->SetValue(5);
    EXPECT_TRUE(label->enabled());
    // A negative maximum means there is nothing to measure against, so the label is disabled, not
    // just emptied.
    bar->SetMax(-1);
    EXPECT_FALSE(label->enabled());
    bar->SetRank(3);
    EXPECT_TRUE(rank->enabled());
    EXPECT_EQ(rank->text(), "3");
    bar->SetRank(-1);
    EXPECT_FALSE(rank->enabled());
    // Active switches the labels' objects off, which is separate from the enabled flags checked
    // above.
    bar->Active(false);
    EXPECT_FALSE(rank->gameObject()->activeSelf());
    EXPECT_FALSE(label->gameObject()->activeSelf());
}

TEST_F(ProgressTest, WidthFillFollowsBackgroundOrCustomWidth) {
    auto* bar = MakeBar<ProgressBar>();
    bar->imgBackground = bg;
    bar->imgProgressValue = value;
    bar->fillByBarWidth = true;
    bar->mWidthOffset = 20;
    bar->SetMax(4);
    bar->SetValue(2);
    // The usable width is 400 - 20 = 380, and 2 of 4 fills half of it.
    EXPECT_FLOAT_EQ(value->rectTransform()->rect().width, 190.0f);
    EXPECT_EQ(bar->BarSize(), Vector2(380, 40));
    bar->isUseCuston = true;
    bar->sizeWidthCuston = 120;
    bar->SetValue(4);
    // The custom width replaces the background's, and the offset still counts: 120 - 20 = 100,
    // filled completely by 4 of 4.
    EXPECT_FLOAT_EQ(value->rectTransform()->rect().width, 100.0f);
    bar->SetMax(0);  // no division by zero: empty
    EXPECT_FLOAT_EQ(value->rectTransform()->rect().width, 0.0f);
    // Validate works the bar out again, so the zero maximum must be handled on this path as well.
    bar->Validate();
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.0f);
}

TEST_F(ProgressTest, TextBarKeepsSecondLabelOnFirstOrSwitchesOff) {
    auto* bar = MakeBar<ProgressTextBar>();
    Text* second = engine::CreateUIObject("Second", value->transform())->gameObject()->AddComponent<Text>();
    // Starts far away, so that matching positions later can only come from the bar moving the
    // label.
    second->transform()->SetPosition(engine::Vector3(999, 0, 0));
    bar->imgBackground = bg;
    bar->imgProgressValue = value;
    bar->txtProgessValueLayer1 = label;
    bar->txtProgessValueLayer2 = second;
    bar->fillByBarWidth = true;
    bar->SetMax(8);
    bar->SetValue(2);
    EXPECT_EQ(label->text(), "2/8");
    EXPECT_EQ(second->text(), "2/8");
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.25f);
    // With no offset set, a quarter of the 400 wide background is 100.
    EXPECT_FLOAT_EQ(value->rectTransform()->rect().width, 100.0f);
    EXPECT_EQ(second->transform()->position(), label->transform()->position());
    label->transform()->SetPosition(engine::Vector3(5, 6, 0));
    // No value changes here; the second label follows the first through the frame update alone.
    Steps(1);
    EXPECT_TRUE(bar->enabled());
    EXPECT_EQ(second->transform()->position(), engine::Vector3(5, 6, 0));

    bar->txtProgessValueLayer2 = nullptr;
    // With no second label there is nothing left to align, so the bar turns itself off in the next
    // frame.
    Steps(1);
    EXPECT_FALSE(bar->enabled());
}

TEST_F(ProgressTest, TextBarCountdownIgnoresMax) {
    auto* bar = MakeBar<ProgressTextBar>();
    bar->txtProgessValueLayer1 = label;
    bar->isTimeCountdown = true;
    // -1 - (-61) = 60. The negative maximum, which hides the label of the plain bar, does not stop
    // this text from being written.
    bar->SetValue(-61);  // max still -1: 60 s left
    EXPECT_EQ(label->text(), "01:00");
}

}  // namespace
