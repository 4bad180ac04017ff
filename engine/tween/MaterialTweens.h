#pragma once
// Tween shortcuts on material properties. Each is tied to its material (found by Tweens::Kill(material),
// stopped without completing once the material is destroyed). A null material gives a tween that only
// waits (an error is logged).
#include <string>

#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

namespace engine {

class Material;

// Material properties; without a property name the colour is "_Color". Materials must be registered
// engine objects (Material::Create / Object::New).
TweenPtr TweenColor(Material* material, const Color& endValue, float duration);
TweenPtr TweenColor(Material* material, const Color& endValue, const std::string& property, float duration);
TweenPtr TweenFade(Material* material, float endAlpha, float duration);
TweenPtr TweenFade(Material* material, float endAlpha, const std::string& property, float duration);
TweenPtr TweenFloat(Material* material, float endValue, const std::string& property, float duration);

}  // namespace engine
