/*
 * Checks how rectangles in a canvas tree are placed: a test sets the screen size, builds
 * rectangles from anchors, pivots, sizes and offsets, and compares the resulting corners and
 * positions with hand-worked numbers. Corners and world positions are in screen pixels with the
 * origin at the bottom left and y upwards, while sizes, offsets and anchored positions are in
 * canvas units, which differ once a scale factor applies. Corners are indexed from the bottom left
 * clockwise: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right. The last test turns to alpha
 * and fill values instead.
 */
#include "UITestUtil.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;

TEST_F(UITest, RootCanvasSpansTheScreenUnderAScaler) {
    CanvasScreen::SetSize(1080, 1920);
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(Vector2(540, 960));
    // Match 0 takes the width ratio alone: 1080 / 540 = 2. The height ratio happens to be 2 as
    // well.
    scaler->SetMatchWidthOrHeight(0.0f);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    RectTransform* root = canvas->rectTransform();
    ExpectVec(root->sizeDelta(), 540, 960);
    auto c = root->GetWorldCorners();
    ExpectVec(c[0], 0, 0);
    ExpectVec(c[2], 1080, 1920);

    // A 100 x 50 box anchored at the top-right corner, pivot at its own top-right, inset by (10, 20).
    RectTransform* box = CreateUIObject("Box", root);
    box->SetAnchors(Vector2(1, 1), Vector2(1, 1));
    box->SetPivot(Vector2(1, 1));
    box->SetSizeDelta(Vector2(100, 50));
    box->SetAnchoredPosition(Vector2(-10, -20));
    // Canvas units are doubled on screen.
    auto bc = box->GetWorldCorners();
    // From the top-right corner, inset plus size is 110 x 70 units, so 220 x 140 pixels: the
    // corner is at (860, 1780).
    ExpectVec(bc[0], 1080 - 220, 1920 - 140);
    ExpectVec(bc[2], 1080 - 20, 1920 - 40);
    // Local position runs from the root's centred pivot, so the top-right anchor lies at half of
    // 540 x 960.
    ExpectVec(box->localPosition(), 270 - 10, 480 - 20);
    // The rect is measured from the box's own pivot; with that at the top right, its minimum
    // corner is minus the whole size.
    ExpectVec(box->rect().position(), -100, -50);

    // The screen changes: the box stays glued to the corner (same anchored position).
    CanvasScreen::SetSize(1080, 2400);
    // Matching the width keeps the factor at 2 on the taller screen, so the inset is still 20 x 40
    // pixels.
    scaler->SetMatchWidthOrHeight(0.0f);
    ExpectVec(box->anchoredPosition(), -10, -20);
    bc = box->GetWorldCorners();
    ExpectVec(bc[2], 1080 - 20, 2400 - 40);
}

TEST_F(UITest, ScalerMatchModesGiveWorkedScaleFactors) {
    struct Case {
        float w, h, match;
        CanvasScaler::ScreenMatchMode mode;
        float expected;
    };
    // On 1080 x 2400 the ratios are 1.2 and 1.5: Expand takes the smaller and Shrink the larger.
    // Shrink gives 1.5 although match is 0, so match has no say there.
    const Case cases[] = {
        {1080, 1920, 0.0f, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.2f},   // 1080 / 900
        {1080, 2400, 1.0f, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.5f},   // 2400 / 1600
        {1536, 2048, 0.5f, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.47801f},  // sqrt(1.7067 x 1.28)
        {1080, 2400, 0.0f, CanvasScaler::ScreenMatchMode::Expand, 1.2f},
        {1080, 2400, 0.0f, CanvasScaler::ScreenMatchMode::Shrink, 1.5f},
    };
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(Vector2(900, 1600));
    for (const Case& c : cases) {
        CanvasScreen::SetSize(c.w, c.h);
        scaler->SetScreenMatchMode(c.mode);
        scaler->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-3f) << c.w << "x" << c.h;
        // The root's width in units times the factor must give back the screen width, for example
        // 1080 / 1.2 = 900.
        EXPECT_NEAR(canvas->rectTransform()->sizeDelta().x, c.w / canvas->scaleFactor(), 0.01f);
    }
    LogCapture log;
    // A zero width is refused with an error and the earlier 900 stays; the scale is worked out by
    // dividing by this value.
    scaler->SetReferenceResolution(Vector2(0, 100));
    EXPECT_TRUE(log.Contains(LogType::Error, "reference resolution"));
    EXPECT_FLOAT_EQ(scaler->referenceResolution().x, 900.0f);
}

