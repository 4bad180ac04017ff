/*
 * Turns game events into what the HUD shows, and decides which end-of-level popup appears. The bus
 * listeners unpack their payload and pass it to typed setters, which Start also uses to show
 * initial values without an event. Displays check their editor references first, so a HUD with
 * some of them unset still updates the rest. A win and a loss share the mEndShown flag: the first
 * to arrive sets it and schedules its popup after a delay. Delayed callbacks hold engine::Ref
 * handles and test them, because the HUD may be gone when they run.
 */
#include "game/UI/UIGameplay.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Maths.h"
#include "engine/render/Animator.h"
#include "engine/text/NumberFormat.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Base/LogicGame.h"
#include "game/Base/LogicUI.h"
#include "game/Base/Vfx.h"
#include "game/DataSaveinGame.h"
#include "game/GameFlowReset.h"
#include "game/LevelFlow.h"
#include "game/Player/StatDigger.h"
#include "game/UI/PopupComplete.h"
#include "game/UI/PopupLose.h"
#include "zedad/Core/ManagerEvent.h"

using Zedad::EventCallback;
using Zedad::EventCMD;
using Zedad::ManagerEvent;

namespace {
const bool kResetHook = (Vedeva::detail::EnsureGameFlowResetHook(), true);

// Takes a fraction, not a percentage: 0.5 gives "50%".
std::string Percent(float fraction) { return engine::Format(fraction * 100.0f, "F0") + "%"; }
}  // namespace

engine::Ref<UIGameplay> UIGameplay::Instance;

UIGameplay::UIGameplay() = default;

// Copies the base panel and the editor fields only. The end flag, the listening flag and the pulse
// tweens keep their defaults, so a copy starts with its level undecided, registers its own
// listeners and never kills the other HUD's tweens.
UIGameplay::UIGameplay(const UIGameplay& other) : PanelController(other) {
    txtSpeed = other.txtSpeed;
    imgFillSpeed = other.imgFillSpeed;
    txtPower = other.txtPower;
    imgFillPower = other.imgFillPower;
    imgFillFuel = other.imgFillFuel;
    txtFuel = other.txtFuel;
    txtDistance = other.txtDistance;
    txtCoin = other.txtCoin;
    animatorCoin = other.animatorCoin;
    flickScreen = other.flickScreen;
    imgFillHp = other.imgFillHp;
    objPosCurrent = other.objPosCurrent;
    txtPerPosCurrent = other.txtPerPosCurrent;
    maxPosYCurrent = other.maxPosYCurrent;
    popupComplete = other.popupComplete;
    popupLose = other.popupLose;
}

UIGameplay::~UIGameplay() = default;

// ---- lifecycle ----

void UIGameplay::Awake() {
    PanelController::Awake();
    Instance = this;
    RegisterListeners();
}

void UIGameplay::OnEnable() {
    // Before Awake has run, registration is left to Awake; mListening then prevents a second
    // registration, which would otherwise handle an event twice.
    if (!mListening && isAwake()) RegisterListeners();
}

void UIGameplay::OnDisable() { RemoveListeners(); }

