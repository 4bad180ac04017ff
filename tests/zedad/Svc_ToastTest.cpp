#include <string>
#include <vector>

#include "ZedadTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScreen.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "zedad/Core/ManagerToast.h"

using namespace Zedad;

namespace {
class ToastTest : public ZedadTest {
protected:
    ManagerToast* toast = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Text* label = nullptr;

    void SetUp() override {
        ZedadTest::SetUp();
        engine::CanvasScreen::SetSize(2000, 1000);
        auto* root = engine::CreateUIObject("Canvas");
        root->gameObject()->AddComponent<engine::Canvas>();
        engine::BuildScope scope;
        auto* box = engine::CreateUIObject("Toast", root);
        group = box->gameObject()->AddComponent<engine::CanvasGroup>();
        auto* layout = box->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
        layout->SetChildControlHeight(true);
        auto* fitter = box->gameObject()->AddComponent<engine::ContentSizeFitter>();
        fitter->SetHorizontalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
        auto* labelRt = engine::CreateUIObject("Label", box);
        label = labelRt->gameObject()->AddComponent<engine::Text>();
        label->SetFontSize(20);  // 10 units a character
        auto* element = labelRt->gameObject()->AddComponent<engine::LayoutElement>();
        toast = box->gameObject()->AddComponent<ManagerToast>();
        toast->canvas = group;
        toast->layoutGroup = layout;
        toast->layoutElement = element;
        toast->txtContent = label;
    }
    // Frames until the queue is empty; the labels shown, in order.
    int RunAll(std::vector<std::string>& shown, int limit = 2000) {
        int frames = 0;
        std::string last;
        while (!toast->listToast.empty() && frames < limit) {
            if (label->text() != last) shown.push_back(last = label->text());
            Steps(1);
            ++frames;
        }
        return frames;
    }
};
}  // namespace

TEST_F(ToastTest, RepeatsOfTheLastQueuedMessageAreDropped) {
    ManagerToast::Show("A", 0.1f);
    ManagerToast::Show("A", 0.1f);  // equals the entry on screen, the last one queued
    EXPECT_EQ(toast->listToast.size(), 1u);
    ManagerToast::Show("B", 0.1f);
    ManagerToast::Show("A", 0.1f);
    EXPECT_EQ(toast->listToast.size(), 3u);
    std::vector<std::string> shown;
    RunAll(shown);
    EXPECT_EQ(shown, (std::vector<std::string>{"A", "B", "A"}));
    EXPECT_EQ(group->alpha(), 0.0f);
}

TEST_F(ToastTest, FadesTake34FramesEachWayAroundTheShownTime) {
    toast->AddToast("hello", 2.0f);
    EXPECT_EQ(group->alpha(), 0.0f);
    Steps(1);  // sized; the fade starts in the next frame
    int rising = 0;
    while (group->alpha() < 1.0f && rising < 100) {
        Steps(1);
        ++rising;
    }
    EXPECT_EQ(rising, 34);
    int full = 0;
    while (group->alpha() == 1.0f && full < 1000) {
        Steps(1);
        ++full;
    }
    EXPECT_NEAR(full, 21, 1);  // 2 s at 0.1 s a frame plus the frame at full opacity
    int falling = 1;
    while (!toast->listToast.empty() && falling < 100) {
        Steps(1);
        ++falling;
    }
    EXPECT_NEAR(falling, 34, 1);
    EXPECT_EQ(group->alpha(), 0.0f);
}

TEST_F(ToastTest, WideTextIsCappedAndWraps) {
    toast->AddToast(std::string(120, 'w'), 0.1f);
    Steps(3);
    EXPECT_FLOAT_EQ(toast->layoutElement->preferredWidth(), 800.0f);
    EXPECT_FLOAT_EQ(label->rectTransform()->rect().width, 800.0f);
    std::vector<std::string> shown;
    RunAll(shown);
    toast->AddToast("short", 0.1f);  // the next one starts unconstrained again
    EXPECT_FLOAT_EQ(toast->layoutElement->preferredWidth(), -1.0f);
}

TEST_F(ToastTest, ASecondManagerDoesNotTakeOverTheInstance) {
    auto* other = engine::GameObject::Create("Other")->AddComponent<ManagerToast>();
    EXPECT_EQ(ManagerToast::Instance(), toast);
    ManagerToast::Show("x", 0.1f);
    EXPECT_TRUE(other->listToast.empty());
    other->AddToast("y", 0.1f);
    EXPECT_EQ(other->listToast.size(), 1u);
}

// Switched off mid-toast (the routine stops with it), the queue goes on when it is switched on again,
// also for toasts queued meanwhile.
TEST_F(ToastTest, QueueResumesWhenSwitchedOnAgain) {
    ManagerToast::Show("A", 0.1f);
    Steps(10);
    toast->gameObject()->SetActive(false);
    Steps(3);
    ManagerToast::Show("B", 0.1f);
    Steps(3);
    EXPECT_EQ(toast->listToast.size(), 2u);
    toast->gameObject()->SetActive(true);
    std::vector<std::string> shown;
    RunAll(shown, 400);
    EXPECT_TRUE(toast->listToast.empty());
    EXPECT_EQ(shown, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(group->alpha(), 0.0f);

    // Queued while off with nothing waiting: shown once switched on, and a component switch meanwhile
    // (the routine keeps running) does not start a second display.
    toast->gameObject()->SetActive(false);
    engine::LogCapture logs;
    ManagerToast::Show("C", 0.1f);
    EXPECT_FALSE(logs.Contains(engine::LogType::Error, "couldn't be started"));
    toast->gameObject()->SetActive(true);
    Steps(5);
    toast->SetEnabled(false);
    toast->SetEnabled(true);
    shown.clear();
    RunAll(shown, 400);
    EXPECT_EQ(shown, (std::vector<std::string>{"C"}));
    for (int i = 0; i < 10; ++i) {
        Steps(1);
        EXPECT_EQ(group->alpha(), 0.0f);
    }
}
