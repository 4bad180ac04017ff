#pragma once
// A scrollbar: a value in [0, 1] shown by a handle of relative size `size` inside its track; dragging
// the handle sets the value.
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Scrollbar : public Selectable, public IBeginDragHandler, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    using ScrollEvent = UIEvent<float>;

    Scrollbar() = default;
    Scrollbar(const Scrollbar&) = default;

    RectTransform* handleRect() const { return mHandleRect.Get(); }
    void SetHandleRect(RectTransform* r) { mHandleRect = r; UpdateVisuals(); }
    Direction direction() const { return mDirection; }
    void SetDirection(Direction d) { mDirection = d; UpdateVisuals(); }
    // Clamped to [0, 1] and snapped to the steps; a NaN is refused with an error.
    float value() const;
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // Handle size relative to the track, clamped to [0, 1].
    float size() const { return mSize; }
    void SetSize(float s);
    // 0 or 1 means continuous.
    int numberOfSteps() const { return mNumberOfSteps; }
    void SetNumberOfSteps(int n) { mNumberOfSteps = n < 0 ? 0 : n; }
    ScrollEvent& onValueChanged() { return mOnValueChanged; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

protected:
    void InternalEnable() override;

private:
    void Set(float v, bool sendCallback);
    void UpdateVisuals();
    int axis() const { return (mDirection == Direction::LeftToRight || mDirection == Direction::RightToLeft) ? 0 : 1; }
    bool reverse() const { return mDirection == Direction::RightToLeft || mDirection == Direction::TopToBottom; }
    void UpdateDrag(const PointerEventData& eventData);

    Ref<RectTransform> mHandleRect;
    Direction mDirection = Direction::LeftToRight;
    float mValue = 0.0f;
    float mSize = 0.2f;
    int mNumberOfSteps = 0;
    Vector2 mOffset;
    ScrollEvent mOnValueChanged;
};

}  // namespace engine
