/*
 * Fills the engine's registries with content built in code, so that other code can fetch it by
 * name instead of loading files. Sounds, the curtain, effect templates, the coin image and a
 * material go into Resources under string keys, and physics layers get their names. Scenes are
 * registered only as builder callbacks, which run later and create the objects then.
 * RegisterBuiltInContent drives all of this and stores the seed that the level builders read when
 * they run.
 */
#include "content/Content.h"

#include "content/Parts.h"
#include "content/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Animator.h"
#include "engine/render/Audio.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/LevelFlow.h"
#include "game/Sound/SoundData.h"
#include "game/UI/LoadingGame.h"

namespace content {

namespace {

// Holds 1 until RegisterBuiltInContent replaces it. The level callbacks read this variable rather
// than a copy, so registering again with another seed also changes what earlier callbacks build.
uint32_t gSeed = 1;

// Creates a clip of the given length, registers it and returns the same object, so one clip can be
// reached both by key and through SoundData. The name "khoan" gives the key "Sounds/khoan".
engine::AudioClip* Clip(const std::string& name, float seconds) {
    engine::AudioClip* clip = engine::AudioClip::CreateWithLength(name, seconds);
    engine::Resources::Register("Sounds/" + name, clip);
    return clip;
}

void RegisterSoundSet() {
    auto* data = engine::Object::New<Zedad::SoundData>();
    data->SetName("SoundData");
    data->keothun = Clip("keothun", 0.6f);
    data->banthun = Clip("banthun", 0.5f);
    data->engine = Clip("engine", 4.0f);
    data->khoan = Clip("khoan", 1.2f);
    data->takecoin = Clip("takecoin", 0.4f);
    // Never empty: the break effects pick one of these at random.
    data->ListSoundStoneBreak.emplace_back(Clip("stonebreak1", 0.8f));
    data->ListSoundStoneBreak.emplace_back(Clip("stonebreak2", 0.9f));
    data->ListSoundStoneBreak.emplace_back(Clip("stonebreak3", 1.0f));
    engine::Resources::Register("SoundData", data);
}

// The scene-change curtain: a full-screen overlay whose animator covers the screen on "Open" and
// uncovers it on "Close".
void RegisterCurtain() {
    engine::GameObject* root = engine::GameObject::CreateTemplate("LoadingGame");
    engine::RectTransform* rt = root->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta({1080, 1920});
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    // Keeps the curtain above overlay canvases that have a lower sorting order.
    canvas->SetSortingOrder(100);
    root->AddComponent<engine::CanvasGroup>();
    parts::Picture("Cover", root->transform(), {0, 0}, {1080, 1920}, false, engine::Color(0.1f, 0.07f, 0.05f, 1));

    auto* openClip = engine::AnimationClip::Create("LoadingOpen", 0.5f);
    auto* closeClip = engine::AnimationClip::Create("LoadingClose", 0.5f);
    auto* animator = root->AddComponent<engine::Animator>();
    auto* ctrl = engine::AnimatorController::Create("LoadingGame Controller");
    // The states form a cycle: the Open trigger starts the opening clip, which leads on to Shown,
    // and the Close trigger starts the closing clip, which leads back to Hidden. States and
    // triggers are linked by these strings, so renaming a state means changing every place that
    // names it.
    ctrl->AddState("Hidden", 1.0f, true);
    ctrl->AddState("Open", openClip, "Shown");
    ctrl->AddState("Shown", 1.0f, true);
    ctrl->AddState("Close", closeClip, "Hidden");
    ctrl->AddTrigger("Open", "Open");
    ctrl->AddTrigger("Close", "Close");
    animator->SetRuntimeAnimatorController(ctrl);

    // The script receives the very clips used by the animator states, so a length changed above
    // stays the same for both.
    auto* curtain = root->AddComponent<Vedeva::LoadingGame>();
    curtain->animator = animator;
    curtain->openClip = openClip;
    curtain->closeClip = closeClip;
    engine::Resources::Register("LoadingGame", root);
}

// The stone-effect templates the level pools copy: small debris while a stone trembles, and the burst
// when it breaks (which switches itself off when done, so the pool can hand it out again).
void RegisterStoneEffects() {
    engine::GameObject* small = engine::GameObject::CreateTemplate("StoneSmall");
    auto* ps = small->AddComponent<engine::ParticleSystem>();
    ps->main().loop = false;
    ps->main().duration = 0.3f;
    ps->main().startLifetime = engine::MinMaxCurve(0.4f);
    // The debris does not start by itself; whoever takes a copy has to play it. The burst below is
    // the opposite and starts when it becomes active.
    ps->main().playOnAwake = false;
    engine::Resources::Register("StoneSmall", small);

    engine::GameObject* burst = engine::GameObject::CreateTemplate("StoneBreak");
    auto* bps = burst->AddComponent<engine::ParticleSystem>();
    bps->main().loop = false;
    bps->main().duration = 0.4f;
    bps->main().startLifetime = engine::MinMaxCurve(0.5f);
    bps->main().playOnAwake = true;
    // Disabling on stop depends on loop being false above, because a looping burst would not come
    // to an end and its object would stay in use. Emission lasts 0.4 s and a particle 0.5 s, so a
    // burst needs roughly 0.9 s before it can be reused.
    bps->main().stopAction = engine::ParticleSystemStopAction::Disable;
    engine::Resources::Register("StoneBreak", burst);
}

// The little coin image the coin flier copies into its pool.
void RegisterCoinImage() {
    engine::GameObject* go = engine::GameObject::CreateTemplate("CoinFly");
    go->AddComponent<engine::RectTransform>()->SetSizeDelta({48, 48});
    auto* img = go->AddComponent<engine::Image>();
    img->SetColor(engine::Color(1.0f, 0.84f, 0.0f, 1.0f));
    engine::Resources::Register("CoinFly", go);
}

void RegisterGreyscale() {
    engine::Shader* shader = engine::Shader::Find("UI/Greyscale");
    // An existing shader of this name is reused, so registering the content again adds a new
    // material but no second shader.
    if (shader == nullptr) shader = engine::Shader::Create("UI/Greyscale");
    auto* m = engine::Material::Create(shader);
    m->SetName("Greyscale");
    engine::Resources::Register("Greyscale", m);
}

void NameLayers() {
    engine::LayerMask::SetLayerName(kLayerDrill, "Drill");
    engine::LayerMask::SetLayerName(kLayerLevel, "Level");
    engine::LayerMask::SetLayerName(kLayerStone, "Stone");
    engine::LayerMask::SetLayerName(kLayerGround, "Ground");
}

}  // namespace

// Returns the seed last passed to RegisterBuiltInContent, or 1 before the first call.
uint32_t ContentSeed() { return gSeed; }

// The seed is stored first and the layers are named before any scene can be built, so a builder
// finds both ready along with the registered resources.
void RegisterBuiltInContent(uint32_t seed) {
    gSeed = seed;
    NameLayers();
    RegisterSoundSet();
    RegisterCurtain();
    RegisterStoneEffects();
    RegisterCoinImage();
    RegisterGreyscale();
    engine::SceneManager::Register(kStartScene, [](engine::Scene&) { BuildStartScene(); });
    // Levels count from 1 up to and including kLevelCount. Each callback captures its level by
    // value, because the loop variable is gone by the time a scene is loaded.
    for (int level = 1; level <= Vedeva::kLevelCount; ++level)
        engine::SceneManager::Register(Vedeva::LevelSceneName(level), [level](engine::Scene&) { BuildLevelScene(level, gSeed); });
}

}  // namespace content
