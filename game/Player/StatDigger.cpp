#include "game/Player/StatDigger.h"

#include <algorithm>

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
    // Hit points stop at 0: hits after the loss change nothing and never show negative values.
    v = std::max(v, 0);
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
