/*
 * Converts the screen's safe area into anchors for a root rectangle, which then stretches with its
 * parent. Start does this once; CheckSafeArea is a separate call that logs the figures and sets
 * offsets on the same root. Both read fixedTop and fixedBottom, and an edge marked fixed ignores
 * the inset.
 */
#include "utilities/Components/ScreenSafeArea.h"

#include "engine/base/Log.h"
#include "engine/text/NumberFormat.h"

using engine::Rect;
using engine::Screen;
using engine::StringFormat;
using engine::Vector2;

namespace Utilities::Components {

void ScreenSafeArea::Record() {
    mCurrentOrientation = Screen::orientation();
    mCurrentSafeArea = Screen::safeArea();
}

void ScreenSafeArea::Start() {
    Record();
    engine::Canvas* c = canvas.Get();
    engine::RectTransform* r = root.Get();
    if (c == nullptr || r == nullptr) return;
    // The canvas covers the screen, which is at least one pixel each way.
    const Rect px = c->pixelRect();
    const Rect s = mCurrentSafeArea;
    // Anchors are fractions of the canvas. With a height of 2400 and a safe area from y 100 to
    // 2300, min.y is about 0.042 and max.y about 0.958.
    const Vector2 min = fixedBottom ? Vector2(0.0f, 0.0f) : Vector2(s.x / px.width, s.y / px.height);
    const Vector2 max =
        fixedTop ? Vector2(1.0f, 1.0f) : Vector2((s.x + s.width) / px.width, (s.y + s.height) / px.height);
    r->SetAnchors(min, max);
    Record();
}

void ScreenSafeArea::CheckSafeArea() {
    const engine::Resolution res = Screen::currentResolution();
    const float w = static_cast<float>(res.width);
    const float h = static_cast<float>(res.height);
    const Rect s = Screen::safeArea();
    // Half the inset on the far side: 2400 - 2200 - 100 leaves 100, so topY is 50 and the top edge
    // moves down by 50.
    const float topX = (w - s.width - s.x) * 0.5f;
    const float topY = (h - s.height - s.y) * 0.5f;
    engine::Debug::Log(StringFormat("Screen size: (width:{0}, height:{1})", res.width, res.height) +
                       StringFormat("\nSafe area: {0}", s.ToString()) +
                       StringFormat("\nOffset Top: (width:{0}, height:{1})", topX, topY) +
                       StringFormat("\nOffset Bottom: (width:{0}, height:{1})", s.x * -0.5f, s.y * -0.5f));
    engine::RectTransform* r = root.Get();
    if (r == nullptr) return;
    r->SetOffsetMax(fixedTop ? Vector2(0.0f, 0.0f) : Vector2(0.0f, -topY));
    r->SetOffsetMin(fixedBottom ? Vector2(0.0f, 0.0f) : Vector2(0.0f, s.y * 0.5f));
}

}  // namespace Utilities::Components
