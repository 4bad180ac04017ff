#pragma once
// Base of the alignment components, and the row/column arithmetic and the linear move they share.
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"

namespace Utilities::Components {

class MyAlignment : public engine::ScriptBehaviour {
public:
    MyAlignment() = default;
    MyAlignment(const MyAlignment&) = default;

    virtual void Initialize() {}
    virtual void Align() {}
    virtual void AlignByTweener(std::function<void()> onFinish) { (void)onFinish; }

protected:
    // How a layout writes a child's position.
    enum class PositionKind { Anchored, Local };

    static engine::Vector2 ReadPosition(engine::Transform* t, PositionKind kind);
    // Local positions are written with z = 0.
    static void WritePosition(engine::Transform* t, const engine::Vector2& p, PositionKind kind);

    // Linear move of every item from its start to its target over `duration` seconds of scaled time;
    // the first step comes one frame after the start. A duration of 0 or less lands at once.
    engine::Routine MoveRoutine(std::vector<engine::Ref<engine::Transform>> items, std::vector<engine::Vector2> from,
                                std::vector<engine::Vector2> to, float duration, PositionKind kind);
    // Waits `seconds` of scaled time, then calls `onFinish` when given.
    engine::Routine WaitThenCall(float seconds, std::function<void()> onFinish);

    // The children whose objects are active themselves, in sibling order.
    std::vector<engine::Transform*> ActiveChildren() const;
};

// Positions of a line of n items with step (dx, dy): start, end or centred placement.
struct LineLayout {
    enum class Placement { Start, End, Center };
    // Start: (dx i, dy i). End: (-dx (n-1-i), -dy (n-1-i)). Center: Start shifted by minus half the last
    // item's x, and `centerExtraY` added to every y (the horizontal rows' one extra step).
    static std::vector<engine::Vector2> Positions(int n, float dx, float dy, Placement placement, bool centerShiftX,
                                                  float centerExtraX, float centerExtraY);
    // Shrinks `cellDistance` (stored) when the row of n would be wider than `maxContainerWidth`.
    static void LimitWidth(float& cellDistance, float maxContainerWidth, int n);
};

}  // namespace Utilities::Components
