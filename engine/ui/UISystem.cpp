#include "engine/ui/UISystem.h"

#include "engine/base/FrameHooks.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScreen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine::uidetail {

std::vector<Ref<Graphic>>& Graphics() {
    static std::vector<Ref<Graphic>> list;
    return list;
}
std::vector<Ref<Canvas>>& Canvases() {
    static std::vector<Ref<Canvas>> list;
    return list;
}
std::vector<Ref<EventSystem>>& EventSystems() {
    static std::vector<Ref<EventSystem>> list;
    return list;
}

void EnsureHooks() {
    static const bool registered = [] {
        // Start of the frame, after the input snapshot: fit canvases to the screen, then deliver pointer
        // events so handlers run before the frame's updates.
        AddFrameHook(
            FrameHookPoint::Input,
            [](float) {
                Canvas::ForceUpdateCanvases();
                PumpPointerInput();
            },
            100);
        AddFrameHook(FrameHookPoint::Tweens, [](float dt) { UpdateGraphicFades(dt); }, -100);
        // After the frame's changes: lay out what layout groups and fitters control.
        AddFrameHook(FrameHookPoint::EndOfFrame, [](float) { RebuildAllLayouts(); }, -100);
        AddResetHook([] {
            Graphics().clear();
            Canvases().clear();
            EventSystems().clear();
            ResetEventSystems();
            ResetLayouts();
            CanvasScreen::ResetToDefaults();
        });
        return true;
    }();
    (void)registered;
}

}  // namespace engine::uidetail
