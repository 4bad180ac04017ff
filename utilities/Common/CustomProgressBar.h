#pragma once
// A progress bar of two sprite renderers: a background and a value bar whose horizontal scale is the fill.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace Utilities::Common {

class CustomProgressBar {
public:
    // The background (set in the editor).
    engine::Ref<engine::SpriteRenderer> sprProgressBar;
    // The value bar; found below the background on first use when not set.
    engine::Ref<engine::SpriteRenderer> _sprProgressBarValue;

    engine::SpriteRenderer* mSprProgressBarValue();

    // The value bar's local scale x; 0 without a value bar.
    float fillAmount();
    // Clamped to [0, 1].
    void SetFillAmount(float value);
    void SetActive(bool pValue);
    engine::Color bgColor() const;
    void SetBgColor(const engine::Color& c);
    engine::Color valueColor();
    void SetValueColor(const engine::Color& c);
    engine::Transform* transform() const;
    engine::GameObject* gameObject() const;
};

}  // namespace Utilities::Common
