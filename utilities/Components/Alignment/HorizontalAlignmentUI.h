#pragma once
// Lays the active children of a UI node out in a row (left, right or centred), at once or by moving
// them there, keeping per-position child lists between layouts.
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "utilities/Components/Alignment/MyAlignment.h"

namespace Utilities::Components {

class HorizontalAlignmentUI : public MyAlignment {
public:
    enum class Alignment { Left = 0, Right = 1, Center = 2 };

    HorizontalAlignmentUI() = default;
    HorizontalAlignmentUI(const HorizontalAlignmentUI&) = default;

    float maxContainerWidth = 0.0f;
    Alignment alignmentType = Alignment::Left;
    float cellDistance = 0.0f;
    float tweenTime = 0.25f;
    bool autoWhenStart = false;
    float yOffset = 0.0f;

    void Start() override;
    // Refreshes the per-position child lists.
    void Init();
    void Align() override;
    void AlignByTweener(std::function<void()> onFinish) override;

    const std::vector<engine::Ref<engine::RectTransform>>& children() const { return mChildren; }

private:
    std::vector<engine::Vector2> Targets();
    engine::Routine IEAlignByTweener(std::function<void()> onFinish);

    std::vector<engine::Ref<engine::RectTransform>> mChildren;
    std::vector<bool> mIndexesChanged;
    std::vector<int> mChildrenId;
    engine::Coroutine mCoroutine;
};

}  // namespace Utilities::Components
