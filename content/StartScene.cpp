/*
 * Assembles the start scene in one pass: camera, long-lived service objects, SDK object, then the
 * splash canvas with its progress bar. The splash pieces are built first and their pointers are
 * handed to the Splash component at the end, which gives it the fill image, the icon's rectangle
 * and the bar width to work with.
 */
#include "content/Parts.h"
#include "content/Scenes.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/InitSDK.h"
#include "game/Sound/ManagerAudio.h"
#include "game/Sound/SoundData.h"
#include "game/Splash.h"
#include "zedad/Core/CoreGame.h"

namespace content {

void BuildStartScene() {
    auto* camObject = engine::GameObject::Create("Main Camera");
    camObject->SetTag("MainCamera");
    camObject->AddComponent<engine::Camera>();
    camObject->transform()->SetPosition({0, 1, -10});

    // The framework's pump and the game's audio manager live from here on for the whole run.
    auto* core = engine::GameObject::Create("CoreGame");
    core->AddComponent<Zedad::CoreGame>();
    auto* audio = engine::GameObject::Create("ManagerAudio");
    auto* manager = audio->AddComponent<Zedad::ManagerAudio>();
    // The sound set is assigned after AddComponent returns, so whatever the manager does while it
    // is being added runs before this field is set.
    manager->soundData = engine::Resources::Load<Zedad::SoundData>("SoundData");

    engine::GameObject::Create("InitSDK")->AddComponent<Vedeva::InitSDK>();

    // The splash: a bar that fills from the left with an icon riding on its tip.
    engine::RectTransform* canvasRt = engine::CreateUIObject("CanvasSplash");
    // The canvas and the background below use the same 1080 by 1920 size; change them together, or
    // the background no longer matches the canvas.
    canvasRt->SetSizeDelta({1080, 1920});
    canvasRt->gameObject()->AddComponent<engine::Canvas>();
    canvasRt->gameObject()->AddComponent<engine::CanvasScaler>();
    parts::Picture("Background", canvasRt, {0, 0}, {1080, 1920}, false, engine::Color(0.2f, 0.14f, 0.1f, 1));
    engine::RectTransform* bar = parts::Rect("Bar", canvasRt, {-300, -600}, {600, 40});
    engine::Image* fill = parts::Picture("Fill", bar, {0, 0}, {600, 40}, true, engine::Color(1.0f, 0.7f, 0.2f, 1));
    // Picture makes filled images full, so the bar is emptied here before the splash is first
    // shown.
    fill->SetFillAmount(0.0f);
    engine::Image* icon = parts::Picture("Icon", bar, {0, 0}, {64, 64}, false, engine::Color::White());

    auto* splash = canvasRt->gameObject()->AddComponent<Splash>();
    splash->fillImage = fill;
    splash->icon = icon->rectTransform();
    // This must equal the width given to the bar and its fill above. With a different number here,
    // the icon's travel and the visible tip of the fill would no longer agree.
    splash->barWidth = 600;
}

}  // namespace content
