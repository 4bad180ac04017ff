/*
 * Builds colour, alpha and float tweens on a named material property. Each shortcut rejects a null
 * material, then hands Make a reader and a writer that look the property up by name on every call.
 */
#include "engine/tween/MaterialTweens.h"

#include "engine/render/Material.h"
#include "engine/tween/ObjectTweenUtil.h"

namespace engine {

using tween_detail::Make;
using tween_detail::Missing;

TweenPtr TweenColor(Material* material, const Color& endValue, float duration) {
    return TweenColor(material, endValue, "_Color", duration);
}

TweenPtr TweenColor(Material* material, const Color& endValue, const std::string& property, float duration) {
    if (material == nullptr) return Missing("TweenColor", duration);
    // Both lambdas hold their own copy of the name, since the tween outlives the caller's string,
    // which may be a temporary such as "_Color" above.
    return Make<Color>(
        material, [property = std::string(property)](const Material& m) { return m.GetColor(property); },
        [property](Material& m, const Color& c) { m.SetColor(property, c); }, endValue, duration);
}

TweenPtr TweenFade(Material* material, float endAlpha, float duration) {
    return TweenFade(material, endAlpha, "_Color", duration);
}

TweenPtr TweenFade(Material* material, float endAlpha, const std::string& property, float duration) {
    if (material == nullptr) return Missing("TweenFade", duration);
    return Make<float>(
        material, [property = std::string(property)](const Material& m) { return m.GetColor(property).a; },
        [property](Material& m, float a) {
            // Reads the colour afresh on each write and replaces only alpha, so changes made to
            // red, green or blue meanwhile survive.
            Color c = m.GetColor(property);
            c.a = a;
            m.SetColor(property, c);
        },
        endAlpha, duration);
}

TweenPtr TweenFloat(Material* material, float endValue, const std::string& property, float duration) {
    if (material == nullptr) return Missing("TweenFloat", duration);
    return Make<float>(
        material, [property = std::string(property)](const Material& m) { return m.GetFloat(property); },
        [property](Material& m, float v) { m.SetFloat(property, v); }, endValue, duration);
}

}  // namespace engine