TEST_F(UITest, StretchedRectFollowsParentAndOffsets) {
    CanvasScreen::SetSize(1000, 2000);
    RectTransform* root = MakeCanvas()->rectTransform();
    RectTransform* panel = CreateUIObject("Panel", root);
    panel->SetAnchors(Vector2(0, 0), Vector2(1, 1));
    panel->SetOffsetMin(Vector2(10, 20));
    panel->SetOffsetMax(Vector2(-30, -40));
    // With stretched anchors the offsets are distances from the parent's corners, so the width
    // loses 10 + 30 and the height 20 + 40.
    ExpectVec(panel->rect().size(), 1000 - 40, 2000 - 60);
    auto c = panel->GetWorldCorners();
    ExpectVec(c[0], 10, 20);
    ExpectVec(c[2], 970, 1960);
    ExpectVec(panel->offsetMin(), 10, 20);
    ExpectVec(panel->offsetMax(), -30, -40);

    // A child anchored to the panel's bottom-left follows the panel when the screen grows.
    RectTransform* child = CreateUIObject("Child", panel);
    child->SetAnchors(Vector2(0, 0), Vector2(0, 0));
    child->SetAnchoredPosition(Vector2(5, 5));
    CanvasScreen::SetSize(1200, 2000);
    ExpectVec(panel->rect().size(), 1160, 1940);
    // The anchored position places the child's pivot 5 units off the panel's bottom-left corner.
    ExpectVec(child->position(), 10 + 5, 20 + 5);
    // The child keeps its default 100 x 100 size and centred pivot, so its corner lies 50 units
    // below and left of its position.
    ExpectVec(child->GetWorldCorners()[0], 15 - 50, 25 - 50);
}

TEST_F(UITest, InsetFromParentEdgeAndSizeWithCurrentAnchors) {
    CanvasScreen::SetSize(800, 600);
    RectTransform* root = MakeCanvas()->rectTransform();
    RectTransform* rt = CreateUIObject("Rt", root);
    rt->SetPivot(Vector2(0.25f, 0.5f));
    // The inset is to the rectangle's edge, not its pivot: with pivot x 0.25 and width 200, the
    // pivot lands at 30 + 50 = 80 from the left.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 30, 200);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 40, 100);
    auto c = rt->GetWorldCorners();
    ExpectVec(c[1], 30, 600 - 40);   // top-left
    ExpectVec(c[3], 230, 600 - 140); // bottom-right
    ExpectVec(rt->anchoredPosition(), 30 + 200 * 0.25f, -40 - 100 * 0.5f);

    // This replaces the left-edge placement on the horizontal axis: the right edge is now at 800 -
    // 10.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 10, 50);
    EXPECT_FLOAT_EQ(rt->GetWorldCorners()[2].x, 790.0f);

    RectTransform* stretch = CreateUIObject("S", root);
    stretch->SetAnchors(Vector2(0.25f, 0), Vector2(0.75f, 1));
    stretch->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(stretch->rect().width, 100.0f);
    // Size delta is what is added to the anchor span. The anchors cover half of 800, so a width of
    // 100 needs 100 - 400 = -300.
    EXPECT_FLOAT_EQ(stretch->sizeDelta().x, 100.0f - 400.0f);
}

TEST_F(UITest, PivotChangeMovesTheRectUnlessCompensated) {
    CanvasScreen::SetSize(1000, 1000);
    RectTransform* root = MakeCanvas()->rectTransform();
    RectTransform* rt = MakeRect("Btn", root, Vector2(100, 0), Vector2(200, 100), false);
    // A plain pivot change keeps the anchored position: the rectangle moves about its pivot.
    rt->SetPivot(Vector2(0.5f, 0.0f));
    ExpectVec(rt->anchoredPosition(), 100, 0);
    // The pivot point stays at (600, 500) but is now the bottom centre, so the rectangle has risen
    // by 50 from a corner of (500, 450).
    ExpectVec(rt->GetWorldCorners()[0], 500, 500);
    // Compensating by the size times the pivot shift keeps it in place (the press-effect pivot move).
    Vector2 old = rt->pivot();
    Vector2 next(1.0f, 1.0f);
    Vector2 size = rt->rect().size();
    rt->SetPivot(next);
    Vector3 lp = rt->localPosition();
    // The shift is 200 x 0.5 and 100 x 1, so (100, 100) is added. Writing the local position also
    // updates the anchored position, from (100, 0) to (200, 100).
    rt->SetLocalPosition(Vector3(lp.x - size.x * (old.x - next.x), lp.y - size.y * (old.y - next.y), lp.z));
    ExpectVec(rt->GetWorldCorners()[0], 500, 500);
    ExpectVec(rt->anchoredPosition(), 200, 100);
}

