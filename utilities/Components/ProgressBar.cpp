/*
 * Turns a value and a maximum into a bar fill and its text, for two separate components that
 * follow the same route. A changed value or maximum is stored, its ratio goes through
 * SetFillAmount to ShownFill, which scales it and applies the minimum, and FillBar then writes the
 * result as an image fill or as a width. The text is refreshed last, from the stored numbers and
 * not from the fill. Width mode keeps the last measured background size and the value image's rect
 * between calls. Validate looks up missing references among active children before it applies the
 * fill again.
 */
#include "utilities/Components/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/text/NumberFormat.h"
#include "utilities/Common/ComponentExtension.h"
#include "utilities/Common/TimeHelper.h"

using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vector2;
using Utilities::Common::ComponentExtension;

namespace Utilities::Components {

namespace {

// The time left as the library's duration text (HH:mm:ss, mm:ss, ss; empty for none).
std::string FormatTimeLeft(float seconds) { return Utilities::Common::TimeHelper::FormatHHMMss(seconds, false); }

std::string ValueOfMax(float v, float m) { return engine::StringFormat("{0}/{1}", v, m); }

// The clamped fill a value shows: a value above 0 never shows less than the minimum.
float ShownFill(float f, float minFill, float maxFill) {
    // With maxFill 0.9 and minFill 0.1, a ratio of 0.5 gives 0.45, while 0.05 gives 0.045 and is
    // raised to 0.1. Zero stays zero, so an empty bar shows no sliver.
    float v = maxFill * f;
    if (v > 0.0f && v < minFill) v = minFill;
    return v;
}

// Images and labels on active objects of the hierarchy, the object first.
template <class T>
std::vector<T*> ActiveInHierarchy(engine::GameObject* go) {
    return go == nullptr ? std::vector<T*>{} : go->GetComponentsInChildren<T>(false);
}

// `rect` is the caller's cached reference, filled on first use from the value image. A width of
// 200 and a fill of 0.5 make the image 100 wide; with neither rect nor image nothing happens.
void SizeToFill(engine::Ref<RectTransform>& rect, const engine::Ref<Image>& valueImage, float width, float v) {
    if (!rect && valueImage) rect = valueImage->rectTransform();
    if (RectTransform* rt = rect.Get()) rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width * v);
}

}  // namespace

// ---- ProgressBar ----

void ProgressBar::SetFillAmount(float f) {
    const float v = ShownFill(f, minFillRatio, maxFillRatio);
    // FillAmount() returns this adjusted fill, not the ratio passed in: 0.02 with a minimum of 0.1
    // and a maximum of 1 reads back as 0.1.
    mFill = v;
    FillBar(v);
}

// Measures the background afresh and ignores the custom width, so the result can differ from the
// size FillBar last used.
Vector2 ProgressBar::BarSize() const {
    const Image* bg = imgBackground.Get();
    if (bg == nullptr) return Vector2();
    const engine::Rect r = bg->rectTransform()->rect();
    return Vector2(r.width - mWidthOffset, r.height);
}

void ProgressBar::FillBar(float pValue) {
    if (!fillByBarWidth) {
        if (Image* img = imgProgressValue.Get()) img->SetFillAmount(pValue);
        return;
    }
    // Without a background the previously measured size stays in use.
    if (Image* bg = imgBackground.Get()) {
        const engine::Rect r = bg->rectTransform()->rect();
        // The custom width replaces the measured width only, and the offset comes off either one:
        // 300 with an offset of 20 leaves 280 for a full bar.
        const float full = isUseCuston ? sizeWidthCuston : r.width;
        mBackgroundSize = Vector2(full - mWidthOffset, r.height);
    }
    SizeToFill(mRectProgressValue, imgProgressValue, mBackgroundSize.x, pValue);
}

void ProgressBar::SetValue(float x) {
    if (x == mValue) return;
    mValue = x;
    // Until a positive maximum is set the fill stays as it was; SetMax applies the stored value
    // later. SetValue(30) followed by SetMax(100) ends at a ratio of 0.3.
    if (mMax > 0.0f) SetFillAmount(x / mMax);
    SetProgressDisplay();
}

