#include "game/UI/PopupLose.h"

void PopupLose::Start() {}
void PopupLose::Replay() {}
