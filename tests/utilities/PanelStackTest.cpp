/*
 * Drives a tree of panels through pushes, pops and Back, and checks which panels stay on a stack,
 * which are visible and in which frame show and hide events fire. Tests make hidden panels under
 * the fixture's root, call a push or pop, then advance the engine by fixed frames, because
 * transitions finish in later frames. Two records are read back: the event log fed by the panels,
 * and the hooks list of child shows and hides kept by the root. Both only grow, so a test clears
 * them after its setup frames when exact contents matter.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "PanelTestUtil.h"
#include "tests/support/Numbered.h"

using ::testing::ElementsAre;
using Lines = std::vector<std::string>;

TEST_F(PanelTest, PushOnEmptyStackShowsAtOnceWithoutHide) {
    PanelController* a = MakePanel("A");
    root->PushPanel(a);
    // Checked before any frame runs: with no old panel to hide, the push activates the new one
    // within the call.
    EXPECT_TRUE(Visible(a));
    EXPECT_TRUE(a->IsShowing());
    EXPECT_EQ(root->TopPanel(), a);
    EXPECT_EQ(a->ParentPanel(), root);
    Steps(1);
    EXPECT_EQ(log.Texts(), (Lines{"A willShow", "A didShow"}));
    EXPECT_EQ(root->hooks, (Lines{"show A"}));
}

TEST_F(PanelTest, DefaultPushShowsNewPanelOnlyAfterOldHide) {
    PanelController* a = MakePanel("A");
    PanelController* b = MakePanel("B");
    root->PushPanel(a);
    // Two frames let A finish showing, so its own events are out of the way before both records
    // are cleared.
    Steps(2);
    log.lines.clear();
    root->hooks.clear();

    const float t0 = engine::Time::time();
    root->PushPanel(b);
    EXPECT_FALSE(Visible(b));
    ASSERT_TRUE(StepUntil([&] { return log.Find("B didShow") != nullptr; }));

    EXPECT_EQ(log.Texts(), (Lines{"A willHide", "B willShow", "A didHide", "B didShow"}));
    const auto* willHide = log.Find("A willHide");
    // The hide takes five frames of 0.05 s, and willHide is logged at its end, not at the push.
    // The tolerance is far below one frame, so an event one frame early or late fails.
    EXPECT_NEAR(willHide->time - t0, 0.25f, 1e-3f);
    // The new panel starts showing in the frame the old hide ends, one frame after the deactivation.
    EXPECT_EQ(log.Find("B willShow")->frame, willHide->frame + 1);
    EXPECT_EQ(log.Find("A didHide")->frame, willHide->frame + 1);
    // With willHide in frame n, B starts to show in n + 1 and is done in n + 2.
    EXPECT_EQ(log.Find("B didShow")->frame, willHide->frame + 2);
    EXPECT_FALSE(Visible(a));
    EXPECT_THAT(Stack(root), ElementsAre(b));
    // The root hears of the new panel before it hears that the old one is gone, the same order as
    // in the event log.
    EXPECT_EQ(root->hooks, (Lines{"show B", "hide A"}));
}

TEST_F(PanelTest, PushFlagsSameTimeAndKeepCurrent) {
    PanelController* a = MakePanel("A");
    PanelController* b = MakePanel("B");
    root->PushPanel(a);
    Steps(2);

    // Both transitions at once; the old top stays under the new one.
    root->PushPanel(b, /*keepCurrentInStack=*/true, true, /*sameTimePopAndPush=*/true);
    EXPECT_TRUE(Visible(b));
    EXPECT_THAT(Stack(root), ElementsAre(a, b));
    // A is hidden although it is still on the stack: being kept there does not mean staying
    // visible.
    ASSERT_TRUE(StepUntil([&] { return !Visible(a); }));
    Steps(2);

    // Popping the top shows the kept one again once the hide is over.
    root->PopPanel();
    // B stays active while its hide runs, and A waits for that to end, so right after the call the
    // visibility has not changed yet.
    EXPECT_TRUE(Visible(b));
    EXPECT_FALSE(Visible(a));
    ASSERT_TRUE(StepUntil([&] { return Visible(a); }));
    EXPECT_FALSE(Visible(b));
    EXPECT_THAT(Stack(root), ElementsAre(a));
}

