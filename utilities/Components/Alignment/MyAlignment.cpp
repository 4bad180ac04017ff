/*
 * Supplies the position access, the timed move and the line arithmetic that the layouts build on.
 * A layout gets its children from ActiveChildren and its targets from LineLayout, then either
 * calls WritePosition itself or starts MoveRoutine, which calls it once per frame for the items it
 * moves. LineLayout holds no state, but LimitWidth changes the spacing passed to it.
 */
#include "utilities/Components/Alignment/MyAlignment.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

using engine::Transform;
using engine::Vector2;

namespace Utilities::Components {

Vector2 MyAlignment::ReadPosition(Transform* t, PositionKind kind) {
    if (kind == PositionKind::Anchored) {
        // A transform that is no RectTransform falls through to its local position; WritePosition
        // falls back the same way, so a move reads and writes the same kind of value.
        if (auto* rt = dynamic_cast<engine::RectTransform*>(t)) return rt->anchoredPosition();
    }
    const engine::Vector3 p = t->localPosition();
    return Vector2(p.x, p.y);
}

void MyAlignment::WritePosition(Transform* t, const Vector2& p, PositionKind kind) {
    if (kind == PositionKind::Anchored) {
        if (auto* rt = dynamic_cast<engine::RectTransform*>(t)) {
            rt->SetAnchoredPosition(p);
            return;
        }
    }
    t->SetLocalPosition(engine::Vector3(p.x, p.y, 0.0f));
}

// The lists are taken by value because the coroutine outlives the call that starts it, and the
// caller's lists may change or go away between frames.
engine::Routine MyAlignment::MoveRoutine(std::vector<engine::Ref<Transform>> items, std::vector<Vector2> from,
                                         std::vector<Vector2> to, float duration, PositionKind kind) {
    float elapsed = 0.0f;
    co_await engine::NextFrame();
    while (true) {
        // Capping at duration makes the last step use a factor of exactly 1. With a duration of
        // 0.25 and frames of 0.1 the factors are 0.4, 0.8 and 1.
        elapsed = std::min(elapsed + engine::Time::deltaTime(), duration);
        const float t = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
        for (size_t i = 0; i < items.size() && i < from.size() && i < to.size(); ++i) {
            // The ref is checked in each frame, since an item may disappear while the move runs.
            if (Transform* tr = items[i].Get()) WritePosition(tr, from[i] + (to[i] - from[i]) * t, kind);
        }
        if (t >= 1.0f) break;
        co_await engine::NextFrame();
    }
}

engine::Routine MyAlignment::WaitThenCall(float seconds, std::function<void()> onFinish) {
    co_await engine::WaitForSeconds(seconds);
    if (onFinish) onFinish();
}

std::vector<Transform*> MyAlignment::ActiveChildren() const {
    std::vector<Transform*> out;
    for (Transform* c : transform()->children())
        if (c->gameObject()->activeSelf()) out.push_back(c);
    return out;
}

std::vector<Vector2> LineLayout::Positions(int n, float dx, float dy, Placement placement, bool centerShiftX,
                                           float centerExtraX, float centerExtraY) {
    std::vector<Vector2> out;
    out.reserve(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        if (placement == Placement::End) {
            // Counting back from the end puts the last item at 0: three items with dx 10 get x
            // -20, -10, 0.
            const float k = static_cast<float>(n - 1 - i);
            out.emplace_back(-dx * k, -dy * k);
        } else {
            out.emplace_back(dx * static_cast<float>(i), dy * static_cast<float>(i));
        }
    }
    // Three items with dx 10 start at 0, 10, 20 and shift by 10 to -10, 0, 10. The other axis is
    // not centred and keeps its step per item. The n check guards out.back(), which needs a
    // non-empty list.
    if (placement == Placement::Center && n > 0) {
        const Vector2 last = out.back();
        for (Vector2& p : out) {
            if (centerShiftX) {
                p.x -= last.x / 2.0f;
                p.y += centerExtraY;
            } else {
                p.y -= last.y / 2.0f;
                p.x += centerExtraX;
            }
        }
    }
    return out;
}

void LineLayout::LimitWidth(float& cellDistance, float maxContainerWidth, int n) {
    // The width counts n cells, not n - 1 gaps, and its absolute value lets a negative spacing
    // shrink without changing sign. With n at 0 the width is 0, so the division below is not
    // reached.
    const float width = std::fabs(cellDistance * static_cast<float>(n));
    if (maxContainerWidth > 0.0f && width > maxContainerWidth) cellDistance *= maxContainerWidth / width;
}

}  // namespace Utilities::Components
