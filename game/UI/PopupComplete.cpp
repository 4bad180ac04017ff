#include "game/UI/PopupComplete.h"

#include "engine/base/Log.h"
#include "engine/render/RenderSettings.h"
#include "game/LevelFlow.h"
#include "utilities/UI/JustButton.h"

void PopupComplete::Start() {
    if (btnContinue)
        btnContinue->onClick().AddListener(engine::Delegate<void()>::Bind(this, &PopupComplete::OnContinue));
    else
        engine::Debug::LogError("PopupComplete: btnContinue is not set; the popup cannot continue");
    // The level controller switches fog on again when the next level starts.
    engine::RenderSettings::SetFog(false);
}

void PopupComplete::OnContinue() { Vedeva::OpenSavedLevel(); }
