/*
 * Runs the loading screen as a cover that fades in, swaps the picture behind it while opaque, and
 * fades out again; showing and hiding are the same two timer phases with the picture turned on or
 * off in between. A scene change stores the target name, shows the screen and loads an
 * intermediate scene, whose Start hides the screen and loads the stored target. The target name is
 * the static state that links the two scenes.
 */
#include "zedad/Core/ManagerLoading.h"

#include "engine/base/FrameHooks.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "zedad/Core/ManagerGame.h"
#include "zedad/Core/ManagerScene.h"

namespace Zedad {

namespace {
const char* const kTimerKey = "LOADING";

void EnsureSceneResetHook() {
    static const bool registered = [] {
        engine::AddResetHook([] { ManagerScene::nextScene = ManagerScene::SceneGame; });
        return true;
    }();
    (void)registered;
}

// Rising opacity of a first phase: 0 to 1.4 over the phase (drawn opaque for its last 2/7).
float Rising(float remaining, float total) {
    // With a total of 1, a remaining time of 0.5 gives 0.7 and 0.25 gives 1.05. A zero total skips
    // the division and gives the end value.
    return total > 0.0f ? (total - remaining) * 1.4f / total : 1.4f;
}
// Falling opacity of a second phase: 1.4 down to 0.
float Falling(float remaining, float total) {
    return total > 0.0f ? remaining * 1.4f / total : 0.0f;
}
}  // namespace

// ---- ManagerScene ----

void ManagerScene::LoadScene(const std::string& name) {
    EnsureSceneResetHook();
    // Stored before the screen is shown, because without a ManagerLoading the callback below runs
    // at once. Clear also comes first, so that it cannot wipe anything the show registers.
    nextScene = name;
    ManagerGame::Clear();
    // The time is per phase, so 1.0 puts the scene load after two phases, about two seconds in
    // total.
    ManagerLoading::ShowLoadScene([] { engine::SceneManager::LoadScene(ManagerScene::SceneLoadScene); },
                                  1.0f);
}

// ---- ManagerLoading ----

bool ManagerLoading::IsShow() {
    ManagerLoading* m = Instance();
    // Raycast blocking doubles as the "shown" flag: it goes on when a show or hide begins and off
    // only when a hide completes, so this stays true while the cover fades.
    return m != nullptr && m->canvasLoadScene && m->canvasLoadScene->blocksRaycasts();
}

bool ManagerLoading::IsShowDone() {
    ManagerLoading* m = Instance();
    return m != nullptr && m->canvasLoadScene && m->canvasLoadScene->alpha() == 1.0f;
}

void ManagerLoading::ShowLoadScene(std::function<void()> act, float time) {
    if (ManagerLoading* m = Instance()) {
        m->ShowLoading(std::move(act), time);
        return;
    }
    // Without a screen the action still runs, immediately and inside this call, so scene changes
    // work with no fade.
    if (act) act();
}

void ManagerLoading::HideLoadScene(float time) {
    if (ManagerLoading* m = Instance()) m->HideLoading(time);
}

void ManagerLoading::Awake() {
    EnsureSceneResetHook();
    // A second screen switches itself off and returns before taking the instance slot or making a
    // timer set, so the first one stays in charge.
    if (ManagerLoading* existing = Instance(); existing != nullptr && existing != this) {
        gameObject()->SetActive(false);
        return;
    }
    sInstance = this;
    managerTimer = std::make_shared<ManagerTimer>(true);
    SetAlpha(0.0f);
    SetBlocks(false);
    SetPicture(false);
    if (LoadConnect) LoadConnect->SetActive(false);
}

void ManagerLoading::OnDestroy() {
    // The set leaves the pump's registry with it; its callbacks never run on a destroyed screen.
    managerTimer.reset();
}

// This setter and the two below skip an unassigned target, so a screen lacking a canvas or picture
// still runs its timers and its action.
void ManagerLoading::SetAlpha(float a) {
    if (canvasLoadScene) canvasLoadScene->SetAlpha(a);
}
void ManagerLoading::SetBlocks(bool b) {
    if (canvasLoadScene) canvasLoadScene->SetBlocksRaycasts(b);
}
void ManagerLoading::SetPicture(bool on) {
    if (imgLoadScene) imgLoadScene->SetActive(on);
}

void ManagerLoading::ShowLoading(std::function<void()> act, float time) {
    if (!managerTimer) managerTimer = std::make_shared<ManagerTimer>(true);
    SetBlocks(true);
    SetPicture(false);
    // The callbacks hold this reference rather than a bare pointer and check it on each use, since
    // the screen may be destroyed between phases.
    engine::Ref<ManagerLoading> self(this);
    managerTimer->Set(
        kTimerKey, time,
        [self, act, time] {
            ManagerLoading* me = self.Get();
            if (me == nullptr || !me->managerTimer) return;
            // The cover is opaque at this point, so the picture appears unseen and is revealed as
            // the second phase fades the cover out.
            me->SetPicture(true);
            me->managerTimer->Set(
                kTimerKey, time,
                [act] {
                    // Runs after the second phase. Raycasts stay blocked and the picture stays on
                    // until HideLoading finishes.
                    if (act) act();
                },
                [self](float remaining, float total) {
                    if (ManagerLoading* m = self.Get()) m->SetAlpha(Falling(remaining, total));
                });
        },
        [self](float remaining, float total) {
            if (ManagerLoading* m = self.Get()) m->SetAlpha(Rising(remaining, total));
        });
}

void ManagerLoading::HideLoading(float time) {
    if (!managerTimer) managerTimer = std::make_shared<ManagerTimer>(true);
    SetPicture(true);
    SetBlocks(true);
    engine::Ref<ManagerLoading> self(this);
    managerTimer->Set(
        kTimerKey, time,
        [self, time] {
            ManagerLoading* me = self.Get();
            if (me == nullptr || !me->managerTimer) return;
            // Mirror of the show: the picture goes away behind the opaque cover, and the second
            // phase uncovers the scene.
            me->SetPicture(false);
            me->managerTimer->Set(
                kTimerKey, time,
                [self] {
                    if (ManagerLoading* m = self.Get()) {
                        // Sets the end state outright instead of relying on the last progress call
                        // to have reached 0; input is released only here.
                        m->SetAlpha(0.0f);
                        m->SetBlocks(false);
                    }
                },
                [self](float remaining, float total) {
                    if (ManagerLoading* m = self.Get()) m->SetAlpha(Falling(remaining, total));
                });
        },
        [self](float remaining, float total) {
            if (ManagerLoading* m = self.Get()) m->SetAlpha(Rising(remaining, total));
        });
}

// ---- SceneLoadScene ----

void SceneLoadScene::Start() {
    StartCoroutine(LoadNext());
}

engine::Routine SceneLoadScene::LoadNext() {
    ManagerLoading::HideLoadScene(0.3f);
    // Matches the first phase of the hide, so the target scene starts loading about when the cover
    // is full.
    co_await engine::WaitForSeconds(0.3f);
    // The name is read after the wait, so a change made during those 0.3 seconds takes effect.
    engine::SceneManager::LoadSceneAsync(ManagerScene::nextScene);
}

// ---- SceneSplash ----

void SceneSplash::Update() {
    // A press plays a full show and then a full hide, four phases of 1.0, without changing scene.
    if (engine::Input::GetMouseButtonDown(0))
        ManagerLoading::ShowLoadScene([] { ManagerLoading::HideLoadScene(1.0f); }, 1.0f);
}

}  // namespace Zedad