void ProgressBar::SetMax(float m) {
    if (m == mMax) return;
    mMax = m;
    SetFillAmount(m > 0.0f ? mValue / m : 0.0f);
    SetProgressDisplay();
}

void ProgressBar::SetRank(int r) {
    if (r != mRank) {
        mRank = r;
        SetRankDisplay();
    }
    // Runs even for an unchanged rank, so SetRank(-1) on a new bar still hides the label.
    if (Text* t = txtRank.Get()) t->SetEnabled(mRank >= 0);
}

void ProgressBar::Active(bool pValue) {
    ComponentExtension::SetActive(imgBackground.Get(), pValue);
    ComponentExtension::SetActive(imgProgressValue.Get(), pValue);
    ComponentExtension::SetActive(txtProgessValue.Get(), pValue);
    if (Text* t = txtRank.Get()) t->gameObject()->SetActive(pValue);
}

void ProgressBar::SetProgressDisplay() {
    Text* t = txtProgessValue.Get();
    if (t == nullptr) return;
    t->SetEnabled(mMax >= 0.0f);
    if (isPercent) {
        if (mMax > 0.0f) {
            // Halves round to the even neighbour: 1 of 8 is 12.5 and shows 12%, 3 of 8 is 37.5 and
            // shows 38%.
            const double pct = engine::RoundHalfEven(static_cast<double>(mValue) / mMax * 100.0);
            // Outside the 64-bit range (or not a number) the cast would be undefined: show the figure as is.
            const std::string figure = std::fabs(pct) < 9.0e18 ? std::to_string(static_cast<long long>(pct))
                                                               : engine::Format(pct, "F0");
            t->SetText(figure + "%");
        }
    } else if (isTimeCountdown) {
        if (mMax > 0.0f) t->SetText(FormatTimeLeft(mMax - mValue));
    } else if (mMax >= 0.0f) {
        // A maximum of 0 is still written here, whereas the percentage and countdown modes keep
        // their earlier text.
        t->SetText(ValueOfMax(mValue, mMax));
    }
}

void ProgressBar::SetRankDisplay() {
    if (Text* t = txtRank.Get()) t->SetText(std::to_string(mRank));
}

void ProgressBar::Validate() {
    if (!imgBackground || !imgProgressValue) {
        const std::vector<Image*> imgs = ActiveInHierarchy<Image>(gameObject());
        // Both references are reassigned together, even if only one was missing; with fewer than
        // two images they stay as they are.
        if (imgs.size() >= 2) {
            imgBackground = imgs[0];
            imgProgressValue = imgs[1];
        }
    }
    // Must follow the image lookup, because the label is searched for under the value image that
    // may just have been found.
    if (!txtProgessValue && imgProgressValue) {
        const std::vector<Text*> texts = ActiveInHierarchy<Text>(imgProgressValue->gameObject());
        if (!texts.empty()) txtProgessValue = texts[0];
    }
    // A maximum of 0 shows an empty bar instead of dividing by zero.
    SetFillAmount(mMax != 0.0f ? mValue / mMax : 0.0f);
}

// ---- ProgressTextBar ----

float ProgressTextBar::FillAmount() const { return mMax != 0.0f ? mValue / mMax : 0.0f; }

// The adjusted fill is not stored; FillAmount() recomputes the plain ratio from value and maximum.
void ProgressTextBar::SetFillAmount(float f) { FillBar(ShownFill(f, minFillRatio, maxFillRatio)); }

// Rejects a second label that is the same object as the first or the rank text, since aligning it
// would be pointless or would drag the rank text away.
bool ProgressTextBar::SecondLabelUsable() const {
    const Text* second = txtProgessValueLayer2.Get();
    return second != nullptr && second != txtProgessValueLayer1.Get() && second != txtRank.Get();
}