TEST_F(PanelTest, GuardedPushesChangeNothing) {
    PanelController* a = MakePanel("A");
    root->PushPanel(a);
    Steps(2);
    log.lines.clear();
    root->PushPanel(nullptr);
    root->PushPanel(a);
    root->PushPanelToTop(static_cast<PanelController*>(nullptr));
    root->PushPanelToTop(a);
    // Ten frames are 0.5 s, twice the length of a hide, so a transition started by mistake would
    // show up in the log.
    Steps(10);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_THAT(Stack(root), ElementsAre(a));

    // Pop on an empty stack.
    PanelController* lone = MakePanel("Lone");
    lone->PopPanel();
    lone->PopTillOneLeft();
    lone->PopAllPanels();
    EXPECT_EQ(lone->StackCount(), 0);
}

TEST_F(PanelTest, LockedTopTurnsPushIntoPushToTopAndBlocksPop) {
    PanelController* a = MakePanel("A");
    PanelController* b = MakePanel("B");
    root->PushPanel(a);
    Steps(2);
    // The lock must be set before the push, since it decides what the push does: A cannot be
    // hidden, so B goes on top of it at once and both stay visible.
    a->Lock(true);
    root->PushPanel(b);
    EXPECT_TRUE(Visible(a));
    EXPECT_TRUE(Visible(b));
    EXPECT_THAT(Stack(root), ElementsAre(a, b));

    // A locked child makes its unlocked parent unpoppable too.
    PanelController* child = MakePanel("Child", b->transform());
    b->PushPanel(child);
    child->Lock(true);
    EXPECT_FALSE(b->CanPop());
    // B itself is not locked, yet the pop leaves it in place because of the lock on its child.
    root->PopPanel();
    Steps(10);
    EXPECT_THAT(Stack(root), ElementsAre(a, b));
    EXPECT_TRUE(Visible(b));
}

TEST_F(PanelTest, MultiPopsKeepLockedPanelsInOrder) {
    PanelController* p[5];
    for (int i = 0; i < 5; ++i) {
        p[i] = MakePanel(Numbered("P", i));
        root->PushPanelToTop(p[i]);
    }
    Steps(2);
    p[1]->Lock(true);
    p[3]->Lock(true);
    root->hooks.clear();

    root->PopAllPanels();
    ASSERT_TRUE(StepUntil([&] { return !Visible(p[4]) && !Visible(p[2]) && !Visible(p[0]); }));
    // The locked panels are put back in their old bottom-to-top order, P1 below P3, although the
    // pop meets P3 first.
    EXPECT_THAT(Stack(root), ElementsAre(p[1], p[3]));
    EXPECT_TRUE(Visible(p[1]));
    EXPECT_TRUE(Visible(p[3]));
    // One hook covers the whole pop and names the panel taken last, here the bottom one, not one
    // hook for each hidden panel.
    EXPECT_EQ(root->hooks, (Lines{"hide P0"}));
}

