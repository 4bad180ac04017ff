#pragma once
// Lays the active children of a scene object out in a row of local positions (left, right or
// centred), before the first frame and on demand, at once or by moving them there.
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "utilities/Components/Alignment/MyAlignment.h"

namespace Utilities::Components {

class HorizontalAlignment : public MyAlignment {
public:
    enum class Alignment { Left = 0, Right = 1, Center = 2 };

    HorizontalAlignment() = default;
    HorizontalAlignment(const HorizontalAlignment&) = default;

    float maxContainerWidth = 0.0f;
    Alignment alignmentType = Alignment::Left;
    float cellDistance = 0.0f;
    float yOffset = 0.0f;

    void Start() override { Align(); }
    void Init();
    void Align() override;
    void AlignByTweener(std::function<void()> onFinish) override;

    const std::vector<engine::Ref<engine::Transform>>& children() const { return mChildren; }

private:
    std::vector<engine::Vector2> Targets();
    engine::Routine IEAlignByTweener(std::function<void()> onFinish);

    std::vector<engine::Ref<engine::Transform>> mChildren;
    engine::Coroutine mCoroutine;
};

}  // namespace Utilities::Components
