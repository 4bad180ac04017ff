#include "game/Player/StatDigger.h"

#include "game/Player/DrillReset.h"
#include "zedad/Core/ManagerEvent.h"

using Zedad::EventCMD;
using Zedad::ManagerEvent;

float StatDigger::posZ = 0;
int StatDigger::hpDiggerMax = 5;
int StatDigger::hpDiggerCurrent = 0;

namespace {
const bool kResetHook = (Vedeva::detail::EnsureDrillResetHook(), true);
}

int StatDigger::HpDiggerCurrent() { return hpDiggerCurrent; }

void StatDigger::SetHpDiggerCurrent(int v) {
    // No lower bound: hits after the loss go below 0 (the HUD's bar stays empty) without a second loss.
    if (v == hpDiggerCurrent) return;
    hpDiggerCurrent = v;
    ManagerEvent::RaiseEvent(EventCMD::EVENT_UPDATE_UI_HP, v);
    if (v == 0) ManagerEvent::RaiseEvent(EventCMD::EVENT_POPUP_LOSE);
}

void StatDigger::Init() { SetHpDiggerCurrent(hpDiggerMax); }

void StatDigger::Start() { Init(); }

void StatDigger::Update() { posZ = transform()->position().z; }

void StatDigger::ResetForTests() {
    posZ = 0;
    hpDiggerMax = 5;
    hpDiggerCurrent = 0;
}
