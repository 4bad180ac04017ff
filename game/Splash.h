#pragma once
// The start scene's component: a fake progress bar filling at `loadingSpeed` per second, and after 2 s
// the saved level opened behind the curtain.
#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

class Splash : public engine::ScriptBehaviour {
public:
    Splash();
    Splash(const Splash& other) = default;

    engine::Ref<engine::Image> fillImage;     // editor
    engine::Ref<engine::RectTransform> icon;  // editor
    float loadingSpeed = 0.5f;
    float currentProgress = 0.0f;
    float barWidth = 0.0f;  // editor

    void Start() override;
    void Update() override;
    void LoadSceneGame();
};
