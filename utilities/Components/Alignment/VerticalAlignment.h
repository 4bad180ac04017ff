#pragma once
// Lays the active children out in a column (top, bottom or centred), before the first frame and on
// demand: `VerticalAlignment` writes local positions, `VerticalAlignmentUI` anchored positions.
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "utilities/Components/Alignment/MyAlignment.h"

namespace Utilities::Components {

class VerticalAlignment : public MyAlignment {
public:
    enum class Alignment { Top = 0, Bottom = 1, Center = 2 };

    VerticalAlignment() = default;
    VerticalAlignment(const VerticalAlignment&) = default;

    Alignment alignmentType = Alignment::Top;
    float rowDistance = 0.0f;
    float xOffset = 0.0f;

    void Start() override { Align(); }
    void Init();
    void Align() override;
    void AlignByTweener(std::function<void()> onFinish) override;

    const std::vector<engine::Ref<engine::Transform>>& children() const { return mChildren; }

protected:
    virtual PositionKind Kind() const { return PositionKind::Local; }

private:
    std::vector<engine::Vector2> Targets() const;
    engine::Routine IEAlignByTweener(std::function<void()> onFinish);

    std::vector<engine::Ref<engine::Transform>> mChildren;
    engine::Coroutine mCoroutine;
};

// The same column for UI rectangles (children that are no rectangles are left alone).
class VerticalAlignmentUI : public VerticalAlignment {
public:
    VerticalAlignmentUI() = default;
    VerticalAlignmentUI(const VerticalAlignmentUI&) = default;

protected:
    PositionKind Kind() const override { return PositionKind::Anchored; }
};

}  // namespace Utilities::Components
