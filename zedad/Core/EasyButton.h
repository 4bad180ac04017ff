#pragma once
// The framework's button: click actions, pressed and disabled sprites, a part that sinks while pressed
// and a shrink-on-press scale effect stepped per frame.
#include <any>
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace Zedad {

class EasyButton : public engine::ScriptBehaviour,
                   public engine::IPointerClickHandler,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerExitHandler {
public:
    engine::Ref<engine::Image> img;
    engine::Ref<engine::Sprite> normalSprite;
    engine::Ref<engine::Sprite> pressedSprite;
    engine::Ref<engine::Sprite> disableSprite;
    engine::Ref<engine::Text> txt;
    float posY = 0.0f;
    engine::Ref<engine::GameObject> Down;
    int DownPixel = 0;
    bool enableScaleFX = false;
    bool enableSpriteFX = false;
    std::function<void()> act;
    std::function<void(std::any)> actO;
    std::any o;
    float scaleBase = 1.0f;
    float scaleRatio = 0.95f;
    int scaleFlow = 0;
    bool disable = false;

    // The label's text; empty without a label, and setting does nothing then.
    std::string Text() const { return txt ? txt->text() : std::string(); }
    void SetText(const std::string& value) {
        if (txt) txt->SetText(value);
    }
    void OnClick(std::function<void()> pAct) { act = std::move(pAct); }
    void OnClick(std::function<void(std::any)> pActO, std::any e) {
        actO = std::move(pActO);
        o = std::move(e);
    }
    bool Disable() const { return disable; }
    // Shows the disabled or the normal sprite (with sprite effects on), then stores the flag.
    void SetDisable(bool value);
    void SetNativeSize() {
        if (img) img->SetNativeSize();
    }

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void Release();
    bool mPressed = false;
    void ShowSprite(const engine::Ref<engine::Sprite>& sprite);
};

}  // namespace Zedad
