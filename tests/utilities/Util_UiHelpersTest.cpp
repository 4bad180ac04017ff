// Image sizing, canvas conversions and scroll focusing helpers.
#include <vector>

#include "UtilitiesTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "utilities/Common/CameraHelper.h"
#include "utilities/Common/ComponentExtension.h"
#include "utilities/Common/CoroutineUtil.h"
#include "utilities/Common/MathHelper.h"
#include "utilities/core/CanvasPositioningExtensions.h"
#include "utilities/core/ScrollViewFocusFunctions.h"

using namespace Utilities::Common;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {
// Shared builders for these tests. Both return raw pointers to components attached to engine
// objects, so a test never deletes what it gets back.
class UtilUiHelpersTest : public UtilitiesTest {
protected:
    // The sprite is a w by h rectangle cut out of a 512 x 512 texture. The sizing tests must
    // therefore get their proportions from the sprite's rectangle; a helper that read the texture
    // would see a square and fail.
    engine::Image* MakeImage(float w, float h) {
        RectTransform* rt = engine::CreateUIObject("Img");
        auto* img = rt->gameObject()->AddComponent<engine::Image>();
        auto* tex = engine::Texture2D::Create(512, 512);
        img->SetSprite(engine::Sprite::Create(tex, engine::Rect(0, 0, w, h), {0.5f, 0.5f}));
        return img;
    }
    engine::Camera* MakeCamera() {
        GameObject* go = GameObject::Create("Cam");
        go->SetTag("MainCamera");
        auto* cam = go->AddComponent<engine::Camera>();
        cam->SetOrthographic(true);
        // The orthographic size is half the visible height, so world y = 5 lies on the top edge of
        // the view. The width follows from the screen's aspect: 5 x 1080 / 1920 = 2.8125.
        cam->SetOrthographicSize(5.0f);
        go->transform()->SetPosition({0, 0, -10});
        return cam;
    }
};

// The tolerance is absolute, 0.001 per component, and a mismatch does not stop the test, so one
// run reports each wrong component.
void ExpectVec(const Vector2& v, float x, float y) {
    EXPECT_NEAR(v.x, x, 1e-3f);
    EXPECT_NEAR(v.y, y, 1e-3f);
}
// Canvas points come back with a depth, which the conversions here are expected to leave at 0.
void ExpectVec(const Vector3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-3f);
    EXPECT_NEAR(v.y, y, 1e-3f);
    EXPECT_NEAR(v.z, z, 1e-3f);
}
}  // namespace

