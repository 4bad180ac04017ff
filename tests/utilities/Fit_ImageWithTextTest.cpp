// Image-with-text sizing and the simple buttons' labels.
#include <gtest/gtest.h>

#include "UtilitiesTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture2D.h"
#include "utilities/Components/ImageWithText.h"
#include "utilities/Components/SimpleButton.h"

using engine::Vector2;
using namespace Utilities::Components;

namespace {

// Checks how an image with a caption resizes itself to a sprite, and how buttons find and recolour
// their labels. Each image test calls Make, which builds a fresh object tree and stores its image
// and text in the fixture for later checks. The button tests first register a material in SetUp.
// Lookup order matters in both groups, since a label search keeps its first result.
class ImageTextTest : public UtilitiesTest {
protected:
    static engine::Sprite* MakeSprite(int w, int h) {
        // The texture stays blank, because only its width and height matter for the sizing rules.
        engine::Texture2D* tex = engine::Texture2D::Create(w, h);
        return engine::Sprite::Create(tex, engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)),
                                      Vector2(0.5f, 0.5f));
    }
    ImageWithText* Make() {
        engine::RectTransform* rt = engine::CreateUIObject("IWT");
        // The image and the child text are created before ImageWithText is added, so both can be
        // found by the component whenever it looks for them.
        img = rt->gameObject()->AddComponent<engine::Image>();
        txt = engine::CreateUIObject("Label", rt)->gameObject()->AddComponent<engine::Text>();
        return rt->gameObject()->AddComponent<ImageWithText>();
    }
    engine::Image* img = nullptr;
    engine::Text* txt = nullptr;
};

TEST_F(ImageTextTest, SpriteSizingRules) {
    struct Case {
        Vector2 fixed;
        Vector2 size;
    };
    // The sprite is 200 x 100, twice as wide as high. A fixed width of 100 gives a height of 50,
    // and a fixed height of 50 gives a width of 100. When both are set, the smaller factor wins:
    // min(100 / 200, 100 / 100) = 0.5.
    const Case cases[] = {
        {{100, 0}, {100, 50}},
        {{0, 50}, {100, 50}},
        {{100, 100}, {100, 50}},  // native 200 x 100 fitted into the box
        {{0, 0}, {77, 77}},       // no rule: the size stays
    };
    for (const Case& c : cases) {
        // Each case starts from an empty engine. The reset comes before Make, which replaces the
        // img and txt pointers left over from the previous case.
        engine::Engine::Reset();
        ImageWithText* iwt = Make();
        // A size that no rule would produce, so an untouched rect can be recognised.
        img->rectTransform()->SetSizeDelta(Vector2(77, 77));
        iwt->mAutoReize = true;
        iwt->mFixedSize = c.fixed;
        engine::Sprite* s = MakeSprite(200, 100);
        iwt->SetSprite(s);
        EXPECT_EQ(img->sprite(), s);
        EXPECT_EQ(img->rectTransform()->sizeDelta(), c.size) << c.fixed.x << "," << c.fixed.y;
    }
}

TEST_F(ImageTextTest, SpritePropertySkipsTheSameSprite) {
    ImageWithText* iwt = Make();
    EXPECT_EQ(iwt->image(), img);
    EXPECT_EQ(iwt->label(), txt);
    iwt->SetText("hello");
    EXPECT_EQ(txt->text(), "hello");
    EXPECT_EQ(iwt->text(), "hello");
    engine::Sprite* s = MakeSprite(200, 100);
    // Set on the image directly, bypassing ImageWithText. The component must therefore compare
    // with the image's current sprite, not only with one it assigned itself.
    img->SetSprite(s);
    img->rectTransform()->SetSizeDelta(Vector2(10, 10));
    iwt->mAutoReize = true;
    iwt->mFixedSize = Vector2(100, 0);
    iwt->SetSpriteIfChanged(s);
    // A resize would have given 100 x 50; the size of 10 x 10 shows that the call returned without
    // applying the sizing rule.
    EXPECT_EQ(img->rectTransform()->sizeDelta(), Vector2(10, 10));
    // A different sprite does go through the sizing rule: width 100 for a 400 x 100 sprite gives a
    // height of 100 * 100 / 400 = 25.
    iwt->SetSpriteIfChanged(MakeSprite(400, 100));
    EXPECT_EQ(img->rectTransform()->sizeDelta(), Vector2(100, 25));
    EXPECT_NE(iwt->rectTransform(), nullptr);
}

class SimpleButtonTest : public UtilitiesTest {
protected:
    void SetUp() override {
        UtilitiesTest::SetUp();
        // Registered under the resource name before a test creates its buttons, so a lookup of
        // that name succeeds.
        auto* grey = engine::Material::Create();
        grey->SetName("Greyscale");
        engine::Resources::Register("Greyscale", grey);
    }
};

TEST_F(SimpleButtonTest, LabelIsLookedUpOnceAndRecolouredWithState) {
    engine::RectTransform* rt = engine::CreateUIObject("Btn");
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    auto* b = rt->gameObject()->AddComponent<SimpleTMPButton>();
    b->SetTargetGraphic(image);
    b->mFontColorSwap = true;
    b->mFontColorActive = engine::Color(1, 1, 1, 1);
    b->mFontColorInactive = engine::Color(0.5f, 0.5f, 0.5f, 1);
    // The label is added after the button, so it cannot have been found when the button was
    // created.
    auto* label = engine::CreateUIObject("Label", rt)->gameObject()->AddComponent<engine::Text>();
    b->SetEnable(false);  // label not found yet: no recolouring
    EXPECT_EQ(label->color(), engine::Color(1, 1, 1, 1));
    b->SetEnable(true);
    // Asking for the label finds and stores it. From here on SetEnable has something to recolour,
    // unlike the call made before the lookup.
    EXPECT_EQ(b->labelTMP(), label);
    b->SetEnable(false);
    EXPECT_EQ(label->color(), engine::Color(0.5f, 0.5f, 0.5f, 1));
    b->SetEnable(true);
    EXPECT_EQ(label->color(), engine::Color(1, 1, 1, 1));

    engine::RectTransform* rt2 = engine::CreateUIObject("Btn2");
    auto* plain = rt2->gameObject()->AddComponent<SimpleButton>();
    // The empty result is remembered too. A text added afterwards is not picked up, so labels must
    // exist before the first call to label().
    EXPECT_EQ(plain->label(), nullptr);  // looked up once, finds nothing
    engine::CreateUIObject("Late", rt2)->gameObject()->AddComponent<engine::Text>();
    EXPECT_EQ(plain->label(), nullptr);
}

}  // namespace
