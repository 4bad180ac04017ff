#pragma once
// Tunes rendering cost once per process: while 60 frames take too long, lowers the quality level step
// by step, then switches post-processing off, then the main light's shadows.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Light.h"

namespace Zedad {

class ManagerGraphic {
public:
    static inline bool IsAutoAdjust = false;
    static inline engine::Ref<engine::Light> nLight;
    static inline bool shadow = false;
    static inline engine::Ref<engine::GameObject> nPostProcessing;
    static inline bool postProcessing = false;

    // Starts a tuning run on the pump's object (nothing once a run has passed its settling wait).
    static void Init();

private:
    static engine::Routine AutoAdjust();
};

}  // namespace Zedad