TEST_F(UtilUiHelpersTest, SpriteSizingSetsAndReturnsTheRectangleSize) {
    engine::Image* img = MakeImage(200, 100);
    ExpectVec(ComponentExtension::NativeSize(img->sprite()), 200, 100);
    // The lambdas capture nothing, which lets them convert to plain function pointers. Expected
    // sizes keep the sprite's 2:1 shape: a fixed width of 50 gives 50 x 100 / 200 = 25 high. The
    // boolean limits the result to the native size, so a width of 400 gives 400 x 200 with false
    // but stays at 200 x 100 with true. In the box {400, 20} the ratios are 0.5 and 5, and
    // dividing by 5 gives 40 x 20.
    const std::vector<std::pair<Vector2 (*)(engine::Image*), Vector2>> cases = {
        {[](engine::Image* i) { return ComponentExtension::SketchByFixedWidth(i, 50); }, {50, 25}},
        {[](engine::Image* i) { return ComponentExtension::SketchByFixedHeight(i, 50); }, {100, 50}},
        {[](engine::Image* i) { return ComponentExtension::SketchByWidth(i, 400, false); }, {400, 200}},
        {[](engine::Image* i) { return ComponentExtension::SketchByWidth(i, 400, true); }, {200, 100}},
        {[](engine::Image* i) { return ComponentExtension::SketchByHeight(i, 50, true); }, {100, 50}},
        // Fits the sprite's aspect inside the box.
        {[](engine::Image* i) { return ComponentExtension::Sketch(i, {400, 400}, false); }, {400, 200}},
        {[](engine::Image* i) { return ComponentExtension::Sketch(i, {100, 100}, false); }, {100, 50}},
        {[](engine::Image* i) { return ComponentExtension::Sketch(i, {400, 400}, true); }, {200, 100}},
        // Too wide for the box: scaled down by the larger ratio.
        {[](engine::Image* i) { return ComponentExtension::SetNativeSize(i, {100, 100}); }, {100, 50}},
        {[](engine::Image* i) { return ComponentExtension::SetNativeSize(i, {400, 20}); }, {40, 20}},
        {[](engine::Image* i) { return ComponentExtension::SetNativeSize(i, {400, 400}); }, {200, 100}},
        // A zero limit: the smaller of each pair.
        {[](engine::Image* i) { return ComponentExtension::SetNativeSize(i, {0, 400}); }, {0, 100}},
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        // The rows share the same expectation lines, so the trace is what tells which one failed.
        SCOPED_TRACE(k);
        // One image serves all rows and keeps the size the previous row wrote. The first row
        // leaves 50 x 25 and the second must still reach 100 x 50, so results have to come from
        // the sprite and not from the current rectangle.
        Vector2 r = cases[k].first(img);
        ExpectVec(r, cases[k].second.x, cases[k].second.y);
        ExpectVec(img->rectTransform()->sizeDelta(), cases[k].second.x, cases[k].second.y);
    }
}

TEST_F(UtilUiHelpersTest, SpriteSizingWithoutSpriteChangesNothing) {
    engine::Image* img = MakeImage(200, 100);
    img->SetSprite(nullptr);
    // An arbitrary size that matches no request below, so that a write to the rectangle would show
    // in the last size check.
    img->rectTransform()->SetSizeDelta({7, 7});
    // With no sprite there is no aspect to apply, so a single requested length comes back for both
    // axes, and a requested box comes back as it was given.
    ExpectVec(ComponentExtension::SketchByWidth(img, 30, false), 30, 30);
    ExpectVec(ComponentExtension::Sketch(img, {30, 40}, false), 30, 40);
    ExpectVec(ComponentExtension::SetNativeSize(img, {30, 40}), 30, 40);
    ExpectVec(img->rectTransform()->sizeDelta(), 7, 7);
    // Capturing starts after the calls on the image without a sprite, so the message looked for
    // belongs to the null image call.
    engine::LogCapture log;
    ExpectVec(ComponentExtension::SketchByFixedWidth(nullptr, 5), 5, 5);
    EXPECT_TRUE(log.Contains("no image"));
}

TEST_F(UtilUiHelpersTest, SetAlphaKeepsTheColour) {
    engine::Image* img = MakeImage(10, 10);
    img->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    ComponentExtension::SetAlpha(img, 0.25f);
    // The comparison takes the whole colour, so red, green and blue must come through the alpha
    // change untouched.
    EXPECT_EQ(img->color(), engine::Color(0.2f, 0.4f, 0.6f, 0.25f));
}

