#pragma once
// Short messages shown one after another in one label that fades in, stays and fades out.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace Zedad {

struct Toast {
    std::string mess;
    float time = 0.0f;  // seconds fully shown
    Toast() = default;
    Toast(std::string m, float t) : mess(std::move(m)), time(t) {}
};

class ManagerToast : public engine::ScriptBehaviour {
public:
    engine::Ref<engine::CanvasGroup> canvas;
    engine::Ref<engine::HorizontalLayoutGroup> layoutGroup;
    engine::Ref<engine::LayoutElement> layoutElement;
    engine::Ref<engine::Text> txtContent;
    // The queue; its first entry is the one on screen.
    std::vector<Toast> listToast;
    float maxWidth = 800.0f;

    // The first instance created.
    static ManagerToast* Instance() { return sInstance.Get(); }
    // AddToast on the instance; nothing without one.
    static void Show(const std::string& mess, float time);
    // Queues a message unless it equals the last one queued; starts the display when the queue was empty.
    void AddToast(const std::string& mess, float time);
    engine::Routine ShowToast();

    void Awake() override;
    // Switching the manager off stops the display with the queue unchanged; switched on again, it
    // shows the queue from its first entry.
    void OnEnable() override;

private:
    static inline engine::Ref<ManagerToast> sInstance;
    void SetAlpha(float a);
    void StartDisplay();
    engine::Coroutine mDisplay;
};

}  // namespace Zedad
