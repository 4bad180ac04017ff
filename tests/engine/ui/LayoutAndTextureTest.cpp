/*
 * Checks the layout groups, the content fitter, textures and sprites against positions, sizes and
 * colours worked out by hand. The layout tests build a small tree under a canvas, run a layout by
 * forcing a rebuild or by stepping a frame, and only then read the rectangles. Settings changed
 * after a layout need another one before the next check. The texture and sprite tests mix valid
 * calls with bad ones, whose results and logged errors are both checked.
 */
#include "UITestUtil.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture2D.h"

using namespace engine;

TEST_F(UITest, HorizontalGroupPlacesChildrenWithPaddingSpacingAndAlignment) {
    CanvasScreen::SetSize(1000, 1000);
    RectTransform* root = MakeCanvas()->rectTransform();
    RectTransform* row = MakeRect("Row", root, Vector2(), Vector2(500, 100), false);
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetPadding(RectOffset(10, 10, 5, 5));
    group->SetSpacing(20);
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    group->SetChildAlignment(TextAnchor::MiddleCenter);
    RectTransform* a = MakeRect("A", row, Vector2(), Vector2(100, 40), false);
    RectTransform* b = MakeRect("B", row, Vector2(), Vector2(60, 40), false);
    // An inactive child takes neither room nor spacing. If it counted, the content would be 260
    // wide instead of 180 and both offsets below would shift.
    RectTransform* hidden = MakeRect("H", row, Vector2(), Vector2(60, 40), false);
    hidden->gameObject()->SetActive(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    // Content 100 + 20 + 60 = 180 wide, centred in 500 - 20 padding: starts at 10 + (480 - 180) / 2.
    EXPECT_FLOAT_EQ(a->GetWorldCorners()[0].x - row->GetWorldCorners()[0].x, 160.0f);
    EXPECT_FLOAT_EQ(b->GetWorldCorners()[0].x - row->GetWorldCorners()[0].x, 280.0f);
    // The 40 high child is centred in the 90 left by the vertical padding: 5 + (90 - 40) / 2 = 30.
    EXPECT_FLOAT_EQ(a->GetWorldCorners()[0].y - row->GetWorldCorners()[0].y, 30.0f);
    // The preferred width includes the padding: 180 + 10 + 10.
    EXPECT_FLOAT_EQ(group->preferredWidth(), 200.0f);

    // Controlled widths with force-expand share the spare room equally.
    group->SetChildControlWidth(true);
    group->SetChildForceExpandWidth(true);
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    // 500 less 20 padding and 20 spacing leaves 460, which two children share as 230 each.
    EXPECT_FLOAT_EQ(a->rect().width, 230.0f);
    EXPECT_FLOAT_EQ(b->rect().width, 230.0f);
}

TEST_F(UITest, FitterSizesToTextUntilLayoutElementCapsIt) {
    CanvasScreen::SetSize(2000, 1000);
    RectTransform* root = MakeCanvas()->rectTransform();
    RectTransform* box = CreateUIObject("Toast", root);
    auto* group = box->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetChildControlWidth(true);
    group->SetChildControlHeight(true);
    auto* fitter = box->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    RectTransform* labelRt = CreateUIObject("Label", box);
    auto* label = labelRt->gameObject()->AddComponent<Text>();
    auto* element = labelRt->gameObject()->AddComponent<LayoutElement>();
    label->SetFontSize(20);  // 10 units per character
    label->SetText(std::string(120, 'a'));
    Steps(1);  // the per-frame pass lays out
    EXPECT_FLOAT_EQ(labelRt->rect().width, 1200.0f);
    EXPECT_FLOAT_EQ(labelRt->rect().height, 20.0f);
    // The element's width takes precedence over the 1200 the text asks for. The height then has to
    // follow from the new width: 80 characters fit on a line, so 120 need two lines of 20.
    element->SetPreferredWidth(800.0f);
    Steps(1);
    EXPECT_FLOAT_EQ(labelRt->rect().width, 800.0f);
    EXPECT_FLOAT_EQ(labelRt->rect().height, 40.0f);  // wraps onto two lines
    EXPECT_FLOAT_EQ(box->rect().width, 800.0f);
}

TEST_F(UITest, GridAndVerticalGroups) {
    CanvasScreen::SetSize(1000, 1000);
    RectTransform* root = MakeCanvas()->rectTransform();
    RectTransform* grid = MakeRect("Grid", root, Vector2(), Vector2(330, 500), false);
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->SetCellSize(Vector2(100, 50));
    g->SetSpacing(Vector2(10, 10));
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(MakeRect("C", grid, Vector2(), Vector2(1, 1), false));
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    // Corner 1 is the top left one. The y difference is flipped so that offsets grow downwards
    // from the grid's top edge.
    auto topLeft = [&](RectTransform* r) {
        Vector3 c = r->GetWorldCorners()[1];
        Vector3 o = grid->GetWorldCorners()[1];
        return Vector2(c.x - o.x, o.y - c.y);
    };
    ExpectVec(topLeft(cells[0]), 0, 0);
    ExpectVec(topLeft(cells[2]), 220, 0);
    // Three cells need 3 * 100 + 2 * 10 = 320, a fourth would need 430. Cell 3 therefore starts
    // the second row, one cell height plus spacing down: 50 + 10.
    ExpectVec(topLeft(cells[3]), 0, 60);  // three columns fit in 330
    ExpectVec(cells[4]->rect().size(), 100, 50);

    RectTransform* column = MakeRect("Col", root, Vector2(), Vector2(200, 300), false);
    auto* v = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->SetSpacing(5);
    v->SetChildForceExpandHeight(false);
    RectTransform* r1 = CreateUIObject("R1", column);
    r1->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(40);
    RectTransform* r2 = CreateUIObject("R2", column);
    r2->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(60);
    LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    EXPECT_FLOAT_EQ(r1->rect().width, 200.0f);
    // Rows stack from the top, so R2 starts below R1's 40 and the spacing of 5. The rest of the
    // 300 stays empty because height is not force-expanded.
    EXPECT_FLOAT_EQ(column->GetWorldCorners()[1].y - r2->GetWorldCorners()[1].y, 45.0f);
    EXPECT_FLOAT_EQ(v->preferredHeight(), 105.0f);
}

TEST_F(UITest, TexturePixelsFormatsAndBadAccess) {
    Texture2D* tex = Texture2D::Create(4, 2, TextureFormat::RGB24, false);
    tex->SetPixel(1, 1, Color(0.5f, 0.25f, 1.0f, 0.1f));
    Color c = tex->GetPixel(1, 1);
    EXPECT_NEAR(c.r, 128.0f / 255.0f, 1e-6f);  // stored with 8 bits per channel
    EXPECT_FLOAT_EQ(c.a, 1.0f);                // no alpha channel
    tex->SetWrapMode(TextureWrapMode::Repeat);
    // Reads outside the 4 x 2 texture follow the wrap mode: 5 wraps to column 1 and -1 to row 1.
    EXPECT_EQ(tex->GetPixel(5, -1), tex->GetPixel(1, 1));
    tex->SetWrapMode(TextureWrapMode::Clamp);
    EXPECT_EQ(tex->GetPixel(9, 9), tex->GetPixel(3, 1));

    LogCapture log;
    // Writes are not wrapped or clamped: column 4 is past the last one, 3. The next two calls fail
    // as well, with 3 colours for 8 pixels and a block reaching column 4. Each logs one error.
    tex->SetPixel(4, 0, Color::Red());
    tex->SetPixels(std::vector<Color>(3, Color::Red()));
    EXPECT_TRUE(tex->GetPixels(3, 0, 2, 1).empty());
    EXPECT_EQ(log.Count(LogType::Error), 3u);
    // The short colour array was rejected whole, so the first pixel is not red.
    EXPECT_EQ(tex->GetPixel(0, 0), Color(0, 0, 0, 1));

    Texture2D* big = Texture2D::Create(-5, 100000);
    EXPECT_EQ(big->width(), 1);
    EXPECT_EQ(big->height(), Texture2D::kMaxSize);

    Texture2D* rgba = Texture2D::Create(3, 3);
    std::vector<Color> px(9, Color(1, 1, 1, 0));
    // Index 4 is pixel (1, 1), row by row in a 3 x 3 texture. Being opaque black, it can be told
    // apart from the clear default read back at the end.
    px[4] = Color(0, 0, 0, 1);
    rgba->SetPixels(px);
    rgba->Apply(false, true);
    EXPECT_FALSE(rgba->isReadable());
    EXPECT_EQ(rgba->GetPixel(1, 1), Color::Clear());  // unreadable now: error and a default
}

TEST_F(UITest, SpritesAndNativeSize) {
    Texture2D* tex = Texture2D::Create(256, 128);
    tex->SetName("atlas");
    LogCapture log;
    EXPECT_EQ(Sprite::Create(nullptr, Rect(0, 0, 1, 1), Vector2()), nullptr);
    // The rectangle would end at column 300 of a texture 256 wide.
    EXPECT_EQ(Sprite::Create(tex, Rect(200, 0, 100, 100), Vector2()), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    Sprite* s = Sprite::Create(tex, Rect(0, 0, 200, 100), Vector2(0.5f, 0.0f), 50.0f);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name(), "atlas");
    // The pivot is given as a fraction of the rectangle and read back in pixels: 0.5 * 200 = 100.
    ExpectVec(s->pivot(), 100, 0);
    ExpectVec(s->bounds().size(), 4, 2);
    // Bounds are in units and relative to the pivot. With the pivot at the bottom centre, the
    // middle of a sprite 2 units high lies 1 above it.
    ExpectVec(s->bounds().center, 0, 1);

    RectTransform* root = MakeCanvas()->rectTransform();
    auto* img = MakeRect("Img", root, Vector2(), Vector2(10, 10))->GetComponent<Image>();
    img->SetSprite(s);
    img->SetNativeSize();  // 50 sprite pixels per unit against the canvas's 100
    // 200 / 50 * 100 = 400 wide and 100 / 50 * 100 = 200 high.
    ExpectVec(img->rectTransform()->sizeDelta(), 400, 200);
}
