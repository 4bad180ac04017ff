// Off-screen indicators: on-screen test, edge placement, distance limits, tracking and transitions.
#include <gtest/gtest.h>

#include <cmath>

#include "UtilitiesTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "utilities/Components/Indicator.h"
#include "tests/support/Numbered.h"

using engine::GameObject;
using engine::Vector3;
using namespace Utilities::Components;

namespace {

// Drives world targets past a camera and checks the marker that each one gets on screen. SetUp
// gives a 1000 x 1000 screen, a camera with an IndicatorViewer and a marker template; Track
// registers a target, and later steps create its panel, place it and run transitions. The target
// list and the tracking switches are static in the viewer, so a test that turns one off turns it
// on again before relying on it. Most checks wait several 0.05 s steps because showing and hiding
// take time.
class IndicatorTest : public UtilitiesTest {
protected:
    void SetUp() override {
        UtilitiesTest::SetUp();
        // A square screen with its centre at (500, 500) keeps the edge limits below simple: 0.9 of
        // the half-size is 450, so they lie at 50 and 950.
        engine::Screen::SetSize(1000, 1000);
        GameObject* camGo = GameObject::Create("Camera");
        // The tag is what lets a main-camera lookup find this object.
        camGo->SetTag("MainCamera");
        cam = camGo->AddComponent<engine::Camera>();
        // The marker template: a root panel with an on-screen and an off-screen part.
        GameObject* tmpl = GameObject::CreateTemplate("Marker");
        tmpl->AddComponent<engine::RectTransform>();
        auto* panel = tmpl->AddComponent<IndicatorPanel>();
        // The parts are children of the template root, so each copy of the template brings its own
        // pair.
        GameObject* on = GameObject::CreateTemplate("On", tmpl->transform());
        GameObject* off = GameObject::CreateTemplate("Off", tmpl->transform());
        panel->onScreen = on;
        panel->offScreen = off;
        // Holds back the viewer's wake-up until the scope closes at the end of SetUp, by which
        // time the default panel is assigned.
        engine::BuildScope build;
        viewer = camGo->AddComponent<IndicatorViewer>();
        viewer->defaultIndicatorPanel = tmpl;
    }
    IndicatorTarget* Track(const std::string& name, const Vector3& pos) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        // Tracking adds the IndicatorTarget component when the object lacks one, which is why it
        // can be fetched on the next line.
        viewer->TrackTarget(go);
        return go->GetComponent<IndicatorTarget>();
    }
    // Both helpers dereference the panel unchecked. Use them only after a step has given the
    // target its panel.
    static GameObject* OnPart(IndicatorTarget* t) { return t->indicatorPanel()->onScreen.Get(); }
    static GameObject* OffPart(IndicatorTarget* t) { return t->indicatorPanel()->offScreen.Get(); }

    engine::Camera* cam = nullptr;
    IndicatorViewer* viewer = nullptr;
};

TEST_F(IndicatorTest, OnScreenUsesTheEdgeFractionAndClipPlanes) {
    IndicatorTarget* t = Track("T", Vector3(0, 0, 10));
    // The limit is 500 + 0.9 * 500 = 950, so x = 960 counts as outside although it is still within
    // the 1000 pixels, and x = 940 counts as inside.
    EXPECT_FALSE(t->OnScreen(Vector3(960, 500, 10), cam));
    EXPECT_TRUE(t->OnScreen(Vector3(940, 500, 10), cam));
    // The third component is the depth in front of the camera. Both depth cases use the screen
    // centre, so only the clip planes can reject them.
    EXPECT_FALSE(t->OnScreen(Vector3(500, 500, 0.1f), cam));   // before the near plane
    EXPECT_FALSE(t->OnScreen(Vector3(500, 500, 2000), cam));   // past the far plane
}

TEST_F(IndicatorTest, TargetInViewGetsScaledOnScreenMarker) {
    IndicatorTarget* t = Track("Front", Vector3(0, 0, 20));
    // One pass is enough to create the panel, name it after the target and switch the on-screen
    // part on.
    Steps(1, 0.05f);
    ASSERT_NE(t->indicatorPanel(), nullptr);
    EXPECT_EQ(t->indicatorPanel()->gameObject()->name(), "Frontindicator");
    EXPECT_EQ(t->indicatorPanel()->transform()->parent(), viewer->IndicatorCanvas()->transform());
    EXPECT_TRUE(t->IsVisable());
    EXPECT_TRUE(OnPart(t)->activeSelf());
    Steps(6, 0.05f);  // the scale transition ends
    // The unused part may still be shrinking at first; only after these further 0.3 s is it
    // switched off.
    EXPECT_FALSE(OffPart(t)->activeSelf());
    const Vector3 p = cam->WorldToScreenPoint(Vector3(0, 0, 20));
    EXPECT_EQ(t->indicatorPanel()->transform()->position(), p);
    // Scale falls with distance: twice the reference distance of 10 gives half size.
    EXPECT_EQ(t->indicatorPanel()->transform()->localScale(), Vector3(0.5f, 0.5f, 0));  // 10 / 20
    EXPECT_FLOAT_EQ(t->DistanceFromViewer(), 20.0f);
}

