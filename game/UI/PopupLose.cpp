/*
 * Connects the replay button's click to Vedeva::OpenSavedLevel when the popup starts; without a
 * button it only logs an error.
 */
#include "game/UI/PopupLose.h"

#include "engine/base/Log.h"
#include "game/LevelFlow.h"
#include "utilities/UI/JustButton.h"

void PopupLose::Start() {
    if (btnReplay)
        btnReplay->onClick().AddListener(engine::Delegate<void()>::Bind(this, &PopupLose::Replay));
    else
        engine::Debug::LogError("PopupLose: btnReplay is not set; the popup cannot replay");
}

void PopupLose::Replay() { Vedeva::OpenSavedLevel(); }