void ProgressTextBar::AlignSecondLabel() {
    if (!SecondLabelUsable()) return;
    if (Text* first = txtProgessValueLayer1.Get())
        txtProgessValueLayer2->transform()->SetPosition(first->transform()->position());
}

void ProgressTextBar::FillBar(float pValue) {
    if (!fillByBarWidth) {
        if (Image* img = imgProgressValue.Get()) img->SetFillAmount(pValue);
        return;
    }
    // The width fill measures the background; without one the last size stands.
    if (Image* bg = imgBackground.Get()) {
        const engine::Rect r = bg->rectTransform()->rect();
        mBackgroundSize = Vector2(r.width - mWidthOffset, r.height);
    }
    if (!mRectProgressValue && imgProgressValue) mRectProgressValue = imgProgressValue->rectTransform();
    AlignSecondLabel();
    SizeToFill(mRectProgressValue, imgProgressValue, mBackgroundSize.x, pValue);
}

void ProgressTextBar::SetValue(float x) {
    if (x == mValue) return;
    mValue = x;
    // A maximum of 0 or less leaves the fill alone, and SetMax catches up from the stored value.
    if (mMax > 0.0f) SetFillAmount(x / mMax);
    SetProgressDisplay();
}

void ProgressTextBar::SetMax(float m) {
    if (m == mMax) return;
    mMax = m;
    SetFillAmount(m > 0.0f ? mValue / m : 0.0f);
    SetProgressDisplay();
}

void ProgressTextBar::SetRank(int r) {
    if (r != mRank) {
        mRank = r;
        SetRankDisplay();
    }
    if (Text* t = txtRank.Get()) t->SetEnabled(mRank >= 0);
}

void ProgressTextBar::Active(bool pValue) {
    ComponentExtension::SetActive(imgBackground.Get(), pValue);
    ComponentExtension::SetActive(imgProgressValue.Get(), pValue);
    ComponentExtension::SetActive(txtProgessValueLayer1.Get(), pValue);
    ComponentExtension::SetActive(txtProgessValueLayer2.Get(), pValue);
    if (Text* t = txtRank.Get()) t->gameObject()->SetActive(pValue);
}

void ProgressTextBar::SetProgressDisplay() {
    Text* labels[] = {txtProgessValueLayer1.Get(), txtProgessValueLayer2.Get()};
    for (Text* t : labels) {
        if (t == nullptr) continue;
        if (isTimeCountdown) {
            // Countdown text is written for any maximum and leaves the label's enabled state
            // alone: 90 with a value of 30 formats 60 seconds.
            t->SetText(FormatTimeLeft(mMax - mValue));
        } else {
            t->SetEnabled(mMax >= 0.0f);
            // At a maximum of 0 the label is enabled but keeps its previous text.
            if (mMax > 0.0f) t->SetText(ValueOfMax(mValue, mMax));
        }
    }
}

void ProgressTextBar::SetRankDisplay() {
    if (Text* t = txtRank.Get()) t->SetText(std::to_string(mRank));
}

// Once disabled, the component gets no further updates and nothing in this class enables it again,
// so code that turns on width filling or assigns a second label later has to re-enable it.
void ProgressTextBar::Update() {
    if (fillByBarWidth && SecondLabelUsable())
        AlignSecondLabel();
    else
        SetEnabled(false);
}

void ProgressTextBar::Validate() {
    if (!imgBackground || !imgProgressValue) {
        const std::vector<Image*> imgs = ActiveInHierarchy<Image>(gameObject());
        if (imgs.size() >= 2) {
            imgBackground = imgs[0];
            imgProgressValue = imgs[1];
        }
    }
    if (!txtProgessValueLayer1 && imgProgressValue) {
        const std::vector<Text*> texts = ActiveInHierarchy<Text>(imgProgressValue->gameObject());
        if (!texts.empty()) txtProgessValueLayer1 = texts[0];
    }
    // FillBar aligns the labels only in width mode; this call covers the image-fill mode too.
    AlignSecondLabel();
    SetFillAmount(FillAmount());
}

}  // namespace Utilities::Components
