/*
 * Finds the canvas a graphic belongs to, works out the colour it shows and runs cross-fades of the
 * renderer tint. CrossFadeColor stores the start and end tint in the graphic and puts it on a
 * shared list. UpdateGraphicFades then steps the listed graphics and drops those that are finished
 * or gone. Enabled graphics are also kept in a separate UI-wide list, which they leave when
 * disabled.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
// Graphics with a fade under way. The entries are Refs, so a graphic destroyed in mid-fade reads
// as null and is dropped by the next update.
std::vector<Ref<Graphic>>& Fading() {
    static std::vector<Ref<Graphic>> list;
    return list;
}
}  // namespace

RectTransform* Graphic::rectTransform() const {
    GameObject* go = gameObjectOrNull();
    return go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
}

Canvas* Graphic::canvas() const {
    const uint64_t version = StructureVersion();
    CanvasCache& cache = mCanvasCache.value;
    // One compare replaces the walk up the parents while the structure version stands still. A
    // result of "no canvas" is kept in the same way.
    if (cache.version == version) return cache.canvas.Get();
    Canvas* found = nullptr;
    GameObject* go = gameObjectOrNull();
    for (Transform* t = go ? go->transform() : nullptr; t != nullptr && found == nullptr; t = t->parent()) {
        t->gameObject()->ForEachComponent<Canvas>([&](Canvas* c) {
            if (c->enabled()) found = c;
            return found == nullptr;
        });
    }
    cache.canvas = found;
    cache.version = version;
    return found;
}

CanvasRenderer* Graphic::canvasRenderer() { return gameObject()->GetOrAddComponent<CanvasRenderer>(); }

Color Graphic::effectiveColor() const {
    Color c = mColor;
    GameObject* go = gameObjectOrNull();
    if (go == nullptr) return c;
    // Reads the renderer only if there is one, since this const query must not add a component.
    // Colour alpha 0.8, tint alpha 0.5 and group alpha 0.5 give 0.2.
    if (auto* cr = go->GetComponent<CanvasRenderer>()) c = c * cr->GetColor();
    c.a *= CanvasGroup::EffectiveAlpha(go);
    return c;
}

void Graphic::InternalEnable() {
    uidetail::EnsureHooks();
    uidetail::AddUnique(uidetail::Graphics(), this);
}

void Graphic::InternalDisable(bool) { uidetail::RemoveItem(uidetail::Graphics(), this); }

bool Graphic::Raycast(const Vector2&, Object*) const { return true; }

void Graphic::SetLayoutDirty() {
    if (!uidetail::LayoutActive()) return;
    if (RectTransform* rt = rectTransform()) rt->NoteLayoutChange();
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
    if (!useAlpha && !useRGB) return;
    CanvasRenderer* cr = canvasRenderer();
    // Starting from the tint of this moment lets a new fade take over a running one without a
    // jump. Channels that are not selected keep this value at both ends.
    Color from = cr->GetColor();
    Color to = from;
    if (useRGB) {
        to.r = target.r;
        to.g = target.g;
        to.b = target.b;
    }
    if (useAlpha) to.a = target.a;
    // Also ends a running fade, which would otherwise overwrite the tint on its next step.
    // StepFade divides by the duration, so only finite values above zero may pass.
    if (!std::isfinite(duration) || duration <= 0.0f) {
        mFadeActive = false;
        cr->SetColor(to);
        return;
    }
    mFadeActive = true;
    mFadeIgnoreTimeScale = ignoreTimeScale;
    mFadeAlpha = useAlpha;
    mFadeRGB = useRGB;
    mFadeElapsed = 0.0f;
    mFadeDuration = duration;
    mFadeFrom = from;
    mFadeTo = to;
    uidetail::EnsureHooks();
    uidetail::AddUnique(Fading(), this);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    CrossFadeColor(Color(1.0f, 1.0f, 1.0f, alpha), duration, ignoreTimeScale, true, false);
}

void Graphic::StepFade(float scaledDt, float unscaledDt) {
    if (!mFadeActive) return;
    GameObject* go = gameObjectOrNull();
    if (go == nullptr) {
        mFadeActive = false;
        return;
    }
    mFadeElapsed += mFadeIgnoreTimeScale ? unscaledDt : scaledDt;
    // With a duration of 2 and 0.5 elapsed, t is 0.25. The clamp makes the last step land exactly
    // on the target.
    float t = Maths::Clamp01(mFadeElapsed / mFadeDuration);
    canvasRenderer()->SetColor(Color::Lerp(mFadeFrom, mFadeTo, t));
    if (t >= 1.0f) mFadeActive = false;
}

namespace uidetail {
void UpdateGraphicFades(float) {
    auto& list = Fading();
    float dt = Time::deltaTime();
    float udt = Time::unscaledDeltaTime();
    // By index: a fade step adds nothing to the list, but the list may grow under a callback.
    for (size_t i = 0; i < list.size(); ++i) {
        if (Graphic* g = list[i].Get()) g->StepFade(dt, udt);
    }
    auto& live = Fading();
    // The last entry fills the gap, so the index stays put until that entry has been tested too.
    // List order is not kept.
    for (size_t i = 0; i < live.size();) {
        Graphic* g = live[i].Get();
        if (g == nullptr || !g->isFading()) {
            live[i] = live.back();
            live.pop_back();
        } else {
            ++i;
        }
    }
}
}  // namespace uidetail

}  // namespace engine
