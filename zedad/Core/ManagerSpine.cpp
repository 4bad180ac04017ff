/*
 * Enrols the component with ManagerGame from Start until its destruction and stores one callback
 * of each kind per track.
 */
#include "zedad/Core/ManagerSpine.h"

#include "zedad/Core/ManagerGame.h"

namespace Zedad {

void ManagerSpine::Start() { ManagerGame::AddSpine(this); }
void ManagerSpine::OnDestroy() { ManagerGame::RemoveSpine(this); }

void ManagerSpine::SetDoneEvent(std::function<void()> act, int track) {
    // Valid tracks are 0 to 4; for another, such as 5, the callback is dropped silently.
    if (track < 0 || track >= static_cast<int>(doneCallback.size())) return;
    doneCallback[static_cast<size_t>(track)] = std::move(act);
}

void ManagerSpine::SetAnimEvent(std::function<void(std::string)> act, int track) {
    if (track < 0 || track >= static_cast<int>(eventCallback.size())) return;
    eventCallback[static_cast<size_t>(track)] = std::move(act);
}

}  // namespace Zedad