TEST_F(UtilUiHelpersTest, WorldToCanvasThroughCameras) {
    engine::Camera* cam = MakeCamera();  // 1080 x 1920 screen: half height 5, half width 2.8125
    RectTransform* canvasRect = engine::CreateUIObject("CanvasRect");
    // The canvas is landscape and the screen portrait, so each axis has to be scaled by itself.
    // The view's top right corner is (1, 1) in viewport terms and lands at (1 - 0.5) x 800 = 400
    // and (1 - 0.5) x 600 = 300.
    canvasRect->SetSizeDelta({800, 600});
    ExpectVec(CameraHelper::WorldPointToCanvasPoint(cam, {0, 0, 0}, canvasRect), 0, 0, 0);
    ExpectVec(CameraHelper::WorldPointToCanvasPoint(cam, {2.8125f, 5, 0}, canvasRect), 400, 300, 0);
    // A quarter of the way up the view: (0.25 - 0.5) x 600 = -150.
    ExpectVec(CameraHelper::WorldPointToCanvasPoint(cam, {0, -2.5f, 0}, canvasRect), 0, -150, 0);

    // A world square around the origin is a screen square around the screen centre.
    const std::vector<Vector3> corners = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    // The point is the screen centre, inside the projected square, and an inside point has
    // distance zero.
    EXPECT_FLOAT_EQ(MathHelper::DistanceToRectangle(corners, Vector2(540, 960), cam), 0.0f);
    // 1 world unit is 192 screen pixels; 100 px right of the square's right edge.
    EXPECT_NEAR(MathHelper::DistanceToRectangle(corners, Vector2(540 + 192 + 100, 960), cam), 100.0f, 1e-2f);
}

TEST_F(UtilUiHelpersTest, CanvasPositioning) {
    engine::Camera* cam = MakeCamera();
    RectTransform* rt = engine::CreateUIObject("Canvas");
    auto* canvas = rt->gameObject()->AddComponent<engine::Canvas>();
    // The canvas rectangle is read right below, so the layout has to be brought up to date first.
    engine::Canvas::ForceUpdateCanvases();
    const Vector2 size = rt->rect().size();
    // The expected values are fractions of this size. With a zero size they would all be zero and
    // the comparisons would prove little, so the test stops here instead.
    ASSERT_GT(size.x, 0.0f);
    using core::CanvasPositioningExtensions;
    // Canvas positions are measured from the centre: 0.75 - 0.5 = 0.25 of the width and 0.25 - 0.5
    // = -0.25 of the height. The depth of 3 is dropped.
    ExpectVec(CanvasPositioningExtensions::viewportToCanvasPosition(canvas, {0.75f, 0.25f, 3}), 0.25f * size.x,
              -0.25f * size.y, 0);
    // Pixel (1080, 0) is the bottom right corner of the screen, half a canvas away from the centre
    // on both axes.
    ExpectVec(CanvasPositioningExtensions::screenToCanvasPosition(canvas, {1080, 0, 0}), 0.5f * size.x,
              -0.5f * size.y, 0);
    ExpectVec(CanvasPositioningExtensions::worldToCanvasPosition(canvas, {0, 5, 0}), 0, 0.5f * size.y, 0);
    // Within the camera's viewport rectangle (the right half of the screen).
    cam->SetRect(engine::Rect(0.5f, 0, 0.5f, 1));
    // The world origin is in the middle of the camera's view, which now covers screen x from 0.5
    // to 1. Its middle is 0.75 of the screen, hence 0.75 - 0.5 = 0.25 of the canvas width.
    ExpectVec(CanvasPositioningExtensions::worldToCanvasPosition(canvas, {0, 0, 0}, cam, true), 0.25f * size.x, 0, 0);
}

namespace {
// Plain pointers into one hierarchy, item under content under the scroll view. The struct owns
// none of them.
struct ScrollFixture {
    engine::ScrollRect* scroll;
    RectTransform* content;
    RectTransform* item;
};
// The view is 100 x 100 and the content 400 x 100, which leaves 300 units of horizontal travel and
// none vertically. The scroll tests' expected fractions rest on these sizes.
ScrollFixture MakeScroll() {
    RectTransform* view = engine::CreateUIObject("View");
    view->SetSizeDelta({100, 100});
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    RectTransform* content = engine::CreateUIObject("Content", view);
    content->SetAnchors({0, 0}, {0, 0});
    // With the pivot in the lower left corner, content coordinates run from 0 to 400 and 0 to 100,
    // and the focus points in the tests are given in them.
    content->SetPivot({0, 0});
    content->SetSizeDelta({400, 100});
    content->SetAnchoredPosition({-50, -50});
    scroll->SetContent(content);
    scroll->SetViewport(view);
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    RectTransform* item = engine::CreateUIObject("Item", content);
    item->SetAnchors({0, 0}, {0, 0});
    item->SetSizeDelta({10, 10});
    item->SetAnchoredPosition({300, 50});
    return {scroll, content, item};
}
}  // namespace

