#pragma once
// Places an arrow and a message box beside a target on one of nine sides, optionally re-applying the
// placement over the next frames for targets whose layout settles late.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Utilities::Components {

enum class PointerAlignment { TopLeft = 0, Top = 1, TopRight = 2, Left = 3, Center = 4, Right = 5, BotLeft = 6, Bot = 7, BotRight = 8 };

class MessageWithPointer : public engine::ScriptBehaviour {
public:
    MessageWithPointer() = default;
    MessageWithPointer(const MessageWithPointer&) = default;

    engine::Ref<engine::RectTransform> mRectMessage;
    engine::Ref<engine::Text> mTxtMessage;
    engine::Ref<engine::RectTransform> mRectPointer;
    int id = 0;

    engine::RectTransform* RectMessage() const { return mRectMessage.Get(); }
    engine::RectTransform* RectPointer() const { return mRectPointer.Get(); }

    void PointToTarget(engine::RectTransform* pTarget, PointerAlignment pAlignment, float pOffset, bool pPostValidate);
    // Then points the arrow as PointToTarget does (without a target it is shown where it was); the
    // re-placement over the next frames covers the box as well as the arrow.
    void MessageToTarget(engine::RectTransform* pTarget, const std::string& pMessage, PointerAlignment pAlignment,
                         const engine::Vector2& pSize, float pOffset, bool pPostValidate);

    // Puts `placed` beside `target` by the alignment; `rotate` turns it to point at the target.
    static void Place(engine::RectTransform* placed, const engine::RectTransform* target, PointerAlignment alignment,
                      float offset, bool rotate);

private:
    // Runs on the scheduler host, so it holds the component only through a handle.
    static engine::Routine RepeatPlacement(engine::Ref<MessageWithPointer> self, engine::Ref<engine::RectTransform> target,
                                           PointerAlignment alignment, float offset, bool message);
};

}  // namespace Utilities::Components
