#include "game/UI/UIGameplay.h"

#include "game/UI/PopupComplete.h"
#include "game/UI/PopupLose.h"

engine::Ref<UIGameplay> UIGameplay::Instance;

UIGameplay::UIGameplay() = default;
UIGameplay::UIGameplay(const UIGameplay& other) = default;
UIGameplay::~UIGameplay() = default;

void UIGameplay::Awake() { PanelController::Awake(); Instance = this; }
void UIGameplay::OnDisable() {}
void UIGameplay::Start() {}
void UIGameplay::Init() {}
void UIGameplay::UpdateTextSpeed(float, float) {}
void UIGameplay::UpdateTextPower(std::any) {}
void UIGameplay::HideTxtPower(std::any) {}
void UIGameplay::a(std::any) {}
void UIGameplay::UpdateTxtDistance(std::any) {}
void UIGameplay::UpdateTxtCoin(std::any) {}
void UIGameplay::FlickScreen(std::any) {}
void UIGameplay::UpdateUIHp(std::any) {}
void UIGameplay::UpdateUIPosCurrent(std::any) {}
void UIGameplay::ShowPopupComplete(std::any) {}
void UIGameplay::ShowPopupLose(std::any) {}
void UIGameplay::UpdateTextFuel(float) {}
void UIGameplay::SetPower(float) {}
void UIGameplay::SetDistance(float) {}
void UIGameplay::SetCoin(int) {}
void UIGameplay::SetFlick(float) {}
void UIGameplay::SetHp(int) {}
void UIGameplay::SetPosCurrent(float) {}
engine::Routine UIGameplay::DecreaseFuelCoroutine(float) { co_return; }
void UIGameplay::PushComplete() {}
void UIGameplay::PushLose() {}