// RemoveListeners must mirror this list, with the same event and method for each entry, so change
// the two together. EVENT_END_DRAG has two listeners: one hides the power group, the other starts
// the fuel countdown.
void UIGameplay::RegisterListeners() {
    ManagerEvent::RegEvent(EventCMD::EVENT_UPDATE_TEXT_POWER, EventCallback::Bind(this, &UIGameplay::UpdateTextPower));
    ManagerEvent::RegEvent(EventCMD::EVENT_END_DRAG, EventCallback::Bind(this, &UIGameplay::HideTxtPower));
    ManagerEvent::RegEvent(EventCMD::EVENT_END_DRAG, EventCallback::Bind(this, &UIGameplay::a));
    ManagerEvent::RegEvent(EventCMD::EVENT_UPDATE_TEXT_DISTANCE, EventCallback::Bind(this, &UIGameplay::UpdateTxtDistance));
    ManagerEvent::RegEvent(EventCMD::EVENT_UPDATE_TEXT_COIN, EventCallback::Bind(this, &UIGameplay::UpdateTxtCoin));
    ManagerEvent::RegEvent(EventCMD::EVENT_FLICK_SCREEN, EventCallback::Bind(this, &UIGameplay::FlickScreen));
    ManagerEvent::RegEvent(EventCMD::EVENT_UPDATE_UI_HP, EventCallback::Bind(this, &UIGameplay::UpdateUIHp));
    ManagerEvent::RegEvent(EventCMD::EVENT_UPDATE_UI_POS_CURRENT, EventCallback::Bind(this, &UIGameplay::UpdateUIPosCurrent));
    ManagerEvent::RegEvent(EventCMD::EVENT_POPUP_WIN, EventCallback::Bind(this, &UIGameplay::ShowPopupComplete));
    ManagerEvent::RegEvent(EventCMD::EVENT_POPUP_LOSE, EventCallback::Bind(this, &UIGameplay::ShowPopupLose));
    mListening = true;
}

void UIGameplay::RemoveListeners() {
    ManagerEvent::RemoveEvent(EventCMD::EVENT_UPDATE_TEXT_POWER, EventCallback::Bind(this, &UIGameplay::UpdateTextPower));
    ManagerEvent::RemoveEvent(EventCMD::EVENT_END_DRAG, EventCallback::Bind(this, &UIGameplay::HideTxtPower));
    ManagerEvent::RemoveEvent(EventCMD::EVENT_END_DRAG, EventCallback::Bind(this, &UIGameplay::a));
    ManagerEvent::RemoveEvent(EventCMD::EVENT_UPDATE_TEXT_DISTANCE, EventCallback::Bind(this, &UIGameplay::UpdateTxtDistance));
    ManagerEvent::RemoveEvent(EventCMD::EVENT_UPDATE_TEXT_COIN, EventCallback::Bind(this, &UIGameplay::UpdateTxtCoin));
    ManagerEvent::RemoveEvent(EventCMD::EVENT_FLICK_SCREEN, EventCallback::Bind(this, &UIGameplay::FlickScreen));
    ManagerEvent::RemoveEvent(EventCMD::EVENT_UPDATE_UI_HP, EventCallback::Bind(this, &UIGameplay::UpdateUIHp));
    ManagerEvent::RemoveEvent(EventCMD::EVENT_UPDATE_UI_POS_CURRENT, EventCallback::Bind(this, &UIGameplay::UpdateUIPosCurrent));
    ManagerEvent::RemoveEvent(EventCMD::EVENT_POPUP_WIN, EventCallback::Bind(this, &UIGameplay::ShowPopupComplete));
    ManagerEvent::RemoveEvent(EventCMD::EVENT_POPUP_LOSE, EventCallback::Bind(this, &UIGameplay::ShowPopupLose));
    // Lets the next OnEnable register again.
    mListening = false;
}

// Replaces the scene's texts with zero values; the speed maximum of 1 is there only to give a
// valid ratio. The coin text is set directly instead of through SetCoin, so the "Coin" animation
// does not play at level start.
void UIGameplay::Start() {
    UpdateTextSpeed(0, 1);
    SetPower(0);
    SetDistance(0);
    // The coin event is raised only when the count changes, so from the second level on it may never
    // come: show the owned coins from the start instead of the scene's placeholder.
    if (txtCoin) txtCoin->SetText(std::to_string(DataSaveinGame::CurrencyCurrent()));
}

void UIGameplay::Init() {}

// ---- displays ----

void UIGameplay::UpdateTextSpeed(float speed, float speedMax) {
    if (txtSpeed) txtSpeed->SetText(engine::Format(speed, "F2"));
    if (imgFillSpeed) {
        // A speed of 5 with a maximum of 20 fills 0.25 of the bar; a zero maximum gives an empty
        // bar instead of a division by zero.
        float fill = speedMax != 0.0f ? speed / speedMax : 0.0f;
        // Catches a NaN or infinite ratio that comes from the inputs themselves, which the zero
        // test lets through.
        imgFillSpeed->SetFillAmount(std::isfinite(fill) ? fill : 0.0f);
    }
}

