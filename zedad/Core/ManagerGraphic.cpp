/*
 * Measures blocks of 60 frames in a coroutine and gives up one rendering feature after each slow
 * block, until a block is fast enough or nothing is left to give up. Init records which features
 * are present in static fields, and the coroutine reads and clears those flags as it goes. A reset
 * hook puts the same fields back to their starting values.
 */
#include "zedad/Core/ManagerGraphic.h"

#include "engine/base/FrameHooks.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSettings.h"
#include "engine/text/NumberFormat.h"
#include "zedad/Core/CoreGame.h"
#include "zedad/Core/Ez.h"

namespace Zedad {

namespace {
void EnsureGraphicResetHook() {
    static const bool registered = [] {
        engine::AddResetHook([] {
            ManagerGraphic::IsAutoAdjust = false;
            ManagerGraphic::nLight = nullptr;
            ManagerGraphic::shadow = false;
            ManagerGraphic::nPostProcessing = nullptr;
            ManagerGraphic::postProcessing = false;
        });
        return true;
    }();
    (void)registered;
}
}  // namespace

void ManagerGraphic::Init() {
    EnsureGraphicResetHook();
    if (IsAutoAdjust) return;
    if (engine::GameObject* light = engine::GameObject::FindWithTag("Light")) {
        nLight = light->GetComponent<engine::Light>();
        shadow = nLight && nLight->shadows() != engine::LightShadows::None;
    }
    engine::GameObject* post = engine::GameObject::FindWithTag("PostProcessing");
    nPostProcessing = post;
    // An object that is present but inactive counts as already off, so the tuning does not spend a
    // step on it.
    postProcessing = post != nullptr && post->activeSelf();
    CoreGame* core = CoreGame::Instance();
    // IsAutoAdjust is still false on this path, so a later Init can try again.
    if (core == nullptr) {
        Ez::LogError("ManagerGraphic.Init: no CoreGame to run the tuning on");
        return;
    }
    core->StartCoroutine(AutoAdjust());
}

engine::Routine ManagerGraphic::AutoAdjust() {
    co_await engine::WaitForSeconds(2.0f);
    IsAutoAdjust = true;
    for (;;) {
        float total = 0.0f;
        for (int i = 0; i < 60; ++i) {
            co_await engine::NextFrame();
            total += engine::Time::deltaTime();
        }
        if (total > 0.0f) Ez::Log("FPS: " + engine::ToString(60.0f / total));
        bool finished = true;
        // 2.5 seconds for 60 frames is 24 frames per second. A total of 3.0 (20 FPS) costs one
        // step, while 2.0 (30 FPS) ends the run.
        if (total >= 2.5f) {
            finished = false;
            const int level = engine::QualitySettings::GetQualityLevel();
            // Quality goes first: from level 2 it takes two slow blocks to reach 0, and only a
            // further one touches post-processing.
            if (level > 0) {
                engine::QualitySettings::SetQualityLevel(level - 1);
                Ez::Log("Change Quality To: " + std::to_string(level - 1));
            } else if (postProcessing) {
                Ez::Log("Disable Postprocessing");
                if (engine::GameObject* post = nPostProcessing.Get()) post->SetActive(false);
                // Cleared even when the object is gone, so the next slow block moves on to shadows
                // instead of repeating this step.
                postProcessing = false;
            } else if (shadow) {
                Ez::Log("Disable Shadow");
                if (engine::Light* light = nLight.Get()) light->SetShadows(engine::LightShadows::None);
                shadow = false;
            } else {
                finished = true;
            }
        }
        // Keeps the frames right after a change out of the next measurement.
        co_await engine::WaitForSeconds(3.0f);
        if (finished) {
            Ez::Log("Done Auto Graphic");
            co_return;
        }
    }
}

}  // namespace Zedad
