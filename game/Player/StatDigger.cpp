#include "game/Player/StatDigger.h"

float StatDigger::posZ = 0;
int StatDigger::hpDiggerMax = 5;
int StatDigger::hpDiggerCurrent = 0;

int StatDigger::HpDiggerCurrent() { return hpDiggerCurrent; }
void StatDigger::SetHpDiggerCurrent(int v) { hpDiggerCurrent = v; }
void StatDigger::Init() { SetHpDiggerCurrent(hpDiggerMax); }
void StatDigger::Start() { Init(); }
void StatDigger::Update() { posZ = transform()->position().z; }
