/*
 * Turns pointer events into sprite swaps, a shifted `Down` part and a scale animation. The
 * handlers only set scaleFlow (-1 shrinks, 1 grows, 0 rests), and Update does the stepping. Awake
 * has to record the resting height and scale first, because presses and restores are computed from
 * them.
 */
#include "zedad/Core/EasyButton.h"

#include "engine/core/Transform.h"

namespace Zedad {

void EasyButton::Awake() {
    if (Down) posY = Down->transform()->localPosition().y;
    // The x scale stands for both axes: every later restore writes it to x and y alike.
    scaleBase = transform()->localScale().x;
}

void EasyButton::SetDisable(bool value) {
    if (img && enableSpriteFX && disableSprite)
        img->SetSprite(value ? disableSprite.Get() : normalSprite.Get());
    disable = value;
}

void EasyButton::ShowSprite(const engine::Ref<engine::Sprite>& sprite) {
    if (enableSpriteFX && sprite && img) img->SetSprite(sprite.Get());
}

void EasyButton::OnPointerDown(engine::PointerEventData& eventData) {
    if (disable || eventData.button() != engine::InputButton::Left) return;
    ShowSprite(pressedSprite);
    if (Down) {
        engine::Transform* t = Down->transform();
        engine::Vector3 p = t->localPosition();
        // Measured from the recorded height, not the current one, so repeated presses don't add
        // up: posY 10 with DownPixel 4 gives 6 each time.
        p.y = posY - static_cast<float>(DownPixel);
        t->SetLocalPosition(p);
    }
    scaleFlow = -1;
    mPressed = true;
}

// Shared way out of a press for pointer up, exit and disabling. The sprite and position return at
// once, while the scale grows back through Update.
void EasyButton::Release() {
    ShowSprite(normalSprite);
    if (Down) {
        engine::Transform* t = Down->transform();
        engine::Vector3 p = t->localPosition();
        p.y = posY;
        t->SetLocalPosition(p);
    }
    scaleFlow = 1;
    mPressed = false;
}

void EasyButton::OnPointerUp(engine::PointerEventData& eventData) {
    if (disable || eventData.button() != engine::InputButton::Left) return;
    Release();
}

// Only while shrinking; a press held longer is restored by its release, which the pressed button gets
// wherever the pointer is.
void EasyButton::OnPointerExit(engine::PointerEventData&) {
    // With the scale effect off, nothing moves scaleFlow on from -1, so leaving then releases a
    // press of any length.
    if (scaleFlow == -1) Release();
}

void EasyButton::OnPointerClick(engine::PointerEventData& eventData) {
    if (disable || eventData.button() != engine::InputButton::Left) return;
    // `act` takes precedence; actO and its argument are used only when `act` is empty.
    if (act) {
        auto call = act;  // the action may replace itself
        call();
    } else if (actO) {
        auto call = actO;
        call(o);
    }
}

void EasyButton::Update() {
    if (!enableScaleFX) return;
    engine::Transform* t = transform();
    engine::Vector3 s = t->localScale();
    const float pressed = scaleBase * scaleRatio;
    if (scaleFlow == -1) {
        // A fixed step per frame, whatever the frame time. From 1 with a ratio of 0.95 it goes
        // 0.98, 0.96, then 0.94 falls below the limit and is set to 0.95.
        s.x -= 0.02f;
        s.y -= 0.02f;
        if (s.x < pressed) {
            s = engine::Vector3(pressed, pressed, scaleRatio);
            scaleFlow = 0;
        }
        t->SetLocalScale(s);
    } else if (scaleFlow == 1) {
        s.x += 0.02f;
        s.y += 0.02f;
        if (s.x > scaleBase) {
            s = engine::Vector3(scaleBase, scaleBase, 1.0f);
            scaleFlow = 0;
        }
        t->SetLocalScale(s);
    }
}

void EasyButton::OnDisable() {
    // Also when held past the shrink: a switched-off button gets no release, so it would come back
    // looking pressed.
    if (scaleFlow == -1 || mPressed) Release();
    // Set at once, since the growth started by Release needs further Update calls.
    transform()->SetLocalScale(engine::Vector3(scaleBase, scaleBase, 1.0f));
}

}  // namespace Zedad
