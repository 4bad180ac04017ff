#pragma once
// The scene-change curtain: an animated overlay made on first use from the resource "LoadingGame" and
// kept across scene loads. Open plays "Open", waits the open clip's length and runs its action once;
// Close plays "Close" over whatever is loaded by then.
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/ScriptBehaviour.h"

namespace engine {
class Animator;
class AnimationClip;
}  // namespace engine

namespace Vedeva {

class LoadingGame : public engine::ScriptBehaviour {
public:
    LoadingGame() = default;
    LoadingGame(const LoadingGame& other) = default;

    static bool IsOpen;
    // The pending action; a second Open before the first one's wait ends replaces it.
    static std::function<void()> OnComplete;

    // Editor fields.
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::AnimationClip> openClip;
    engine::Ref<engine::AnimationClip> closeClip;

    // The curtain, made from the resource on first use (or again once destroyed). Null, with an error in
    // the log, when the resource or its LoadingGame component is missing.
    static LoadingGame* instance();
    // Reads the two clips' lengths.
    void Load();

    static void Open(std::function<void()> action);
    static void Close();

    float openDuration() const { return _openDuration; }
    float closeDuration() const { return _closeDuration; }

    static void ResetForTests();

private:
    engine::Routine OpenRoutine();
    engine::Routine CloseRoutine();

    static engine::Ref<LoadingGame> _instance;
    static const int _open;
    static const int _close;
    float _openDuration = 0.0f;
    float _closeDuration = 0.0f;
};

}  // namespace Vedeva
