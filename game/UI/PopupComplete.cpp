#include "game/UI/PopupComplete.h"

void PopupComplete::Start() {}
void PopupComplete::OnContinue() {}
void LoadSavedLevelBehindCurtain() {}