TEST_F(IndicatorTest, TargetBehindGetsEdgeMarkerOnTheOppositeSide) {
    // Slightly above the camera axis as well as behind it. A point behind the camera projects
    // mirrored through the centre, so the raw projection would put the marker on the wrong side.
    IndicatorTarget* t = Track("Behind", Vector3(0, 3, -10));
    Steps(8, 0.05f);
    EXPECT_FALSE(t->IsVisable());
    EXPECT_TRUE(OffPart(t)->activeSelf());
    EXPECT_FALSE(OnPart(t)->activeSelf());
    const Vector3 p = cam->WorldToScreenPoint(Vector3(0, 3, -10));
    const Vector3 m = t->indicatorPanel()->transform()->position();
    // Projected below (or above) the centre: the marker sits at the other edge, 0.9 of the half-screen.
    EXPECT_LT((p.y - 500.0f) * (m.y - 500.0f), 0.0f);
    // The target has no sideways offset, so the marker sits straight above or below the centre at
    // 0.9 * 500 = 450.
    EXPECT_NEAR(std::fabs(m.y - 500.0f), 450.0f, 1e-3f);
    EXPECT_NEAR(m.x, 500.0f, 1e-3f);
}

TEST_F(IndicatorTest, FarTargetsHideOrShrinkToMinimum) {
    // At distance 200 the default distance limit hides both parts, even though the target is
    // straight ahead.
    IndicatorTarget* t = Track("Far", Vector3(0, 0, 200));
    Steps(8, 0.05f);
    EXPECT_FALSE(OnPart(t)->activeSelf());
    EXPECT_FALSE(OffPart(t)->activeSelf());
    // Turning the limit off takes effect in a later pass, without tracking the target again. The
    // scale would then be 10 / 200 = 0.05, so the minimum of 0.2 applies.
    viewer->disableOnDistance = false;
    Steps(8, 0.05f);
    EXPECT_TRUE(OnPart(t)->activeSelf());
    EXPECT_EQ(t->indicatorPanel()->transform()->localScale(), Vector3(0.2f, 0.2f, 0));  // 0.05 is below 0.2
}

TEST_F(IndicatorTest, TrackingTwiceListsOnceAndUntrackHides) {
    engine::LogCapture logs;
    IndicatorTarget* t = Track("T", Vector3(0, 0, 10));
    Steps(1, 0.05f);
    // The second call logs a message and leaves the list alone; a double entry would make a single
    // untrack insufficient.
    viewer->TrackTarget(t->gameObject());
    EXPECT_TRUE(logs.Contains("Target is already being tracked."));
    EXPECT_EQ(IndicatorViewer::Targets().size(), 1u);
    EXPECT_EQ(viewer->GetIndicatorTarget(t->gameObject()), t);
    viewer->UntrackTarget(t->gameObject());
    EXPECT_TRUE(IndicatorViewer::Targets().empty());
    // Untracking hides the panel at once, without waiting for a step, but keeps it, so tracking
    // again can reuse it.
    EXPECT_FALSE(t->indicatorPanel()->gameObject()->activeSelf());
    // A switch for the viewer class as a whole, apart from the target list: a target can still be
    // added while it is off, but its panel stays hidden.
    IndicatorViewer::StopTracking();
    viewer->TrackTarget(t->gameObject());
    Steps(1, 0.05f);
    EXPECT_FALSE(t->indicatorPanel()->gameObject()->activeSelf());  // the global switch is off
    // The target added during the pause appears on the next pass, with no new call to TrackTarget.
    IndicatorViewer::StartTracking();
    Steps(1, 0.05f);
    EXPECT_TRUE(t->indicatorPanel()->gameObject()->activeSelf());
}

