/*
 * Shows a fill fraction by scaling a value sprite along x, so the fill is read back from the
 * sprite and not stored apart. Calls that touch the value bar go through one lazy lookup, while
 * the others use the background directly. With a sprite missing, getters fall back to zero, white
 * or null and setters change nothing; setting the fill also logs an error.
 */
#include "utilities/Common/CustomProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace Utilities::Common {

// Searching from the background's children keeps its own renderer from being picked. The first hit
// is kept, and an emptied handle starts a new search.
engine::SpriteRenderer* CustomProgressBar::mSprProgressBarValue() {
    if (!_sprProgressBarValue && sprProgressBar) {
        for (engine::Transform* child : sprProgressBar->transform()->children()) {
            if (auto* r = child->GetComponentInChildren<engine::SpriteRenderer>()) {
                _sprProgressBarValue = r;
                break;
            }
        }
    }
    return _sprProgressBarValue.Get();
}

float CustomProgressBar::fillAmount() {
    engine::SpriteRenderer* bar = mSprProgressBarValue();
    return bar != nullptr ? bar->transform()->localScale().x : 0.0f;
}

void CustomProgressBar::SetFillAmount(float value) {
    engine::SpriteRenderer* bar = mSprProgressBarValue();
    if (bar == nullptr) {
        engine::Debug::LogError("CustomProgressBar: no value bar");
        return;
    }
    // std::clamp lets NaN through, so NaN is turned into an empty bar first.
    if (std::isnan(value)) value = 0.0f;
    engine::Vector3 s = bar->transform()->localScale();
    s.x = std::clamp(value, 0.0f, 1.0f);
    bar->transform()->SetLocalScale(s);
}

void CustomProgressBar::SetActive(bool pValue) {
    if (sprProgressBar) sprProgressBar->gameObject()->SetActive(pValue);
}

engine::Color CustomProgressBar::bgColor() const {
    return sprProgressBar ? sprProgressBar->color() : engine::Color::White();
}

void CustomProgressBar::SetBgColor(const engine::Color& c) {
    if (sprProgressBar) sprProgressBar->SetColor(c);
}

engine::Color CustomProgressBar::valueColor() {
    engine::SpriteRenderer* bar = mSprProgressBarValue();
    return bar != nullptr ? bar->color() : engine::Color::White();
}

void CustomProgressBar::SetValueColor(const engine::Color& c) {
    if (engine::SpriteRenderer* bar = mSprProgressBarValue()) bar->SetColor(c);
}

engine::Transform* CustomProgressBar::transform() const {
    return sprProgressBar ? sprProgressBar->transform() : nullptr;
}

engine::GameObject* CustomProgressBar::gameObject() const {
    return sprProgressBar ? sprProgressBar->gameObject() : nullptr;
}

}  // namespace Utilities::Common
