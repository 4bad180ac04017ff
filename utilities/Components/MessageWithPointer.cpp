/*
 * Positions UI rectangles next to a target by working out the target's centre in the placed
 * rectangle's own anchored space and stepping outward from it. MessageToTarget handles the box and
 * then calls PointToTarget for the arrow, and both rely on Place for the geometry. A follow-up
 * routine can repeat the placement over five frames, holding handles so that it ends if the
 * component or the target goes away.
 */
#include "utilities/Components/MessageWithPointer.h"

#include "engine/core/GameObject.h"
#include "utilities/Common/CoroutineUtil.h"

using engine::RectTransform;
using engine::Vector2;

namespace Utilities::Components {

void MessageWithPointer::Place(RectTransform* placed, const RectTransform* target, PointerAlignment alignment,
                               float o, bool rotate) {
    if (placed == nullptr || target == nullptr) return;
    // Onto the target's centre first.
    placed->SetPosition(target->position());
    const Vector2 size = target->rect().size();
    const Vector2 pv = target->pivot();
    // Must be read after SetPosition above: the world move is what converts the target's location
    // into this rectangle's anchored space.
    Vector2 p = placed->anchoredPosition();
    // Moves from the target's pivot to its centre. For a 100 by 40 target with pivot (0, 0) this
    // adds (50, 20); with a centred pivot it adds nothing.
    p = Vector2(p.x - pv.x * size.x + size.x / 2.0f, p.y - pv.y * size.y + size.y / 2.0f);
    const Vector2 T = size * 0.5f;
    const Vector2 E = placed->rect().size() * 0.5f;
    // Half of the target plus half of the placed rectangle plus the gap, so the edges sit exactly
    // the gap apart. A 100 wide target, a 20 wide arrow and a gap of 5 give 65 from centre to
    // centre.
    const float left = p.x - T.x - E.x - o, right = p.x + T.x + E.x + o;
    const float top = p.y + T.y + E.y + o, bot = p.y - T.y - E.y - o;
    Vector2 at = p;
    float angle = 0.0f;
    bool turn = true;
    // The angles suit an arrow that points down when unrotated: 0 above the target, 90 on its left
    // to point right, 180 below it to point up. Center has no direction to point in, so the arrow
    // keeps its rotation.
    switch (alignment) {
        case PointerAlignment::TopLeft: at = {left, top}; angle = 45.0f; break;
        case PointerAlignment::Top: at = {p.x, top}; angle = 0.0f; break;
        case PointerAlignment::TopRight: at = {right, top}; angle = -45.0f; break;
        case PointerAlignment::Left: at = {left, p.y}; angle = 90.0f; break;
        case PointerAlignment::Center: turn = false; break;
        case PointerAlignment::Right: at = {right, p.y}; angle = -90.0f; break;
        case PointerAlignment::BotLeft: at = {left, bot}; angle = -235.0f; break;
        case PointerAlignment::Bot: at = {p.x, bot}; angle = 180.0f; break;
        case PointerAlignment::BotRight: at = {right, bot}; angle = 235.0f; break;
    }
    placed->SetAnchoredPosition(at);
    if (rotate && turn) placed->SetLocalEulerAngles(engine::Vector3(0.0f, 0.0f, angle));
}

void MessageWithPointer::PointToTarget(RectTransform* pTarget, PointerAlignment pAlignment, float pOffset,
                                       bool pPostValidate) {
    RectTransform* arrow = mRectPointer.Get();
    if (arrow != nullptr) {
        arrow->gameObject()->SetActive(true);
        Place(arrow, pTarget, pAlignment, pOffset, true);
    }
    SetEnabled(true);
    // The arrow has already been placed for this frame; the routine covers just the later ones.
    if (pPostValidate)
        Utilities::Common::CoroutineUtil::StartCoroutine(RepeatPlacement(this, pTarget, pAlignment, pOffset, false));
}

void MessageWithPointer::MessageToTarget(RectTransform* pTarget, const std::string& pMessage,
                                         PointerAlignment pAlignment, const Vector2& pSize, float pOffset,
                                         bool pPostValidate) {
    RectTransform* box = mRectMessage.Get();
    if (box != nullptr) {
        box->gameObject()->SetActive(true);
        if (engine::Text* t = mTxtMessage.Get()) t->SetText(pMessage);
        box->SetSizeDelta(pSize);
        // Without a target the box goes to its own anchor point instead of staying where the last
        // message left it.
        if (pTarget == nullptr)
            box->SetAnchoredPosition(Vector2(0.0f, 0.0f));
        else
            Place(box, pTarget, pAlignment, pOffset, false);
    }
    // Passes false so that one routine, started below, repeats both placements instead of two
    // running side by side.
    PointToTarget(pTarget, pAlignment, pOffset, false);
    if (pPostValidate)
        Utilities::Common::CoroutineUtil::StartCoroutine(RepeatPlacement(this, pTarget, pAlignment, pOffset, true));
}

engine::Routine MessageWithPointer::RepeatPlacement(engine::Ref<MessageWithPointer> self,
                                                    engine::Ref<RectTransform> target, PointerAlignment alignment,
                                                    float offset, bool message) {
    for (int i = 0; i < 5; ++i) {
        // Waits first, because the caller has already placed everything in the current frame.
        co_await engine::NextFrame();
        MessageWithPointer* m = self.Get();
        // Checked again after each wait, since either object may be destroyed between frames. A
        // null target ends the routine at its first check.
        if (m == nullptr || !target) co_return;
        if (message) Place(m->mRectMessage.Get(), target.Get(), alignment, offset, false);
        Place(m->mRectPointer.Get(), target.Get(), alignment, offset, true);
    }
}

}  // namespace Utilities::Components