TEST_F(IndicatorTest, RotateTransitionsLeaveTheEdgeMarkerShown) {
    for (auto tr : {IndicatorViewer::Transitions::Rotate, IndicatorViewer::Transitions::RotateReverse}) {
        // Set before Track so that it already applies when this target's marker is first switched.
        viewer->offScreenDisableTransition = tr;
        // Both loop passes share one scene, so the number in the name keeps the targets apart.
        IndicatorTarget* t = Track(Numbered("T", static_cast<int>(tr)), Vector3(0, 0, -10));
        Steps(8, 0.05f);
        // An ASSERT because the check after the hide would prove nothing if the marker had not
        // been shown first.
        ASSERT_TRUE(OffPart(t)->activeSelf());
        IndicatorViewer::SetTrackOffScreen(false);  // the next pass switches the edge marker off
        Steps(8, 0.05f);
        EXPECT_TRUE(OffPart(t)->activeSelf());
        // The flag and the object's active state part ways here: the marker counts as disabled
        // while its object stays active. Code that needs the logical state should read the flag.
        EXPECT_FALSE(t->isOffScreenEnabled());
        // The switch is static, so the next pass of the loop would start with edge markers off if
        // it were left alone.
        IndicatorViewer::SetTrackOffScreen(true);
    }
    viewer->offScreenDisableTransition = IndicatorViewer::Transitions::None;
    IndicatorTarget* t = Track("N", Vector3(0, 0, -10));
    Steps(8, 0.05f);
    // With no transition the part is switched off inside the call, so no step is needed before the
    // check.
    t->ToggleOffScreen(false);
    EXPECT_FALSE(OffPart(t)->activeSelf());
}

// A target that leaves the view and comes back within one transition: the running hide gives way to
// the show, for every kind of transition and for both markers.
TEST_F(IndicatorTest, MarkerShownAgainDuringItsHideStaysShown) {
    using T = IndicatorViewer::Transitions;
    for (T tr : {T::Scale, T::Slide, T::Fade, T::Rotate}) {
        SCOPED_TRACE(static_cast<int>(tr));
        // The same kind is used for show and hide on both markers, so the hide and the show that
        // interrupts it work on the same property.
        viewer->onScreenEnableTransition = viewer->onScreenDisableTransition = tr;
        viewer->offScreenEnableTransition = viewer->offScreenDisableTransition = tr;
        const Vector3 front(0, 0, 20), behind(0, 0, -20);
        IndicatorTarget* t = Track(Numbered("T", static_cast<int>(tr)), front);
        Steps(8, 0.05f);
        ASSERT_TRUE(OnPart(t)->activeSelf());
        t->transform()->SetPosition(behind);
        Steps(2, 0.05f);  // 0.1 s into the 0.25 s hide
        t->transform()->SetPosition(front);
        // A full second, far longer than the 0.25 s hide. A hide left running would have switched
        // the marker off by now.
        Steps(20, 0.05f);
        EXPECT_TRUE(OnPart(t)->activeSelf());
        // Scale, position and rotation must all be back at their rest values. An interrupted
        // transition that began from the half-finished state would leave the marker shrunken,
        // shifted or tilted.
        EXPECT_EQ(OnPart(t)->transform()->localScale(), Vector3(1, 1, 1));
        EXPECT_EQ(OnPart(t)->transform()->localPosition(), Vector3(0, 0, 0));
        EXPECT_TRUE(OnPart(t)->transform()->localRotation() == engine::Quaternion::Identity());
        if (tr != T::Rotate) {
            EXPECT_FALSE(OffPart(t)->activeSelf());  // a turning edge marker stays shown
        }

        // The same sequence with the roles exchanged: the edge marker is fully shown, hidden for
        // 0.1 s, then wanted again.
        t->transform()->SetPosition(behind);
        Steps(20, 0.05f);
        t->transform()->SetPosition(front);
        Steps(2, 0.05f);
        t->transform()->SetPosition(behind);
        Steps(20, 0.05f);
        EXPECT_TRUE(OffPart(t)->activeSelf());
        EXPECT_EQ(OffPart(t)->transform()->localScale(), Vector3(1, 1, 1));
        EXPECT_EQ(OffPart(t)->transform()->localPosition(), Vector3(0, 0, 0));
        EXPECT_FALSE(OnPart(t)->activeSelf());
        // Removed before the next kind is tried; the step lets the deferred destruction happen.
        engine::Object::Destroy(t->gameObject());
        Steps(1, 0.05f);
    }
}

