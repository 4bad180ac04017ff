#pragma once
// The loading screen: a canvas group faded in and out in two timed phases with a loading picture
// switched between them; the loader scene's component; and the splash scene's press-to-fade component.
#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/ui/CanvasGroup.h"
#include "zedad/Core/ManagerTimer.h"

namespace Zedad {

class ManagerLoading : public engine::ScriptBehaviour {
public:
    engine::Ref<engine::CanvasGroup> canvasLoadScene;
    engine::Ref<engine::GameObject> imgLoadScene;
    engine::Ref<engine::GameObject> LoadConnect;
    // Made at creation, counting in the engine's frame time; every phase uses its timer "LOADING".
    std::shared_ptr<ManagerTimer> managerTimer;

    // The first live instance.
    static ManagerLoading* Instance() { return sInstance.Get(); }
    // The serving instance's layer blocks input / is exactly opaque (false without an instance).
    static bool IsShow();
    static bool IsShowDone();

    // The show sequence on the instance, then `act`; without an instance `act` runs at once.
    static void ShowLoadScene(std::function<void()> act, float time);
    // The hide sequence on the instance; nothing without one.
    static void HideLoadScene(float time);

    void ShowLoading(std::function<void()> act, float time);
    void HideLoading(float time);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<ManagerLoading> sInstance;
    void SetAlpha(float a);
    void SetBlocks(bool b);
    void SetPicture(bool on);
};

// In the loader scene: fades the screen out and loads ManagerScene::nextScene asynchronously.
class SceneLoadScene : public engine::ScriptBehaviour {
public:
    void Start() override;

private:
    engine::Routine LoadNext();
};

// In the splash scene: every press plays the show-and-hide fade.
class SceneSplash : public engine::ScriptBehaviour {
public:
    void Update() override;
};

}  // namespace Zedad