TEST_F(PanelTest, MultiPopHookNamesTheLastPanelTakenEvenWhenLocked) {
    // Bottom panel locked: it is taken last, set aside and stays visible, and the hook still names it.
    struct Case {
        const char* name;
        Lines hooks;
    };
    const Case cases[] = {
        {"PopAllPanels", {"hide P0"}},
        {"PopTillNoPanel", {"hide P0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine::Reset();
        // MakePanel parents new panels to root, so root must be built anew after the reset and
        // before the panels of this case.
        root = engine::CreateUIObject("Root")->gameObject()->AddComponent<RecordingRoot>();
        PanelController* p[3];
        for (int i = 0; i < 3; ++i) {
            p[i] = MakePanel(Numbered("P", i));
            root->PushPanelToTop(p[i]);
        }
        Steps(2);
        p[0]->Lock(true);
        root->hooks.clear();
        if (std::string(c.name) == "PopAllPanels") root->PopAllPanels();
        // The target is the bottom panel, so this call reaches as deep as PopAllPanels and must
        // give the same result.
        if (std::string(c.name) == "PopTillNoPanel") root->PopTillNoPanel(p[0]);
        Steps(10);
        EXPECT_EQ(root->hooks, c.hooks);
        EXPECT_THAT(Stack(root), ElementsAre(p[0]));
        EXPECT_TRUE(Visible(p[0]));
        EXPECT_FALSE(Visible(p[1]));
        EXPECT_FALSE(Visible(p[2]));
    }
}

TEST_F(PanelTest, PopTillVariants) {
    struct Case {
        const char* name;
        std::vector<int> left;  // indices left on the stack, all still visible
    };
    const Case cases[] = {
        {"PopTillPanel", {0, 1}},
        {"PopTillNoPanel", {0}},
        {"PopTillOneLeft", {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine::Reset();
        root = engine::CreateUIObject("Root")->gameObject()->AddComponent<RecordingRoot>();
        PanelController* p[4];
        for (int i = 0; i < 4; ++i) {
            p[i] = MakePanel(Numbered("P", i));
            root->PushPanelToTop(p[i]);
        }
        Steps(2);
        const std::string n = c.name;
        if (n == "PopTillPanel") root->PopTillPanel(p[1]);
        // PopTillNoPanel takes the named panel off too and leaves only P0, while PopTillPanel
        // stops above it and leaves P0 and P1.
        if (n == "PopTillNoPanel") root->PopTillNoPanel(p[1]);
        if (n == "PopTillOneLeft") root->PopTillOneLeft();
        Steps(10);
        std::vector<PanelController*> want;
        for (int i : c.left) want.push_back(p[i]);
        EXPECT_EQ(Stack(root), want);
        // The indices left always run from 0 without gaps, so comparing i with their count is
        // enough: for {0, 1} panels 0 and 1 must be visible, 2 and 3 hidden.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Visible(p[i]), i < static_cast<int>(c.left.size())) << i;
    }
}

TEST_F(PanelTest, PopTillPanelOnTopHidesNothingButReportsThePanel) {
    PanelController* a = MakePanel("A");
    root->PushPanel(a);
    Steps(2);
    root->hooks.clear();
    root->PopTillPanel(a);
    Steps(10);
    EXPECT_TRUE(Visible(a));
    EXPECT_EQ(root->hooks, (Lines{"hide A"}));
    // A panel not on the stack changes nothing.
    PanelController* other = MakePanel("Other");
    root->PopTillNoPanel(other);
    EXPECT_THAT(Stack(root), ElementsAre(a));
}

TEST_F(PanelTest, TwoPushesWithinOneHideLeaveOnlyTheLastVisibleOnTheStack) {
    PanelController* a = MakePanel("A");
    PanelController* b = MakePanel("B");
    PanelController* c = MakePanel("C");
    root->PushPanel(a);
    Steps(2);
    root->PushPanel(b);
    // Two frames are 0.1 s, so A's 0.25 s hide is still running when C is pushed.
    Steps(2);
    root->PushPanel(c);
    // IsShowing is already true before a show completes, so the end of the transition is awaited
    // as well.
    ASSERT_TRUE(StepUntil([&] { return c->IsShowing() && !c->IsTransiting(); }));
    // A further second gives the overtaken push of B time to act, should it still be pending.
    Steps(20);
    EXPECT_THAT(Stack(root), ElementsAre(c));
    EXPECT_FALSE(Visible(a));
    EXPECT_FALSE(Visible(b));
    EXPECT_TRUE(Visible(c));
}

TEST_F(PanelTest, PushToTopOfAPanelAlreadyOnTheStackMovesIt) {
    PanelController* a = MakePanel("A");
    PanelController* b = MakePanel("B");
    root->PushPanelToTop(a);
    root->PushPanelToTop(b);
    root->PushPanelToTop(a);
    // The second push of A moves it from the bottom to the top and leaves no duplicate entry.
    EXPECT_THAT(Stack(root), ElementsAre(b, a));
    root->PopPanel();
    Steps(20);
    EXPECT_THAT(Stack(root), ElementsAre(b));
    EXPECT_FALSE(Visible(a));
}

TEST_F(PanelTest, PanelCannotBePushedBelowItself) {
    PanelController* a = MakePanel("A");
    root->PushPanel(a);
    engine::LogCapture logs;
    // Root is A's parent, so accepting this push would close a loop in the parent chain. The next
    // call tries the shortest loop, a panel on itself.
    a->PushPanel(root);
    a->PushPanelToTop(a);
    EXPECT_EQ(a->StackCount(), 0);
    EXPECT_EQ(root->GetRootPanel(), root);
    EXPECT_TRUE(logs.Contains(engine::LogType::Error, "cannot be pushed"));
}

TEST_F(PanelTest, BackClosesTheDeepestOpenPanel) {
    PanelController* a = MakePanel("A");
    root->PushPanel(a);
    Steps(2);
    PanelController* a1 = MakePanel("A1", a->transform());
    PanelController* a2 = MakePanel("A2", a->transform());
    a->PushPanel(a1);
    Steps(2);
    a->PushPanel(a2, true, true, true);
    Steps(10);
    ASSERT_THAT(Stack(a), ElementsAre(a1, a2));

    // Back on any child closes the deepest open panel under that child's parent.
    a2->BtnBack_Pressed();
    // A1 is back before any frame runs, whereas the plain PopPanel test sees the kept panel only
    // after the hide is over.
    EXPECT_TRUE(Visible(a1));
    Steps(20);
    EXPECT_THAT(Stack(a), ElementsAre(a1));
    EXPECT_FALSE(Visible(a2));

    // Back on the root goes down the tops: A's stack holds A1, which goes.
    root->Back();
    Steps(20);
    EXPECT_EQ(a->StackCount(), 0);
    EXPECT_TRUE(Visible(a));
    // With A's own stack now empty, A is the deepest open panel, so this second Back closes it.
    root->Back();
    Steps(20);
    EXPECT_EQ(root->StackCount(), 0);
    EXPECT_FALSE(Visible(a));

    // A root without children ignores Back.
    root->Back();
    EXPECT_EQ(root->StackCount(), 0);
}

TEST_F(PanelTest, TreeQueriesAndOrder) {
    EXPECT_EQ(root->Index(), 0);
    EXPECT_EQ(root->PanelOrder(), 1);
    PanelController* a = MakePanel("A");
    PanelController* b = MakePanel("B");
    root->PushPanelToTop(a);
    root->PushPanelToTop(b);
    // Index counts down from the top, starting at 0, while PanelOrder counts up from the bottom,
    // starting at 1. With A below B, B has index 0 and order 2.
    EXPECT_EQ(b->Index(), 0);
    EXPECT_EQ(a->Index(), 1);
    EXPECT_EQ(b->PanelOrder(), 2);
    EXPECT_EQ(a->PanelOrder(), 1);
    PanelController* b1 = MakePanel("B1", b->transform());
    b->PushPanelToTop(b1);
    EXPECT_EQ(b1->GetRootPanel(), root);
    // The search follows the top panel of each stack: root's top is B and B's top is B1. A panel
    // with an empty stack returns itself.
    EXPECT_EQ(root->GetHighestPanel(), b1);
    EXPECT_EQ(b1->GetHighestPanel(), b1);

    // A plain node below a panel takes that panel as its parent when it is made.
    auto* node = engine::GameObject::Create("Node", b->transform())->AddComponent<PanelStack>();
    // The parent is set without any push, just from the place in the scene tree.
    EXPECT_EQ(node->ParentPanel(), b);
    EXPECT_EQ(node->GetRootPanel(), root);
}
