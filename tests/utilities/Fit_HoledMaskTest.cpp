// Holed overlay and the pointer message.
#include <gtest/gtest.h>

#include <cmath>

#include "UtilitiesTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture2D.h"
#include "utilities/Components/HoledLayerMask.h"
#include "utilities/Components/MessageWithPointer.h"

using engine::Color;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using namespace Utilities::Components;

namespace {

// Checks two overlay components through real engine objects. The hole tests share a container of
// 400 x 200 and a mask wired to five images; each test moves or shapes the hole, lets frames pass
// with Steps, then reads the border rects that the mask recomputed. The pointer test builds its
// own small tree and follows an arrow and a message box placed beside a target. Because placement
// partly happens in later frames, the number of steps between a change and its check matters.
class HoleTest : public UtilitiesTest {
protected:
    void SetUp() override {
        UtilitiesTest::SetUp();
        // Everything is made in one build, so the fields are set before the mask wakes.
        engine::BuildScope build;
        container = engine::CreateUIObject("Container");
        container->SetSizeDelta(Vector2(400, 200));
        // Makes each image as a child of the container, so border sizes and positions can be
        // compared directly with the container's own 400 x 200.
        auto img = [this](const char* n) {
            return engine::CreateUIObject(n, container)->gameObject()->AddComponent<engine::Image>();
        };
        mask = container->gameObject()->AddComponent<HoledLayerMask>();
        mask->rectContainer = container;
        mask->imgHole = img("Hole");
        mask->imgLeft = img("L");
        mask->imgRight = img("R");
        mask->imgTop = img("T");
        mask->imgBot = img("B");
    }
    // Takes the Ref by reference and dereferences it unchecked, so the image must be assigned and
    // alive.
    RectTransform* Rect(const engine::Ref<engine::Image>& i) { return i->rectTransform(); }
    RectTransform* container = nullptr;
    HoledLayerMask* mask = nullptr;
};

TEST_F(HoleTest, BordersCoverEverythingButTheHole) {
    RectTransform* hole = mask->GetHoleTransform();
    ASSERT_NE(hole, nullptr);
    hole->SetAnchoredPosition(Vector2(0, 0));
    hole->SetSizeDelta(Vector2(200, 100));
    // The borders are recomputed during the frame, not by the setters above, so a step is needed
    // before they are read.
    Steps(1);
    EXPECT_EQ(Rect(mask->imgLeft)->sizeDelta(), Vector2(100, 100));  // a quarter of the width
    EXPECT_EQ(Rect(mask->imgRight)->sizeDelta(), Vector2(100, 100));
    EXPECT_EQ(Rect(mask->imgTop)->sizeDelta(), Vector2(400, 50));
    EXPECT_EQ(Rect(mask->imgBot)->sizeDelta(), Vector2(400, 50));
    EXPECT_EQ(Rect(mask->imgTop)->pivot(), Vector2(0.5f, 1.0f));
    // With the hole moved to (50, 20), its left edge lies at 50 - 100 = -50, which is 150 from the
    // container edge at -200. Its top edge lies at 20 + 50 = 70, which leaves 30 below the
    // container top at 100.
    hole->SetAnchoredPosition(Vector2(50, 20));
    Steps(1);
    EXPECT_EQ(Rect(mask->imgLeft)->sizeDelta(), Vector2(150, 100));
    // A side border is only as tall as the hole, so it has to move up with it; otherwise gaps
    // would open at the corners.
    EXPECT_FLOAT_EQ(Rect(mask->imgLeft)->anchoredPosition().y, 20.0f);
    EXPECT_EQ(Rect(mask->imgTop)->sizeDelta(), Vector2(400, 30));
}

TEST_F(HoleTest, FocusCentresOnTargetAndPostCheckFollowsFiveFrames) {
    RectTransform* target = engine::CreateUIObject("Target", container);
    // A corner pivot makes the target's anchored position differ from its centre: (10, 10) plus
    // half of 100 x 50 gives (60, 35). With a centred pivot the test could not tell the two apart.
    target->SetPivot(Vector2(0, 0));
    target->SetSizeDelta(Vector2(100, 50));
    target->SetAnchoredPosition(Vector2(10, 10));
    mask->FocusToTargetImmediately(target, true);
    // No step is taken before these checks, so the focus call itself must place and size the hole.
    RectTransform* hole = mask->GetHoleTransform();
    EXPECT_EQ(hole->anchoredPosition(), Vector2(60, 35));  // the target's centre
    EXPECT_EQ(hole->sizeDelta(), Vector2(100, 50));
    // The target moves 10 to the right before each step, and the hole must keep up: its x goes 70,
    // 80, 90, 100 for frames 1 to 4.
    for (int frame = 1; frame <= 4; ++frame) {
        target->SetAnchoredPosition(Vector2(10.0f + 10.0f * static_cast<float>(frame), 10));
        Steps(1);
        EXPECT_FLOAT_EQ(hole->anchoredPosition().x, 60.0f + 10.0f * static_cast<float>(frame)) << frame;
    }
    // Following would put the hole at 200 + 50 = 250. It stays at 100, the value from the fourth
    // frame, because position tracking has ended by now.
    target->SetAnchoredPosition(Vector2(200, 10));
    Steps(1);
    EXPECT_FLOAT_EQ(hole->anchoredPosition().x, 100.0f);  // no longer followed
    // Scale takes part in the hole size: 100 x 50 at scale 2 gives 200 x 100, although the
    // target's sizeDelta is unchanged.
    target->SetLocalScale(Vector3(2, 2, 1));
    Steps(1);
    EXPECT_EQ(hole->sizeDelta(), Vector2(200, 100));  // the size still follows every frame
    mask->Active(false);
    EXPECT_FALSE(mask->gameObject()->activeSelf());
}

TEST_F(HoleTest, SpriteHoleIsTheInverseOfTheSpriteAlpha) {
    const int n = 16;
    engine::Texture2D* tex = engine::Texture2D::Create(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The centre of 16 pixels numbered 0 to 15 is 7.5. Pixel (0, 0) is then about 10.6
            // away and outside the radius of 6, while (8, 8) is about 0.7 away and inside.
            const float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 7.5f;
            const bool inside = std::sqrt(dx * dx + dy * dy) < 6.0f;
            // The disc is red so that copied colour would show up: the hole sprite must contain
            // only white or clear pixels, derived from alpha alone.
            tex->SetPixel(x, y, inside ? Color(1, 0, 0, 1) : Color(0, 0, 0, 0));
        }
    engine::Sprite* circle = engine::Sprite::Create(tex, engine::Rect(0, 0, n, n), Vector2(0.5f, 0.5f), 100.0f);
    // The left border's colour is set before the call because the hole image takes it over, which
    // keeps the overlay one even shade.
    mask->imgLeft->SetColor(Color(0, 0, 0, 0.7f));
    mask->CreateHoleFromSprite(circle);
    engine::Sprite* hole = mask->imgHole->sprite();
    ASSERT_NE(hole, nullptr);
    // The mask has to build a new sprite; handing back the source would draw the disc itself
    // instead of its surroundings.
    ASSERT_NE(hole, circle);
    EXPECT_EQ(hole->texture()->GetPixel(0, 0), Color(1, 1, 1, 1));    // outside the circle: opaque
    EXPECT_EQ(hole->texture()->GetPixel(8, 8), Color(0, 0, 0, 0));    // inside: clear
    EXPECT_EQ(hole->texture()->mipmapCount(), 1);
    EXPECT_EQ(mask->imgHole->color(), Color(0, 0, 0, 0.7f));
    EXPECT_EQ(mask->imgHole->type(), engine::Image::Type::Simple);

    engine::LogCapture logs;
    // A null sprite is reported with one error and also removes the earlier hole sprite, so no old
    // shape is left behind.
    mask->CreateHoleFromSprite(nullptr);
    EXPECT_EQ(mask->imgHole->sprite(), nullptr);
    EXPECT_EQ(logs.Count(engine::LogType::Error), 1u);
    // The colour is made opaque first, so the zero alpha below can only come from ClearSpriteMask.
    mask->imgHole->SetColor(Color(1, 1, 1, 1));
    mask->ClearSpriteMask();
    EXPECT_FLOAT_EQ(mask->imgHole->color().a, 0.0f);
}

class PointerMessageTest : public UtilitiesTest {};

TEST_F(PointerMessageTest, ArrowAndMessageBesideTheTarget) {
    RectTransform* root = engine::CreateUIObject("Root");
    RectTransform* target = engine::CreateUIObject("Target", root);
    target->SetSizeDelta(Vector2(100, 50));
    RectTransform* arrow = engine::CreateUIObject("Arrow", root);
    arrow->SetSizeDelta(Vector2(20, 20));
    RectTransform* box = engine::CreateUIObject("Box", root);
    auto* text = box->gameObject()->AddComponent<engine::Text>();
    auto* m = root->gameObject()->AddComponent<MessageWithPointer>();
    m->mRectPointer = arrow;
    m->mRectMessage = box;
    m->mTxtMessage = text;
    // Hidden beforehand to prove that pointing at a target also shows the arrow.
    arrow->gameObject()->SetActive(false);

    m->PointToTarget(target, PointerAlignment::Left, 10, false);
    EXPECT_TRUE(arrow->gameObject()->activeSelf());
    EXPECT_EQ(arrow->anchoredPosition(), Vector2(-50 - 10 - 10, 0));  // 10 further left than touching
    EXPECT_NEAR(arrow->localEulerAngles().z, 90.0f, 1e-3f);
    // A corner alignment combines both axes. With offset 0 the arrow touches the corner: x = 50 +
    // 10 = 60 and y = -(25 + 10) = -35, from half the target plus half the arrow.
    m->PointToTarget(target, PointerAlignment::BotRight, 0, false);
    EXPECT_EQ(arrow->anchoredPosition(), Vector2(60, -35));

    m->MessageToTarget(target, "Tap here", PointerAlignment::Top, Vector2(200, 80), 5, true);
    EXPECT_EQ(text->text(), "Tap here");
    EXPECT_EQ(box->sizeDelta(), Vector2(200, 80));
    // Upwards from the target's centre: half its height 25, half the box height 40 and the offset
    // 5 make 70.
    EXPECT_EQ(box->anchoredPosition(), Vector2(0, 25 + 40 + 5));
    // Post-validation follows a target that settles late.
    target->SetAnchoredPosition(Vector2(30, 0));
    // Two steps are within the span in which placement is repeated, so both the box and the arrow
    // pick up the new x of 30. The arrow uses its own half height of 10, which gives y = 40.
    Steps(2);
    EXPECT_EQ(box->anchoredPosition(), Vector2(30, 70));
    EXPECT_EQ(arrow->anchoredPosition(), Vector2(30, 25 + 10 + 5));
    // Without a target the box goes to the centre and the arrow is still shown, where it was.
    Steps(3);  // the earlier re-placement ends
    arrow->gameObject()->SetActive(false);
    // Disabled on purpose: the message call has to enable the component again, even when it has no
    // target.
    m->SetEnabled(false);
    m->MessageToTarget(nullptr, "Hi", PointerAlignment::Top, Vector2(10, 10), 0, true);
    EXPECT_EQ(box->anchoredPosition(), Vector2(0, 0));
    EXPECT_TRUE(arrow->gameObject()->activeSelf());
    EXPECT_EQ(arrow->anchoredPosition(), Vector2(30, 40));
    EXPECT_TRUE(m->enabled());
    // Enough frames for any repeated placement to run with a null target; the box must remain at
    // the centre.
    Steps(6);
    EXPECT_EQ(box->anchoredPosition(), Vector2(0, 0));
    // Destroyed straight after a call that asked for re-placement, and immediately rather than at
    // the end of the frame, so the following steps run without the component.
    engine::Object::DestroyImmediate(root->gameObject());
    Steps(5);  // the pending re-placement finds its component gone
}

}  // namespace