void UIGameplay::UpdateTextPower(std::any e) { SetPower(Zedad::PayloadAs<float>(e)); }

// One fraction drives both displays: 0.5 shows "50%" and half a bar. It is not clamped here.
void UIGameplay::SetPower(float p) {
    if (txtPower) txtPower->SetText(Percent(p));
    if (imgFillPower) imgFillPower->SetFillAmount(p);
}

void UIGameplay::HideTxtPower(std::any) {
    if (!imgFillPower) return;
    // Switching off the parent hides everything grouped under it, not just the fill image.
    if (engine::Transform* parent = imgFillPower->transform()->parent()) parent->gameObject()->SetActive(false);
}

void UIGameplay::a(std::any) { StartCoroutine(DecreaseFuelCoroutine(30.0f)); }

// Runs from full to empty by elapsed time, so the frame rate does not change its length. With a
// duration of 30, 7.5 seconds in gives 1 + 0.25 * (0 - 1) = 0.75. The clamp keeps a long last
// frame from taking the fuel below zero.
engine::Routine UIGameplay::DecreaseFuelCoroutine(float duration) {
    float elapsed = 0.0f;
    const float from = 1.0f;
    const float to = 0.0f;
    while (elapsed < duration) {
        elapsed += engine::Time::deltaTime();
        UpdateTextFuel(from + engine::Maths::Clamp01(elapsed / duration) * (to - from));
        co_await engine::NextFrame();
    }
    // Also covers a duration of zero or less, where the loop never runs.
    UpdateTextFuel(to);
}

void UIGameplay::UpdateTextFuel(float fuel) {
    if (imgFillFuel) {
        engine::Color colour(0.0f, 1.0f, 0.0f, 1.0f);
        if (fuel > 0.3f && fuel < 0.7f)
            colour = engine::Color(1.0f, 0.92156863f, 0.015686275f, 1.0f);
        else if (fuel <= 0.2f)
            colour = engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
        imgFillFuel->SetColor(colour);
        imgFillFuel->SetFillAmount(fuel);
    }
    if (txtFuel) txtFuel->SetText(Percent(fuel));
}

void UIGameplay::UpdateTxtDistance(std::any e) { SetDistance(Zedad::PayloadAs<float>(e)); }

void UIGameplay::SetDistance(float d) {
    // Two decimals and the unit: 12.5 shows as "12.50m".
    if (txtDistance) txtDistance->SetText(engine::Format(d, "F2") + "m");
}

void UIGameplay::UpdateTxtCoin(std::any e) { SetCoin(Zedad::PayloadAs<int>(e)); }

void UIGameplay::SetCoin(int n) {
    if (txtCoin) txtCoin->SetText(std::to_string(n));
    // Plays on each call, even if the number is the same as before.
    if (animatorCoin) animatorCoin->Play("Coin");
}

void UIGameplay::FlickScreen(std::any e) { SetFlick(Zedad::PayloadAs<float>(e)); }

void UIGameplay::SetFlick(float seconds) {
    if (!flickScreen) return;
    // Set before the object is switched on, so code that runs on activation already finds the new
    // time.
    flickScreen->Time = seconds;
    flickScreen->gameObject()->SetActive(true);
}

void UIGameplay::UpdateUIHp(std::any e) { SetHp(Zedad::PayloadAs<int>(e)); }

