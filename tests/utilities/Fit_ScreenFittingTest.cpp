// Screen fitting: canvas scaler references, safe-area insets, camera fits, grid cells.
#include <gtest/gtest.h>

#include <cmath>

#include "UtilitiesTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "utilities/Components/ResolutionFixer.h"
#include "utilities/Components/ScreenSafeArea.h"
#include "utilities/Components/UIGridScaler.h"
#include "utilities/UI/CameraAutoSize.h"
#include "utilities/UI/ResolutionInfo.h"
#include "utilities/UI/ResolutionResizer.h"
#include "utilities/UI/ResolutionUtility.h"
#include "utilities/UI/SafeAreaResizer.h"

using engine::CanvasScaler;
using engine::GameObject;
using engine::Rect;
using engine::Screen;
using engine::ScreenOrientation;
using engine::Vector2;

namespace {

// Checks the components that adapt canvases, safe areas, cameras and grids to the screen. A test
// sets the simulated screen, builds the component with its fields, lets it fit through a step,
// waking or a direct call, and compares the outcome with figures worked out by hand. The resizer
// fits the canvas scaler first and raises onChanged; the safe-area resizer waits for that event
// before it touches its rectangle. MakeResizer counts the events in changes, which shows how often
// a refit took place.
class FitTest : public UtilitiesTest {
protected:
    ResolutionResizer* MakeResizer(ResolutionResizer::ResizeSource rs) {
        GameObject* go = engine::CreateUIObject("Canvas")->gameObject();
        auto* cs = go->AddComponent<CanvasScaler>();
        auto* rr = go->AddComponent<ResolutionResizer>();
        // Setting the fields after AddComponent is early enough here, because the first fit
        // happens in a step.
        rr->_rs = rs;
        rr->_cs = cs;
        rr->onChanged += [this]() { ++changes; };
        return rr;
    }
    int changes = 0;
};

TEST_F(FitTest, CustomizedReferenceAndMatchFollowTheScreen) {
    struct Case {
        int w, h;
        ScreenOrientation o;
        Vector2 ref;
        float match;
    };
    const Case cases[] = {
        {1080, 1920, ScreenOrientation::Portrait, {900, 1600}, 0.0f},   // 1.2 against 1.2: width
        {1080, 2400, ScreenOrientation::Portrait, {900, 1600}, 0.0f},   // 1.2 against 1.5
        {1536, 2048, ScreenOrientation::Portrait, {900, 1600}, 1.0f},   // 1.7067 against 1.28
        {2400, 1080, ScreenOrientation::LandscapeLeft, {1600, 900}, 1.0f},
    };
    for (const Case& c : cases) {
        // The reset comes before the screen is set and the objects are made, so that a case does
        // not meet the resizer of the previous one.
        engine::Engine::Reset();
        Screen::SetSize(c.w, c.h);
        Screen::SetOrientation(c.o);
        ResolutionResizer* rr = MakeResizer(ResolutionResizer::ResizeSource::Customize);
        Steps(1);
        EXPECT_EQ(rr->_cs->referenceResolution(), c.ref) << c.w << "x" << c.h;
        // The smaller of the two ratios of screen to reference decides: 0 scales by width, 1 by
        // height. In landscape 2400 / 1600 = 1.5 against 1080 / 900 = 1.2 picks the height.
        EXPECT_EQ(rr->_cs->matchWidthOrHeight(), c.match) << c.w << "x" << c.h;
        EXPECT_EQ(rr->_cs->screenMatchMode(), CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    }
}

TEST_F(FitTest, ScreenSizeSourceUsesTheScreenItself) {
    Screen::SetSize(2400, 1080);
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    ResolutionResizer* rr = MakeResizer(ResolutionResizer::ResizeSource::ScreenSize);
    Steps(1);
    EXPECT_EQ(rr->_cs->referenceResolution(), Vector2(2400, 1080));
    EXPECT_EQ(rr->_cs->matchWidthOrHeight(), 0.0f);
    // The orientation stays LandscapeLeft; the new size alone has to cause the refit.
    Screen::SetSize(1080, 2400);
    Steps(1);
    EXPECT_EQ(rr->_cs->matchWidthOrHeight(), 1.0f);
}

TEST_F(FitTest, RefitsOnlyOnChangeAndRaisesOncePerRefit) {
    ResolutionResizer* rr = MakeResizer(ResolutionResizer::ResizeSource::Customize);
    Steps(3);
    EXPECT_EQ(changes, 1);  // the first frame always fits
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    Screen::SetSize(1920, 1080);
    Steps(3);
    // Orientation and size changed together before the step, and they lead to one refit, not two.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(rr->_cs->referenceResolution(), Vector2(1600, 900));
    // The screen is the same as before, so a change of source must be noticed by itself.
    rr->_rs = ResolutionResizer::ResizeSource::ScreenSize;
    Steps(2);
    EXPECT_EQ(changes, 3);
    // A refit takes note of the new state, so none of the three checks may still report a change;
    // otherwise there would be a refit in every frame.
    EXPECT_FALSE(rr->IsResizeSourceChanged() || rr->IsScreenOrientationChanged() || rr->IsResolutionChanged());
}

TEST_F(FitTest, ResizerWithoutScalerDoesNothing) {
    GameObject* go = GameObject::Create("R");
    // The object has no CanvasScaler and none is assigned. The event must stay silent too, since
    // listeners take it to mean that a fit was made.
    auto* rr = go->AddComponent<ResolutionResizer>();
    rr->onChanged += [this]() { ++changes; };
    Steps(2);
    EXPECT_EQ(changes, 0);
}

TEST_F(FitTest, SafeAreaFollowsTheResizerOnceItHasFitted) {
    Screen::SetSize(1080, 1920);
    Screen::SetSafeArea(Rect(0, 120, 1080, 1680));
    ResolutionResizer* rr = MakeResizer(ResolutionResizer::ResizeSource::Customize);
    engine::RectTransform* rt = nullptr;
    SafeAreaResizer* sar = nullptr;
    {
        // Fields are set before awake, as an editor would.
        engine::BuildScope build;
        rt = engine::CreateUIObject("Safe", rr->transform());
        sar = rt->gameObject()->AddComponent<SafeAreaResizer>();
        sar->_rr = rr;
        sar->_rs = SafeAreaResizer::ResizeSource::Customize;
    }
    // Two steps leave time for the resizer to fit and for the safe area to follow, whichever of
    // them is updated first.
    Steps(2);
    EXPECT_TRUE(sar->rrChanged());
    // Scale 1.2: (0, 100, 900, 1400) in reference units.
    EXPECT_NEAR(rt->sizeDelta().x, 900.0f, 1e-3f);
    EXPECT_NEAR(rt->sizeDelta().y, 1400.0f, 1e-3f);
    // The lower inset of 120 pixels divided by the scale of 1.2.
    EXPECT_NEAR(rt->offsetMin().y, 100.0f, 1e-3f);
    EXPECT_NEAR(rt->offsetMin().x, 0.0f, 1e-3f);
    // Re-applied every frame from now on: a new safe area shows up without a resizer change.
    Screen::SetSafeArea(Rect(0, 240, 1080, 1680));
    Steps(1);
    // 240 / 1.2 = 200, while the screen size, and with it the resizer's fit, has not changed.
    EXPECT_NEAR(rt->offsetMin().y, 200.0f, 1e-3f);
    // Destroying unsubscribes from the resizer.
    engine::Object::DestroyImmediate(rt->gameObject());
    // The new size makes the resizer raise its event again. A handler left behind by the destroyed
    // object would be called now, so the test passes by getting through this step.
    Screen::SetSize(1080, 2400);
    Steps(1);
}

TEST_F(FitTest, SafeAreaWithoutResizerChangeStaysPutAtScreenSize) {
    engine::LogCapture logs;
    engine::RectTransform* parent = engine::CreateUIObject("P");
    parent->SetSizeDelta(Vector2(1080, 1920));
    engine::RectTransform* rt = engine::CreateUIObject("Safe", parent);
    auto* sar = rt->gameObject()->AddComponent<SafeAreaResizer>();
    // The missing resizer is reported as soon as the component is added, before any step.
    EXPECT_TRUE(logs.Contains(engine::LogType::Error, "no ResolutionResizer"));
    Screen::SetSafeArea(Rect(10, 20, 1000, 1800));
    Steps(2);
    // The safe area waits for a resizer's event, and without a resizer none comes, so the
    // rectangle keeps the size it was created with.
    EXPECT_EQ(rt->sizeDelta(), Vector2(100, 100));  // untouched
    // Another source does not lift that condition.
    sar->_rs = SafeAreaResizer::ResizeSource::ScreenSize;
    Steps(1);
    EXPECT_EQ(rt->sizeDelta(), Vector2(100, 100));
}

TEST_F(FitTest, OrthographicCameraWidensForNarrowScreens) {
    struct Case {
        int w, h;
        bool fitW, fitH;
        float size;
    };
    const Case cases[] = {
        {1080, 2400, true, false, 6.25f}, {1536, 2048, true, false, 3.75f}, {1536, 2048, true, true, 5.0f},
        {1536, 2048, false, false, 5.0f}, {1080, 2400, false, true, 5.0f},
    };
    for (const Case& c : cases) {
        engine::Engine::Reset();
        Screen::SetSize(c.w, c.h);
        GameObject* go = GameObject::Create("Cam");
        auto* cam = go->AddComponent<engine::Camera>();
        cam->SetOrthographic(true);
        auto* fit = go->AddComponent<CameraOrthographicAutoSize>();
        // The flags are set after the component is added but before the step in which the camera
        // is fitted.
        fit->fitWidth = c.fitW;
        fit->fitHeight = c.fitH;
        Steps(1);
        // The design size is 5 at an aspect of 0.5625. At 1080 x 2400 the aspect is 0.45, and 5 x
        // 0.5625 / 0.45 = 6.25 keeps the width. At 1536 x 2048 it is 0.75, which gives 3.75; with
        // fitHeight also set the larger value, 5, wins. Without fitWidth the size stays 5.
        EXPECT_NEAR(cam->orthographicSize(), c.size, 1e-4f) << c.w << "x" << c.h << " " << c.fitW << c.fitH;
    }
}

TEST_F(FitTest, PerspectiveCameraKeepsDesignWidth) {
    engine::LogCapture logs;
    Screen::SetSize(1080, 1920);
    GameObject* go = GameObject::Create("Cam");
    auto* cam = go->AddComponent<engine::Camera>();
    // Deliberately the wrong projection, so that the component has to switch it and log its
    // warning.
    cam->SetOrthographic(true);
    auto* fit = go->AddComponent<CameraPerspectiveAutoSize>();
    Steps(1);
    EXPECT_FALSE(cam->orthographic());
    EXPECT_TRUE(logs.Contains(engine::LogType::Warning, "Camera đang để Orthographic, tự động chuyển sang Perspective."));
    // 1080 x 1920 is the design aspect itself, so the field of view stays at 60.
    EXPECT_NEAR(cam->fieldOfView(), 60.0f, 1e-3f);
    Screen::SetSize(1080, 2400);
    fit->RefreshCameraSize();
    // The vertical angle grows so that the horizontal one stays the same: the tangent of half the
    // angle is multiplied by 0.5625 / 0.45 = 1.25. From 0.577 it rises to 0.722, which is a field
    // of view of about 71.6 degrees.
    const float expected = 2.0f * std::atan(std::tan(30.0f * 3.14159265f / 180.0f) * 0.5625f / 0.45f) * 180.0f / 3.14159265f;
    EXPECT_NEAR(cam->fieldOfView(), expected, 1e-3f);
    EXPECT_GT(cam->fieldOfView(), 60.0f);
}

TEST_F(FitTest, ResolutionFixerMatchesByDisplayAspect) {
    struct Case {
        int w, h;
        float match;
    };
    // The aspects are 2.22 and 1.78; the wider display is matched by height and the other by
    // width.
    for (const Case& c : {Case{2400, 1080, 1.0f}, Case{1920, 1080, 0.0f}}) {
        engine::Engine::Reset();
        // This sets the resolution of the display, a value kept apart from the Screen::SetSize
        // used in the other tests.
        Screen::SetCurrentResolution({c.w, c.h, 60});
        GameObject* go = GameObject::Create("C");
        auto* cs = go->AddComponent<CanvasScaler>();
        // Halfway between the two possible results, so that either one shows up as a change.
        cs->SetMatchWidthOrHeight(0.5f);
        int raised = 0;
        // The fixer fits when it wakes, so the object stays inactive until the scaler and the
        // callback are in place.
        go->SetActive(false);
        auto* fixer = go->AddComponent<Utilities::Components::ResolutionFixer>();
        fixer->canvasScaler = cs;
        fixer->OnChangeSize = [&raised]() { ++raised; };
        go->SetActive(true);
        EXPECT_EQ(cs->matchWidthOrHeight(), c.match);
        EXPECT_EQ(raised, 1);
    }

    // Without a canvas scaler the fit does nothing, and announces nothing either.
    GameObject* bare = GameObject::Create("Bare");
    int raised = 0;
    bare->SetActive(false);
    auto* fixer = bare->AddComponent<Utilities::Components::ResolutionFixer>();
    fixer->OnChangeSize = [&raised]() { ++raised; };
    bare->SetActive(true);
    // Waking has already tried once; the direct call covers the other way in.
    fixer->Fix();
    EXPECT_EQ(raised, 0);
}

TEST_F(FitTest, GridCellsStayWithinPercentBounds) {
    // The bounds are percentages of the grid's width of 1000, so cells may be 200 to 300 wide: 400
    // is cut to 300, 150 is raised to 200 and 250 stays.
    for (auto [cell, expected] : {std::pair{400.0f, 300.0f}, std::pair{150.0f, 200.0f}, std::pair{250.0f, 250.0f}}) {
        engine::Engine::Reset();
        engine::RectTransform* rt = engine::CreateUIObject("Grid");
        rt->SetSizeDelta(Vector2(1000, 500));
        auto* grid = rt->gameObject()->AddComponent<engine::GridLayoutGroup>();
        grid->SetCellSize(Vector2(cell, 77));
        auto* s = rt->gameObject()->AddComponent<Utilities::Components::UIGridScaler>();
        s->autoScaleWidth = true;
        s->cellMinWidth = 20;
        s->cellMaxWidth = 30;
        s->Validate();
        EXPECT_FLOAT_EQ(grid->cellSize().x, expected);
        // Only the width is scaled automatically, so the height must come through unchanged.
        EXPECT_FLOAT_EQ(grid->cellSize().y, 77.0f);
    }
}

TEST_F(FitTest, ScreenSafeAreaAnchorsRootOnce) {
    Screen::SetSize(1000, 2000);
    Screen::SetSafeArea(Rect(0, 100, 1000, 1800));
    GameObject* cgo = engine::CreateUIObject("Canvas")->gameObject();
    auto* canvas = cgo->AddComponent<engine::Canvas>();
    engine::RectTransform* root = engine::CreateUIObject("Root", cgo->transform());
    auto* ssa = cgo->AddComponent<Utilities::Components::ScreenSafeArea>();
    ssa->canvas = canvas;
    ssa->root = root;
    ssa->fixedTop = true;
    Steps(1);
    // The safe area starts 100 pixels above the bottom of a 2000 pixel screen, and 100 / 2000 =
    // 0.05.
    EXPECT_EQ(root->anchorMin(), Vector2(0.0f, 0.05f));
    // The safe area ends at 1900, which would put the top anchor at 0.95; fixedTop keeps it at the
    // screen's edge.
    EXPECT_EQ(root->anchorMax(), Vector2(1.0f, 1.0f));
    Screen::SetSafeArea(Rect(0, 0, 1000, 2000));
    Steps(1);
    EXPECT_EQ(root->anchorMin(), Vector2(0.0f, 0.05f));  // no later re-fit

    engine::LogCapture logs;
    // The display gets the same size as the screen, so the logged size doesn't depend on which of
    // the two is read.
    Screen::SetCurrentResolution({1000, 2000, 60});
    Screen::SetSafeArea(Rect(0, 100, 1000, 1800));
    ssa->fixedTop = false;
    ssa->CheckSafeArea();
    EXPECT_TRUE(logs.Contains("Screen size: (width:1000, height:2000)\nSafe area: "));
    // Negating a width of zero gives a negative zero in floating point, which may be printed with
    // its sign, so both spellings are accepted.
    EXPECT_TRUE(logs.Contains("\nOffset Top: (width:0, height:50)\nOffset Bottom: (width:-0, height:-50)") ||
                logs.Contains("\nOffset Top: (width:0, height:50)\nOffset Bottom: (width:0, height:-50)"));
    // With fixedTop off the top edge is moved in as well, by as much as the bottom one.
    EXPECT_EQ(root->offsetMax(), Vector2(0.0f, -50.0f));
    EXPECT_EQ(root->offsetMin(), Vector2(0.0f, 50.0f));
}

TEST_F(FitTest, ResolutionInfoWritesTheScreenValues) {
    Screen::SetSize(1080, 2400);
    Screen::SetSafeArea(Rect(0, 50, 1080, 2300));
    GameObject* go = GameObject::Create("Info");
    auto* info = go->AddComponent<ResolutionInfo>();
    auto label = [](const char* n) { return engine::CreateUIObject(n)->gameObject()->AddComponent<engine::Text>(); };
    info->_textScreenOrientation = label("O");
    info->_textScreenInfo = label("S");
    info->_textSafeAreaInfo = label("A");
    info->_textRectCanvasInfo = label("C");
    info->_textRectCanvasScaleInfo = label("CS");
    info->_textRectSaveAreaInfo = label("SA");
    engine::RectTransform* canvas = engine::CreateUIObject("Canvas");
    canvas->SetSizeDelta(Vector2(900, 2000));
    canvas->SetLocalScale(engine::Vector3(1.2f, 1.2f, 1));
    info->_rtCanvas = canvas;
    // All the labels are filled in by the component within one step, so everything it reads must
    // be set by now.
    Steps(1);
    EXPECT_EQ(info->_textScreenOrientation->text(), "Screen orientation = Portrait");
    EXPECT_EQ(info->_textScreenInfo->text(), "Devoru Screen Size: W = 1080, H = 2400");
    // The rectangle's text comes from the same ToString, so this test doesn't pin down its format.
    EXPECT_EQ(info->_textSafeAreaInfo->text(), "Devoru Safe Area: rect = " + Rect(0, 50, 1080, 2300).ToString());
    EXPECT_EQ(info->_textRectCanvasInfo->text(), "Rect Canvas Info: w = 900, h = 2000");
    EXPECT_EQ(info->_textRectCanvasScaleInfo->text(), "Rect Canvas Scale Info: x = 1.2, y = 1.2, z = 1");
    EXPECT_EQ(info->_textRectSaveAreaInfo->text(), "");  // no safe-area rectangle set
}

}  // namespace