TEST_F(UITest, ReparentingKeepsWorldOrAnchoredValues) {
    CanvasScreen::SetSize(1000, 1000);
    RectTransform* root = MakeCanvas()->rectTransform();
    RectTransform* a = MakeRect("A", root, Vector2(-200, 0), Vector2(300, 300), false);
    RectTransform* b = MakeRect("B", root, Vector2(200, 0), Vector2(100, 100), false);
    RectTransform* item = MakeRect("Item", a, Vector2(0, 0), Vector2(10, 10), false);
    item->SetAnchors(Vector2(0, 0), Vector2(0, 0));
    item->SetAnchoredPosition(Vector2(20, 20));
    Vector3 world = item->position();
    item->SetParent(b, true);
    ExpectVec(item->position(), world.x, world.y);
    // A's bottom-left corner is (150, 350), so the item stands at (170, 370). Seen from B's corner
    // at (650, 450) that is (-480, -80).
    ExpectVec(item->anchoredPosition(), world.x - (700 - 50), world.y - (500 - 50));
    item->SetParent(a, false);
    // Local values kept: the anchored layout relative to the new parent's corner is what it was.
    ExpectVec(item->anchoredPosition(), world.x - 650, world.y - 450);

    // A copy of a template placed under a parent keeps the template's anchored layout.
    GameObject* tpl = GameObject::CreateTemplate("Tpl");
    auto* trt = tpl->AddComponent<RectTransform>();
    trt->SetAnchors(Vector2(1, 1), Vector2(1, 1));
    trt->SetAnchoredPosition(Vector2(-5, -5));
    GameObject* copy = Instantiate(tpl, b);
    auto* crt = dynamic_cast<RectTransform*>(copy->transform());
    // Stops the test here if the copy has no RectTransform, since the next lines dereference it.
    ASSERT_NE(crt, nullptr);
    ExpectVec(crt->anchoredPosition(), -5, -5);
    // B spans 650 to 750 by 450 to 550, and the copy hangs from its top-right corner.
    ExpectVec(crt->position(), 750 - 5, 550 - 5);
}

TEST_F(UITest, ScreenPointConversionsUnderAScaledCanvas) {
    CanvasScreen::SetSize(1000, 1000);
    Canvas* canvas = MakeCanvas();
    canvas->SetScaleFactor(2.0f);
    RectTransform* rt = MakeRect("R", canvas->rectTransform(), Vector2(50, 0), Vector2(100, 100), false);
    // Centre on screen: 500 + 2 x 50 = 600.
    Vector2 local;
    // The point is 100 pixels right of and above the centre; divided by the scale of 2, that is 50
    // units from the pivot.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, Vector2(700, 600), nullptr, local));
    ExpectVec(local, 50, 50);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, Vector2(699, 599)));
    // At scale 2 the rectangle covers x 500 to 700, so 701 is just outside while 699 above is
    // inside.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, Vector2(701, 500)));
    ExpectVec(RectTransformUtility::WorldToScreenPoint(nullptr, rt->position()), 600, 500);
}

TEST_F(UITest, AlphaAndFillClampAndRefuseNaN) {
    RectTransform* root = MakeCanvas()->rectTransform();
    auto* group = root->gameObject()->AddComponent<CanvasGroup>();
    auto* img = MakeRect("I", root, Vector2(), Vector2(10, 10))->GetComponent<Image>();
    const float values[] = {-0.5f, 0.25f, 1.5f};
    const float expected[] = {0.0f, 0.25f, 1.0f};
    // The order matters: the last pass leaves both values at 1, which the NaN checks below expect
    // to find unchanged.
    for (int i = 0; i < 3; ++i) {
        group->SetAlpha(values[i]);
        img->SetFillAmount(values[i]);
        EXPECT_FLOAT_EQ(group->alpha(), expected[i]);
        EXPECT_FLOAT_EQ(img->fillAmount(), expected[i]);
    }
    LogCapture log;
    group->SetAlpha(std::nanf(""));
    img->SetFillAmount(std::nanf(""));
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1.0f);
    // One error for each refused setter call; the capture starts after the loop, so only the NaN
    // calls are counted.
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    // Nested groups multiply until one ignores its parents.
    group->SetAlpha(0.5f);
    auto* inner = img->gameObject()->AddComponent<CanvasGroup>();
    inner->SetAlpha(0.5f);
    // The image is under both groups: 0.5 x 0.5 = 0.25. Once the inner group ignores its parents,
    // only its own 0.5 counts.
    EXPECT_FLOAT_EQ(img->effectiveColor().a, 0.25f);
    inner->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(img->effectiveColor().a, 0.5f);
}
