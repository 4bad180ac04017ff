/*
 * Runs two independent clocks: Update fills the bar, while a timed call opens the level whatever
 * the bar shows.
 */
#include "game/Splash.h"

#include "engine/core/Time.h"
#include "engine/math/Maths.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/LevelFlow.h"

// Invoke finds the method by this name, so both strings must match.
Splash::Splash() { RegisterMethod("LoadSceneGame", &Splash::LoadSceneGame); }

void Splash::Start() { Invoke("LoadSceneGame", 2.0f); }

void Splash::Update() {
    if (currentProgress >= 1.0f) return;
    // At 0.5 per second the bar is full after 2 s.
    currentProgress = engine::Maths::Clamp(currentProgress + engine::Time::deltaTime() * loadingSpeed, 0.0f, 1.0f);
    if (fillImage) fillImage->SetFillAmount(currentProgress);
    if (icon) {
        engine::Vector3 p = icon->localPosition();
        icon->SetLocalPosition({barWidth * currentProgress, p.y, 0.0f});
    }
}

void Splash::LoadSceneGame() { Vedeva::OpenSavedLevel(); }
