#pragma once
// An image paired with a label, found on first use in the object's hierarchy, with a sprite setter that
// can resize the image to a fixed width, height or box.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace Utilities::Components {

class ImageWithText : public engine::ScriptBehaviour {
public:
    ImageWithText() = default;
    ImageWithText(const ImageWithText&) = default;

    bool mAutoReize = false;
    // x > 0 and y > 0: fit the native size into the box; only x: that width; only y: that height.
    engine::Vector2 mFixedSize;

    // The first image / label on the active objects of this hierarchy (the object first), kept once found.
    engine::Image* image();
    engine::Text* label();
    engine::RectTransform* rectTransform() const;
    engine::Sprite* sprite();
    // The `sprite` property's write: applies the sprite only when it differs from the shown one.
    void SetSpriteIfChanged(engine::Sprite* value);
    std::string text();
    void SetText(const std::string& value);

    // Always applies the sprite, then resizes by `mFixedSize` when `mAutoReize` is set.
    void SetSprite(engine::Sprite* pSprite);

    void SetImage(engine::Image* img) { mImg = img; }
    void SetLabel(engine::Text* txt) { mTxt = txt; }

private:
    engine::Ref<engine::Image> mImg;
    engine::Ref<engine::Text> mTxt;
};

class ImageWithBackground : public ImageWithText {
public:
    ImageWithBackground() = default;
    ImageWithBackground(const ImageWithBackground&) = default;

    engine::Ref<engine::Image> mImgBackground;
};

}  // namespace Utilities::Components
