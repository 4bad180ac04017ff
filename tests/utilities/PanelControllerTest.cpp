/*
 * Drives PanelController through showing, hiding and stacking one frame at a time, and checks
 * which callbacks, log entries and stack contents result. A hide runs in stages: stacked children
 * go first, then a wait of a quarter second, then deactivation, and the did-hide one frame later.
 * Many tests use StepUntil to stop between two of these stages and act there, for example by
 * showing the panel again or destroying it. Any panel can carry a stack of its own, so root and
 * ordinary panels both take pushes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "PanelTestUtil.h"
#include "tests/support/Numbered.h"

using ::testing::ElementsAre;
using Lines = std::vector<std::string>;

TEST_F(PanelTest, ShowTakesOneFrameAndHideAQuarterSecondAndOneFrame) {
    PanelController* a = MakePanel("A");
    int shown = 0;
    int hidden = 0;
    a->Show([&] { ++shown; });
    // Show activates the object within the call itself; only the did-show callback and the end of
    // the transition wait for the next frame.
    EXPECT_TRUE(Visible(a));
    EXPECT_TRUE(a->IsShowing());
    EXPECT_TRUE(a->IsTransiting());
    Steps(1);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(a->IsTransiting());

    engine::LogCapture logs;
    // Taken before Hide so that the measured span covers the whole wait up to deactivation, but
    // not the extra frame before the did-hide.
    const float t0 = engine::Time::time();
    a->Hide([&] { ++hidden; });
    EXPECT_TRUE(logs.Contains(engine::LogType::Log, "hideee"));
    ASSERT_TRUE(StepUntil([&] { return !Visible(a); }));
    EXPECT_NEAR(engine::Time::time() - t0, 0.25f, 1e-3f);
    // Deactivation already cleared the flags; the did-hide follows one frame later.
    EXPECT_FALSE(a->IsShowing());
    EXPECT_FALSE(a->IsTransiting());
    EXPECT_EQ(hidden, 0);
    Steps(1);
    EXPECT_EQ(hidden, 1);
    // The entries come in strict order, and each appears once for one show and one hide.
    EXPECT_EQ(log.Texts(), (Lines{"A willShow", "A didShow", "A willHide", "A didHide"}));
}

TEST_F(PanelTest, RefusedShowAndHide) {
    PanelController* a = MakePanel("A");
    // Hiding a hidden panel raises nothing and drops its callback.
    int hidden = 0;
    a->Hide([&] { ++hidden; });
    Steps(10);
    EXPECT_EQ(hidden, 0);
    EXPECT_TRUE(log.lines.empty());

    a->Show();
    Steps(2);
    // Drops the entries of the first show, so anything found later must come from the second,
    // refused one.
    log.lines.clear();
    engine::LogCapture logs;
    bool shown = false;
    a->Show([&] { shown = true; });
    Steps(3);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(log.lines.empty());
    // A refused show reports nothing.
    EXPECT_EQ(logs.Count(engine::LogType::Warning), 0u);
    EXPECT_EQ(logs.Count(engine::LogType::Error), 0u);
}

TEST_F(PanelTest, PushOverAShowingPanelWhoseObjectWentOffStillCompletes) {
    // A panel shown under an inactive object keeps its showing flag when switched off (it never went
    // live), so the push's hide is refused: the push must still finish.
    engine::GameObject* holder = engine::CreateUIObject("Holder", root->transform())->gameObject();
    holder->SetActive(false);
    PanelController* a = MakePanel("A", holder->transform());
    PanelController* b = MakePanel("B");
    root->PushPanel(a);
    // Confirms the setup: the flag has to be set before the object is switched off, or the push
    // below would meet a panel that is not showing.
    ASSERT_TRUE(a->IsShowing());
    a->gameObject()->SetActive(false);
    root->PushPanel(b);
    // No frame is stepped before this check, so with the hide refused the push shows B within the
    // call.
    EXPECT_TRUE(Visible(b));
    EXPECT_THAT(Stack(root), ElementsAre(b));
}

TEST_F(PanelTest, HideClosesChildrenTopDownOnePerFrame) {
    PanelController* a = MakePanel("A");
    a->Show();
    Steps(2);
    PanelController* c[3];
    for (int i = 0; i < 3; ++i) {
        c[i] = MakePanel(Numbered("C", i), a->transform());
        // C0 is pushed first and C2 last, so C2 is on top and must be the first to close.
        a->PushPanelToTop(c[i]);
    }
    Steps(2);
    log.lines.clear();

    a->Hide();
    ASSERT_TRUE(StepUntil([&] { return !Visible(a); }));
    Steps(1);
    ASSERT_NE(log.Find("A didHide"), nullptr);
    // One child per frame, top first; the parent goes only after the bottom child is inactive.
    const int f = log.Find("C2 willHide")->frame;
    EXPECT_LT(log.Find("A willHide")->frame, f);
    EXPECT_EQ(log.Find("C1 willHide")->frame, f + 1);
    EXPECT_EQ(log.Find("C0 willHide")->frame, f + 2);
    EXPECT_GT(log.Find("A didHide")->frame, log.Find("C0 willHide")->frame);
    EXPECT_EQ(a->StackCount(), 0);
    for (auto* child : c) EXPECT_FALSE(Visible(child));
}

// Effect routines that take three frames each; the panel waits for them on the host.
class SlowFxPanel : public PanelController {
public:
    // Counts over the panel's whole life and is not reset between effects, so it reads 3 after the
    // show and 6 after the hide.
    int fxFrames = 0;
    engine::Routine IE_ShowFX() override { return Frames(); }
    engine::Routine IE_HideFX() override { return Frames(); }

private:
    // Counts first and then suspends, so the third count is followed by one more wait and the
    // routine ends only when it is resumed after that.
    engine::Routine Frames() {
        for (int i = 0; i < 3; ++i) {
            ++fxFrames;
            co_await engine::NextFrame();
        }
    }
};

TEST_F(PanelTest, EffectsRunOnTheHostWithTheLockSwitchingInteractivity) {
    PanelController* plain = MakePanel("Plain");
    plain->Show();
    Steps(2);
    plain->Hide();
    Steps(10);
    // A panel without effects goes through a full show and hide without gaining a CanvasGroup, so
    // the lock is specific to effect transitions.
    EXPECT_EQ(plain->gameObject()->GetComponent<engine::CanvasGroup>(), nullptr);

    auto* fx = MakePanel<SlowFxPanel>("Fx");
    fx->enableFXTransition = true;
    fx->Show();
    engine::CanvasGroup* group = fx->gameObject()->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    int frames = 0;
    // The frame cap ends the loop if the transition never finishes, so a fault shows up as failed
    // checks instead of a hang.
    while (fx->IsTransiting() && frames < 20) {
        EXPECT_FALSE(group->interactable());
        Steps(1);
        ++frames;
    }
    EXPECT_EQ(fx->fxFrames, 3);
    EXPECT_GE(frames, 4);
    EXPECT_TRUE(group->interactable());
    EXPECT_NE(log.Find("Fx didShow"), nullptr);

    fx->Hide();
    // The transition state is awaited here because the loop below expects the group to be locked
    // from its first pass.
    ASSERT_TRUE(StepUntil([&] { return fx->IsTransiting(); }));
    // The frames counter carries on from the show, so the cap of 40 covers both loops together.
    while (Visible(fx) && frames < 40) {
        EXPECT_FALSE(group->interactable());
        Steps(1);
        ++frames;
    }
    EXPECT_EQ(fx->fxFrames, 6);
    EXPECT_FALSE(Visible(fx));
    EXPECT_TRUE(group->interactable());
}

TEST_F(PanelTest, AnimatorPlaysHideAndTheWaitStaysAQuarterSecond) {
    PanelController* a = MakePanel("A");
    a->gameObject()->SetActive(true);
    auto* controller = engine::AnimatorController::Create();
    controller->AddState("idle", 1.0f, true);
    // The state lasts 3 seconds, far longer than the expected 0.25, so a wait taken from the clip
    // length would fail the timing check.
    controller->AddState("hide", 3.0f);
    auto* animator = a->gameObject()->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    // The animator is cached at creation, so make the panel again with it in place.
    a->Awake();
    // Switched off again so that Show starts from a hidden panel.
    a->gameObject()->SetActive(false);
    a->Show();
    Steps(2);
    const float t0 = engine::Time::time();
    a->Hide();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("hide"));
    ASSERT_TRUE(StepUntil([&] { return !Visible(a); }));
    EXPECT_NEAR(engine::Time::time() - t0, 0.25f, 1e-3f);
}

TEST_F(PanelTest, OneTimePanelsAreFreshCopiesDestroyedAfterTheirHide) {
    engine::GameObject* tmplObj = engine::GameObject::CreateTemplate("Popup");
    auto* tmpl = tmplObj->AddComponent<PanelController>();
    tmpl->useOnce = true;
    engine::Ref<PanelController> field(tmpl);

    PanelController* first = root->PushPanelToTop(field);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, tmpl);
    EXPECT_TRUE(first->useOnce);
    EXPECT_EQ(first->transform()->parent(), root->transform());
    // The field keeps pointing at the template, which is why the next push through it makes
    // another copy instead of reusing the first.
    EXPECT_EQ(field.Get(), tmpl);
    EXPECT_EQ(root->GetCachedPanel(tmpl), first);

    PanelController* second = root->PushPanelToTop(field);
    EXPECT_NE(second, first);
    // The cache holds one entry per template, and the newest copy replaces the older one even
    // though that one is still on the stack.
    EXPECT_EQ(root->GetCachedPanel(tmpl), second);
    Steps(2);

    // A Ref turns false once its object is destroyed, so it can be tested at a time when the raw
    // pointer would already dangle.
    engine::Ref<PanelController> gone(second);
    root->PopPanel();
    ASSERT_TRUE(StepUntil([&] { return !Visible(second); }));
    Steps(1);  // the hide ends
    Steps(1);
    EXPECT_TRUE(gone);
    // Destroyed 0.1 s after the hide ends.
    Steps(2);
    EXPECT_FALSE(gone);
    // The entry goes with the copy it named and does not fall back to the first copy, which is
    // still alive and stacked.
    EXPECT_EQ(root->GetCachedPanel(tmpl), nullptr);
    EXPECT_THAT(Stack(root), ElementsAre(first));

    // A one-time panel made from a scene object is copied all the same, with a warning.
    engine::LogCapture logs;
    PanelController* scenePanel = MakePanel("SceneOnce");
    scenePanel->useOnce = true;
    engine::Ref<PanelController> sceneField(scenePanel);
    PanelController* copy = root->CreatePanel(sceneField);
    EXPECT_NE(copy, scenePanel);
    EXPECT_TRUE(logs.Contains(engine::LogType::Warning, "One time use panel should be prefab!"));
}

class CountingPanel : public PanelController {
public:
    // Tells a fresh copy, which gets Init once, from a reused or scene panel, which gets no
    // further call.
    int inits = 0;
    void Init() override { ++inits; }
};

TEST_F(PanelTest, PlainTemplateIsCopiedOnceAndReused) {
    engine::GameObject* tmplObj = engine::GameObject::CreateTemplate("Hud");
    auto* tmpl = tmplObj->AddComponent<CountingPanel>();
    engine::Ref<CountingPanel> field(tmpl);
    CountingPanel* copy = root->PushPanelToTop(field);
    ASSERT_NE(copy, nullptr);
    // Unlike with a one-time panel, the field is redirected to the copy, so later pushes through
    // it find that copy and leave the template alone.
    EXPECT_EQ(field.Get(), copy);
    EXPECT_EQ(copy->inits, 1);
    EXPECT_EQ(root->PushPanelToTop(field), copy);
    EXPECT_EQ(copy->inits, 1);
    // Pushing a panel that is already on the stack must not add a second entry for it.
    EXPECT_EQ(root->StackCount(), 1);

    // A scene panel is used as it is, without Init.
    auto* scene = MakePanel<CountingPanel>("Scene");
    engine::Ref<CountingPanel> sceneField(scene);
    EXPECT_EQ(root->CreatePanel(sceneField), scene);
    EXPECT_EQ(scene->inits, 0);
    EXPECT_FALSE(tmpl->IsActiveAndEnabled());
}

TEST_F(PanelTest, DestroyedPanelDuringItsHideStillLetsThePushFinish) {
    PanelController* a = MakePanel("A");
    PanelController* b = MakePanel("B");
    root->PushPanel(a);
    Steps(2);
    root->PushPanel(b);
    Steps(1);
    // One frame into the push, A is still hiding and B waits for it. Destroying A means its hide
    // can never report an end, so the push has to notice that the panel is gone.
    engine::Object::Destroy(a->gameObject());
    ASSERT_TRUE(StepUntil([&] { return Visible(b); }, 20));
    EXPECT_THAT(Stack(root), ElementsAre(b));
}

TEST_F(PanelTest, BackButtonsCloseThePanel) {
    PanelController* a = MakePanel("A");
    auto* btn = engine::CreateUIObject("Back", a->transform())->gameObject()->AddComponent<engine::Button>();
    a->btnBack = btn;
    // The button is assigned after the panel was made, so Awake runs again to pick it up.
    a->Awake();
    root->PushPanel(a);
    Steps(2);
    engine::PointerEventData click;
    btn->OnPointerClick(click);
    ASSERT_TRUE(StepUntil([&] { return !Visible(a); }));
    EXPECT_EQ(root->StackCount(), 0);
}

TEST_F(PanelTest, TransitionHelperSetsEndPositions) {
    auto* rootRect = dynamic_cast<engine::RectTransform*>(root->transform());
    rootRect->SetSizeDelta({800.0f, 600.0f});
    PanelController* a = MakePanel("A");
    auto* rect = dynamic_cast<engine::RectTransform*>(a->transform());
    rect->SetSizeDelta({200.0f, 100.0f});
    rect->SetPivot({0.25f, 0.5f});
    root->PushPanelToTop(a);

    Utilities::Pattern::UI::TransitionFX fx(a, {10.0f, 5.0f});
    fx.TransitLeftToMid(0.3f);
    // No frame is stepped, so the helper must leave the panel at its end position at once. The
    // middle is the offset given above, hence x = 10.
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 10.0f);
    fx.TransitMidToRight(0.3f);
    // Half the root's width plus three quarters of the panel's, from the pivot of 0.25: 400 + 150
    // = 550. The offset of 10 is not added here.
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 400.0f + 200.0f * 0.75f);
    // Starts from a value different from the expected 1, so the check cannot pass by leaving alpha
    // untouched.
    a->CanvasGroup()->SetAlpha(0.2f);
    fx.Fade(0.0f, 0.5f, 1.0f);
    EXPECT_FLOAT_EQ(a->CanvasGroup()->alpha(), 1.0f);
}

TEST_F(PanelTest, ShowBetweenDeactivationAndHideEndCancelsTheHide) {
    PanelController* a = MakePanel("A");
    a->Show();
    Steps(2);
    bool hidden = false;
    a->Hide([&] { hidden = true; });
    // Stops as soon as A is inactive. The did-hide is due one frame later, so the Show below lands
    // in the gap and the pending callback is dropped.
    ASSERT_TRUE(StepUntil([&] { return !Visible(a); }));
    a->Show();
    Steps(5);
    EXPECT_FALSE(hidden);
    EXPECT_EQ(log.Find("A didHide"), nullptr);
    EXPECT_TRUE(Visible(a));
    EXPECT_TRUE(a->IsShowing());
}

// A show in the frame between a panel's deactivation and the end of its hide stops that hide; a push or
// pop waiting on it still completes within a bounded number of frames.
TEST_F(PanelTest, StackOperationsWaitingOnAHideCutShortStillComplete) {
    PanelController* a = MakePanel("A");
    PanelController* b = MakePanel("B");
    root->PushPanel(a);
    Steps(2);
    root->PushPanel(b);  // shown once A's hide has ended
    ASSERT_TRUE(StepUntil([&] { return !Visible(a); }));
    a->Show();
    // The push goes on over the panel shown again: A hides once more, then B shows.
    ASSERT_TRUE(StepUntil([&] { return b->IsShowing() && !b->IsTransiting(); }, 40));
    EXPECT_THAT(Stack(root), ElementsAre(b));
    EXPECT_FALSE(Visible(a));
    // A is deactivated twice but appears as hidden once, because the first hide was cut short
    // before it ended.
    EXPECT_EQ(root->hooks, (Lines{"show A", "show B", "hide A"}));

    // A pop waiting to show the panel beneath.
    PanelController* c = MakePanel("C");
    root->PushPanel(c, true, false, false);
    ASSERT_TRUE(StepUntil([&] { return c->IsShowing() && !c->IsTransiting(); }, 40));
    // B has to be off at this point, or its reappearance after the pop would prove nothing.
    ASSERT_FALSE(Visible(b));
    root->hooks.clear();
    root->PopPanel();
    ASSERT_TRUE(StepUntil([&] { return !Visible(c); }));
    c->Show();
    ASSERT_TRUE(StepUntil([&] { return Visible(b); }, 40));
    EXPECT_THAT(Stack(root), ElementsAre(b));
    EXPECT_EQ(root->hooks, (Lines{"show B"}));  // C did not hide
}

TEST_F(PanelTest, ParentHideDoesNotHangOnAChildShownAgain) {
    PanelController* a = MakePanel("A");
    a->Show();
    Steps(2);
    PanelController* child = MakePanel("Child", a->transform());
    a->PushPanelToTop(child);
    Steps(2);
    a->Hide();
    // The parent pops the child and starts its hide; the child is then deactivated and shown again
    // right away by someone else, which cancels its hide.
    ASSERT_TRUE(StepUntil([&] { return a->StackCount() == 0; }));
    ASSERT_TRUE(StepUntil([&] { return !Visible(child); }));
    child->Show();
    // A must go inactive although the child it waited for is showing again; the limit turns an
    // endless wait into a failure.
    ASSERT_TRUE(StepUntil([&] { return !Visible(a); }, 20));
}

TEST_F(PanelTest, CachedCanvasComponentsAndEditorValidation) {
    PanelController* a = MakePanel("A");
    engine::CanvasGroup* group = a->CanvasGroup();
    // The group is created on first request and then reused, so repeated calls must not add a
    // second component.
    EXPECT_EQ(a->CanvasGroup(), group);
    EXPECT_EQ(a->gameObject()->GetComponents<engine::CanvasGroup>().size(), 1u);
    engine::Canvas* canvas = a->Canvas();
    ASSERT_NE(canvas, nullptr);
    // Asking for the canvas also brings a raycaster, without which UI elements on a nested canvas
    // would receive no pointer events.
    EXPECT_NE(a->gameObject()->GetComponent<engine::GraphicRaycaster>(), nullptr);

    PanelController* b = MakePanel("B");
    b->OnValidate();
    EXPECT_NE(b->gameObject()->GetComponent<engine::Canvas>(), nullptr);
    EXPECT_NE(b->gameObject()->GetComponent<engine::GraphicRaycaster>(), nullptr);
    PanelController* c = MakePanel("C");
    // With nested off, validation must not add a canvas, in contrast to B, which keeps the
    // default.
    c->nested = false;
    c->OnValidate();
    EXPECT_EQ(c->gameObject()->GetComponent<engine::Canvas>(), nullptr);
}
