#pragma once
// Process-wide state of the UI module: the live graphics and canvases, and the frame hooks that fit
// canvases, run graphic fades, pump pointer input and lay out the UI. Internal to engine/ui.
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Graphic;
class Canvas;
class EventSystem;
class RectTransform;
}  // namespace engine

namespace engine::uidetail {

// Registers the frame and reset hooks once.
void EnsureHooks();

std::vector<Ref<Graphic>>& Graphics();
std::vector<Ref<Canvas>>& Canvases();
std::vector<Ref<EventSystem>>& EventSystems();

template <class T>
void AddUnique(std::vector<Ref<T>>& list, T* item) {
    for (auto& r : list)
        if (r.Get() == item) return;
    list.emplace_back(item);
}
template <class T>
void RemoveItem(std::vector<Ref<T>>& list, T* item) {
    for (size_t i = 0; i < list.size();) {
        T* p = list[i].Get();
        if (p == nullptr || p == item) {
            list[i] = list.back();
            list.pop_back();
        } else {
            ++i;
        }
    }
}

// The layout pass's bookkeeping (Layout.cpp). Marks are only kept while a live layout controller exists:
// without one there is nothing to lay out, and one becoming live changes the structure version, which
// lays out everything anew.
extern int gLiveLayoutControllers;
inline bool LayoutActive() { return gLiveLayoutControllers > 0; }
// Queues the rectangle's canvas for the next pass.
void MarkLayout(RectTransform* rect);
// Lays out every canvas with a live controller in the next pass.
void MarkAllLayouts();
void ResetLayouts();

// Per-frame passes, defined by their modules.
void UpdateGraphicFades(float dt);
void PumpPointerInput();
void RebuildAllLayouts();
void ResetEventSystems();

}  // namespace engine::uidetail