void UIGameplay::SetHp(int hp) {
    if (!imgFillHp) return;
    int hpMax = StatDigger::hpDiggerMax;
    // Maps hit points onto 0.15 to 1 of the image, so the bar still shows a stub at zero: 50 of
    // 100 gives 0.5 * 0.85 + 0.15 = 0.575. The casts prevent integer division, and a zero maximum
    // gives the stub alone.
    float target = hpMax != 0 ? static_cast<float>(hp) / static_cast<float>(hpMax) * 0.85f + 0.15f : 0.15f;
    float fill = imgFillHp->fillAmount();
    Vedeva::LogicUI::AnimateFillAmount(imgFillHp.Get(), fill, fill, target, 0.5f, nullptr);

    engine::Transform* bar = imgFillHp->transform()->parent();
    if (bar == nullptr) return;
    // While either half of the pulse runs, the bar's current scale is not its rest scale, so the
    // stored one is kept. With a rest scale of 1, a hit at 1.15 still aims for 1.2; reading the
    // scale again would aim for 1.38.
    bool pulsing = (mPulseUp && mPulseUp->IsActive()) || (mPulseDown && mPulseDown->IsActive());
    if (pulsing) {
        if (mPulseUp) mPulseUp->Kill();
        if (mPulseDown) mPulseDown->Kill();
    } else {
        mPulseRestY = bar->localScale().y;
    }
    float restY = mPulseRestY;
    engine::Ref<engine::Transform> barRef(bar);
    engine::Ref<UIGameplay> self(this);
    // Drops the previous shrink tween, so the next hit judges only the pulse started here.
    mPulseDown = nullptr;
    mPulseUp = engine::TweenScaleY(bar, 1.2f * restY, 0.25f);
    // Runs a quarter of a second later, when the bar or the HUD may be destroyed, hence the
    // handles. The bar alone is enough to shrink back; the HUD is needed only to remember the
    // tween so that a later hit can kill it.
    mPulseUp->OnComplete([barRef, self, restY] {
        engine::Transform* t = barRef.Get();
        if (t == nullptr) return;
        auto down = engine::TweenScaleY(t, restY, 0.25f);
        down->SetEase(engine::Ease::OutBack);
        if (UIGameplay* hud = self.Get()) hud->mPulseDown = down;
    });
}

void UIGameplay::UpdateUIPosCurrent(std::any e) { SetPosCurrent(Zedad::PayloadAs<float>(e)); }

void UIGameplay::SetPosCurrent(float x) {
    if (!(x <= 1.0f)) return;  // above 1 (or not a number): the marker stays
    // Height is proportional to progress: 0.5 with a maximum of 400 puts the marker at y = 200.
    // Negative values are not stopped and move it below zero.
    if (objPosCurrent) objPosCurrent->SetLocalPosition({0.0f, x * maxPosYCurrent, 0.0f});
    if (txtPerPosCurrent) txtPerPosCurrent->SetText(Percent(x));
}

// ---- end of level ----

void UIGameplay::ShowPopupComplete(std::any) {
    if (mEndShown) {
        engine::Debug::LogWarning("UIGameplay: the level is already decided; this win is ignored");
        return;
    }
    // Set before the level is advanced, so a second win event cannot advance it again.
    mEndShown = true;
    // Done now rather than with the popup, so the progress does not depend on the HUD lasting
    // through the delay, and the continue button finds the next level already set.
    DataSaveinGame::SetLevelCurrent(Vedeva::NextLevel(DataSaveinGame::LevelCurrent()));
    engine::Ref<UIGameplay> self(this);
    Vedeva::LogicGame::SetTime(2.0f, [self] {
        if (UIGameplay* hud = self.Get()) hud->PushComplete();
    });
}

void UIGameplay::ShowPopupLose(std::any) {
    if (mEndShown) {
        engine::Debug::LogWarning("UIGameplay: the level is already decided; this loss is ignored");
        return;
    }
    // The current level is left unchanged, so the replay button opens the same one.
    mEndShown = true;
    engine::Ref<UIGameplay> self(this);
    Vedeva::LogicGame::SetTime(1.0f, [self] {
        if (UIGameplay* hud = self.Get()) hud->PushLose();
    });
}

// Runs from the delayed callback, and only if this HUD still exists, since it is the panel that
// receives the popup.
void UIGameplay::PushComplete() { PushPanelToTop(popupComplete); }

void UIGameplay::PushLose() { PushPanelToTop(popupLose); }
