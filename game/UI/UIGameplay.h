#pragma once
// The level's HUD: speed, launch power, fuel, distance, coins, hit points, a progress marker and a
// screen flash on hits. It is the root panel on which the win and lose popups are pushed, and learns
// nearly everything from the event bus; the drill writes the speed display directly through Instance.
#include <any>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "utilities/UI/PanelController.h"

namespace engine {
class Tween;
class Animator;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Vedeva {
class Vfx;
}

class PopupComplete;
class PopupLose;

class UIGameplay : public Utilities::Pattern::UI::PanelController {
public:
    UIGameplay();
    UIGameplay(const UIGameplay& other);
    ~UIGameplay() override;

    // The newest HUD; kept after its scene is gone until the next one replaces it.
    static engine::Ref<UIGameplay> Instance;

    // Editor fields.
    engine::Ref<engine::Text> txtSpeed;
    engine::Ref<engine::Image> imgFillSpeed;
    engine::Ref<engine::Text> txtPower;
    engine::Ref<engine::Image> imgFillPower;  // its parent is the power group hidden at launch
    engine::Ref<engine::Image> imgFillFuel;
    engine::Ref<engine::Text> txtFuel;
    engine::Ref<engine::Text> txtDistance;
    engine::Ref<engine::Text> txtCoin;
    engine::Ref<engine::Animator> animatorCoin;  // state "Coin"
    engine::Ref<Vedeva::Vfx> flickScreen;
    engine::Ref<engine::Image> imgFillHp;  // its parent is the bar that pulses
    engine::Ref<engine::RectTransform> objPosCurrent;
    engine::Ref<engine::Text> txtPerPosCurrent;
    float maxPosYCurrent = 0.0f;
    engine::Ref<PopupComplete> popupComplete;
    engine::Ref<PopupLose> popupLose;

    // Creation: the panel's own steps, Instance, then the ten bus listeners.
    void Awake() override;
    // Registers the listeners again when a disabled HUD comes back (creation already registered them),
    // so a HUD switched off and on does not stay deaf.
    void OnEnable() override;
    // Removes the ten listeners; takes the place of the panel's own disable reset.
    void OnDisable() override;
    void Start() override;
    // Empty, like the panel's; the game never calls it.
    void Init() override;

    // Written by the drill each moving frame.
    void UpdateTextSpeed(float speed, float speedMax);

    // Bus listeners.
    void UpdateTextPower(std::any e);
    void HideTxtPower(std::any e);
    // Starts the fuel countdown.
    void a(std::any e);
    void UpdateTxtDistance(std::any e);
    void UpdateTxtCoin(std::any e);
    void FlickScreen(std::any e);
    void UpdateUIHp(std::any e);
    void UpdateUIPosCurrent(std::any e);
    void ShowPopupComplete(std::any e);
    void ShowPopupLose(std::any e);

    // Fuel gauge: colour by band, "F0" percent text and fill.
    void UpdateTextFuel(float fuel);

    // Typed forms of the listeners (also used by Start).
    void SetPower(float p);
    void SetDistance(float d);
    void SetCoin(int n);
    void SetFlick(float seconds);
    void SetHp(int hp);
    void SetPosCurrent(float x);

    // The level is decided (win or loss shown or pending); a later win or loss is ignored.
    bool levelEnded() const { return mEndShown; }

private:
    void RegisterListeners();
    void RemoveListeners();
    engine::Routine DecreaseFuelCoroutine(float duration);
    void PushComplete();
    void PushLose();
    // Set once the level is decided, so a later win or loss of the same level changes nothing.
    bool mEndShown = false;
    bool mListening = false;
    // The hit-point bar's pulse: a new pulse while one runs starts from the bar's rest scale, so quick
    // hits do not make the bar grow.
    std::shared_ptr<engine::Tween> mPulseUp;
    std::shared_ptr<engine::Tween> mPulseDown;
    float mPulseRestY = 1.0f;
};