TEST_F(IndicatorTest, DistanceLabelShowsFormattedDistance) {
    GameObject* go = GameObject::Create("D");
    go->transform()->SetPosition(Vector3(0, 0, 12.345f));
    IndicatorDistanceTracker* label = nullptr;
    {
        // Adds both components in one build, so the tracker's precision is set before it wakes.
        // The object is not passed to TrackTarget here; the target component registers without it.
        engine::BuildScope build;
        go->AddComponent<IndicatorTarget>();
        label = go->AddComponent<IndicatorDistanceTracker>();
        label->decimalPoint = IndicatorDistanceTracker::Decial::Tenths;
    }
    Steps(3, 0.05f);
    ASSERT_NE(label->distanceText(), nullptr);
    // One decimal place turns 12.345 into 12.3, and the unit is appended without a space.
    EXPECT_EQ(label->distanceText()->text(), "12.3m");
    IndicatorPanel* panel = go->GetComponent<IndicatorTarget>()->indicatorPanel();
    EXPECT_EQ(label->distanceText()->transform()->parent(), panel->onScreen->transform());

    // The label casts the default drop shadow, which fades with the marker.
    auto* shadow = label->distanceText()->GetComponent<engine::Shadow>();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->effectDistance(), engine::Vector2(1, -1));
    EXPECT_TRUE(shadow->useGraphicAlpha());
    // The shadow colour is black at 0.5, and with useGraphicAlpha it is multiplied by the text's
    // alpha: 0.5 * 1 = 0.5 now, 0.5 * 0 = 0 after the fade.
    EXPECT_EQ(shadow->effectiveColor(), engine::Color(0, 0, 0, 0.5f));
    // Fades the parent part, not the label. Both the text and its shadow must follow, or a faint
    // label would hang on without its marker. The 0.3 s that follow cover the 0.25 s fade.
    panel->FadeTransition(panel->onScreen->transform(), 0, 0.25f, false);
    Steps(6, 0.05f);
    EXPECT_FLOAT_EQ(label->distanceText()->effectiveColor().a, 0.0f);
    EXPECT_FLOAT_EQ(shadow->effectiveColor().a, 0.0f);
}

TEST_F(IndicatorTest, InactiveTemplateStillHidesThePartNotInUse) {
    // Copies of an inactive template start out inactive. Hiding the unused part must still work
    // then, and must not log an error about running something on an inactive object.
    viewer->defaultIndicatorPanel->SetActive(false);
    engine::LogCapture logs;
    IndicatorTarget* t = Track("Front", Vector3(0, 0, 20));
    Steps(8, 0.05f);
    EXPECT_TRUE(OnPart(t)->activeSelf());
    EXPECT_FALSE(OffPart(t)->activeSelf());
    EXPECT_FALSE(logs.Contains(engine::LogType::Error, "inactive"));
}

TEST_F(IndicatorTest, DistanceLabelMovesWhenTheTargetsVisibilityFlips) {
    GameObject* go = GameObject::Create("D");
    go->transform()->SetPosition(Vector3(0, 0, 10));
    IndicatorDistanceTracker* label = nullptr;
    {
        engine::BuildScope build;
        go->AddComponent<IndicatorTarget>();
        label = go->AddComponent<IndicatorDistanceTracker>();
    }
    Steps(3, 0.05f);
    ASSERT_NE(label->distanceText(), nullptr);
    IndicatorPanel* panel = go->GetComponent<IndicatorTarget>()->indicatorPanel();
    engine::Transform* text = label->distanceText()->transform();
    ASSERT_EQ(text->parent(), panel->onScreen->transform());  // built before the first pass saw it
    // Flipping the target from front to back tests that the label changes parent while running,
    // not just when it is built.
    go->transform()->SetPosition(Vector3(0, 0, -10));  // behind the camera: to the edge marker
    Steps(2, 0.05f);
    EXPECT_EQ(text->parent(), panel->offScreen->transform());
    // The offset depends on the part: 50 below the edge marker, 65 above the on-screen one. It has
    // to be set again after each change of parent.
    EXPECT_EQ(text->localPosition(), Vector3(0, -50, 0));
    go->transform()->SetPosition(Vector3(0, 0, 10));  // in view again
    Steps(2, 0.05f);
    EXPECT_EQ(text->parent(), panel->onScreen->transform());
    EXPECT_EQ(text->localPosition(), Vector3(0, 65, 0));
}

TEST_F(IndicatorTest, PanelWithoutPartsLogsAndTargetWithoutViewerIsSafe) {
    engine::LogCapture logs;
    // Created without a template, so neither part is assigned; the step gives the panel the chance
    // to report it.
    GameObject::Create("P")->AddComponent<IndicatorPanel>();
    Steps(1);
    EXPECT_TRUE(logs.Contains(engine::LogType::Error, "IndicatorPanel's off-screen & on-screen gameobject is not assigned!"));
    // The viewer shares its object with the camera, so both go, and the fixture's pointers to them
    // must not be used afterwards. Immediate destruction matters, since the next target must wake
    // without a viewer.
    engine::Object::DestroyImmediate(viewer->gameObject());
    GameObject* lone = GameObject::Create("Lone");
    lone->AddComponent<IndicatorTarget>();
    Steps(1);
    EXPECT_TRUE(logs.Contains(engine::LogType::Error, "no IndicatorViewer"));
}

}  // namespace
