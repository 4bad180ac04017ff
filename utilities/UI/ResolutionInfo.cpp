/*
 * Formats live screen and rectangle readings into text labels. Each statement fetches its label
 * first and builds the string only when the label is there, so a partly wired display still fills
 * the rest. Nothing is kept between calls.
 */
#include "utilities/UI/ResolutionInfo.h"

#include "engine/render/Screen.h"
#include "engine/text/NumberFormat.h"

using engine::Screen;
using engine::StringFormat;

void ResolutionInfo::ShowResolutionInfo() {
    if (auto* t = _textScreenOrientation.Get())
        t->SetText(StringFormat("Screen orientation = {0}", engine::ScreenOrientationName(Screen::orientation())));
    if (auto* t = _textScreenInfo.Get())
        t->SetText(StringFormat("Devoru Screen Size: W = {0}, H = {1}", Screen::width(), Screen::height()));
    if (auto* t = _textSafeAreaInfo.Get())
        t->SetText(StringFormat("Devoru Safe Area: rect = {0}", Screen::safeArea().ToString()));
    // The canvas rectangle gates both labels below: without it they keep whatever text they had.
    if (auto* rt = _rtCanvas.Get()) {
        if (auto* t = _textRectCanvasInfo.Get())
            t->SetText(StringFormat("Rect Canvas Info: w = {0}, h = {1}", rt->rect().width, rt->rect().height));
        if (auto* t = _textRectCanvasScaleInfo.Get()) {
            const engine::Vector3 s = rt->localScale();
            t->SetText(StringFormat("Rect Canvas Scale Info: x = {0}, y = {1}, z = {2}", s.x, s.y, s.z));
        }
    }
    // Needs both the rectangle and its label; the canvas rectangle plays no part here.
    if (auto* rt = _rtSafeArea.Get())
        if (auto* t = _textRectSaveAreaInfo.Get())
            t->SetText(StringFormat("Rect Safe Area Info: w = {0}, h = {1}", rt->rect().width, rt->rect().height));
}