TEST_F(UtilUiHelpersTest, ScrollFocusPerAxis) {
    ScrollFixture f = MakeScroll();
    using core::ScrollViewFocusFunctions;
    // Read instead of assumed: without vertical travel the test only needs this value to be kept,
    // whatever it is.
    const float y0 = f.scroll->normalizedPosition().y;
    // (200 - 50) / (400 - 100); the vertical axis fits and keeps its value.
    ExpectVec(ScrollViewFocusFunctions::CalculateFocusedScrollPosition(f.scroll, Vector2(200, 50)), 0.5f, y0);
    // Centring x = 10 would need (10 - 50) / 300, which is negative, so the result is held at the
    // left end.
    ExpectVec(ScrollViewFocusFunctions::CalculateFocusedScrollPosition(f.scroll, Vector2(10, 50)), 0.0f, y0);
    // The overload for an item focuses on its place in the content: (300 - 50) / 300.
    ExpectVec(ScrollViewFocusFunctions::CalculateFocusedScrollPosition(f.scroll, f.item), 250.0f / 300.0f, y0);
    f.content->SetLocalScale({2, 2, 1});  // 800 x 200: (200 x 2 - 50) / 700 and (50 x 2 - 50) / 100
    ExpectVec(ScrollViewFocusFunctions::CalculateFocusedScrollPosition(f.scroll, Vector2(200, 50)), 0.5f, 0.5f);
    // A disabled axis keeps its current position, though the same point gave 0.5 while the axis
    // was enabled.
    f.scroll->SetHorizontal(false);
    const float x0 = f.scroll->normalizedPosition().x;
    EXPECT_FLOAT_EQ(ScrollViewFocusFunctions::CalculateFocusedScrollPosition(f.scroll, Vector2(200, 50)).x, x0);
}

TEST_F(UtilUiHelpersTest, ScrollLerpEasesOutAndLandsExactly) {
    ScrollFixture f = MakeScroll();
    using core::ScrollViewFocusFunctions;
    f.scroll->SetHorizontalNormalizedPosition(0.0f);
    Steps(1, 0.25f);  // the routine's first step counts the last frame's time
    // The target is (200 - 50) / 300 = 0.5. At speed 2, a frame of 0.25 s advances t by 0.5.
    CoroutineUtil::StartCoroutine(ScrollViewFocusFunctions::FocusAtPointCoroutine(f.scroll, Vector2(200, 50), 2.0f));
    EXPECT_NEAR(f.scroll->horizontalNormalizedPosition(), 0.0f, 1e-4f);  // t = 0 at the start
    Steps(1, 0.25f);  // t = 0.5: 1 - 0.25
    // Easing out is 1 - (1 - t)^2, so halfway through the time the scroll has covered 0.75 of the
    // way from 0 to 0.5.
    EXPECT_NEAR(f.scroll->horizontalNormalizedPosition(), 0.5f * 0.75f, 1e-3f);
    // The first of these steps brings t to 1; the others check that the position then stays on the
    // target.
    Steps(3, 0.25f);
    EXPECT_NEAR(f.scroll->horizontalNormalizedPosition(), 0.5f, 1e-4f);

    engine::LogCapture log;
    // A speed of zero could never advance t, so the routine logs the problem and goes to the
    // target at once, without any frame step.
    CoroutineUtil::StartCoroutine(ScrollViewFocusFunctions::LerpToScrollPositionCoroutine(f.scroll, {1, 0}, 0.0f));
    EXPECT_NEAR(f.scroll->horizontalNormalizedPosition(), 1.0f, 1e-4f);
    EXPECT_TRUE(log.Contains("speed must be positive"));
}
