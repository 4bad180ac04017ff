#pragma once
// Keeps a grid layout's cell size within percentages of the object's own size.
#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/ui/Layout.h"

namespace Utilities::Components {

class UIGridScaler : public engine::ScriptBehaviour {
public:
    enum class ScaleType { None = 0, Percent = 1, Pixel = 2 };

    UIGridScaler() = default;
    UIGridScaler(const UIGridScaler&) = default;

    bool autoScaleWidth = false;
    float cellMinWidth = 0.0f;
    float cellMaxWidth = 0.0f;
    bool autoScaleHeight = false;
    float cellMinHeight = 0.0f;
    float cellMaxHeight = 0.0f;

    void OnEnable() override { Validate(); }
    void Validate();

private:
    engine::Ref<engine::GridLayoutGroup> mGridLayoutGroup;
};

}  // namespace Utilities::Components
