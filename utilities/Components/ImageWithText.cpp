/*
 * Passes sprite and text reads and writes on to the child image and label, which image() and
 * label() look up and cache. A failed lookup is not cached, so the next call searches again; until
 * one succeeds, reads give null or an empty string and writes do nothing.
 */
#include "utilities/Components/ImageWithText.h"

#include "engine/core/GameObject.h"
#include "utilities/Common/ComponentExtension.h"

using Utilities::Common::ComponentExtension;

namespace Utilities::Components {

engine::Image* ImageWithText::image() {
    if (!mImg) mImg = gameObject()->GetComponentInChildren<engine::Image>(false);
    return mImg.Get();
}

engine::Text* ImageWithText::label() {
    if (!mTxt) mTxt = gameObject()->GetComponentInChildren<engine::Text>(false);
    return mTxt.Get();
}

engine::RectTransform* ImageWithText::rectTransform() const { return dynamic_cast<engine::RectTransform*>(transform()); }

engine::Sprite* ImageWithText::sprite() {
    engine::Image* img = image();
    return img ? img->sprite() : nullptr;
}

void ImageWithText::SetSpriteIfChanged(engine::Sprite* value) {
    // With no image found, sprite() is null, so writing null stops here.
    if (sprite() != value) SetSprite(value);
}

std::string ImageWithText::text() {
    engine::Text* t = label();
    return t ? t->text() : std::string();
}

void ImageWithText::SetText(const std::string& value) {
    if (engine::Text* t = label()) t->SetText(value);
}

void ImageWithText::SetSprite(engine::Sprite* pSprite) {
    engine::Image* img = image();
    if (img == nullptr) return;
    img->SetSprite(pSprite);
    if (!mAutoReize || pSprite == nullptr) return;
    // A side of zero or less counts as unset, so (0, 0) leaves the size alone.
    const float x = mFixedSize.x, y = mFixedSize.y;
    if (x > 0.0f && y > 0.0f)
        ComponentExtension::SetNativeSize(img, mFixedSize);
    else if (x > 0.0f)
        ComponentExtension::SketchByWidth(img, x, false);
    else if (y > 0.0f)
        ComponentExtension::SketchByHeight(img, y, false);
}

}  // namespace Utilities::Components
