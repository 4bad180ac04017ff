#pragma once
// Bars that show a value against a maximum: the fill of the value image (or its width against the
// background's) and a text of value/max, a percentage or the time left, with an optional rank text.
// `ProgressTextBar` keeps a second copy of its value text on top of the first.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Utilities::Components {

class ProgressBar : public engine::ScriptBehaviour {
public:
    enum class FillDirection { Left = 0, Right = 1 };

    ProgressBar() = default;
    ProgressBar(const ProgressBar&) = default;

    engine::Ref<engine::Image> imgBackground;
    engine::Ref<engine::Image> imgProgressValue;
    engine::Ref<engine::Text> txtProgessValue;
    engine::Ref<engine::Text> txtRank;
    bool isUseCuston = false;
    float sizeWidthCuston = 0.0f;
    bool fillByBarWidth = false;
    FillDirection fillByBarWidthDirection = FillDirection::Left;
    // Smallest fill shown for a value above 0, and the fill of a full bar.
    float minFillRatio = 0.0f;
    float maxFillRatio = 1.0f;
    bool isTimeCountdown = false;
    // Wins over isTimeCountdown.
    bool isPercent = false;
    float mWidthOffset = 0.0f;

    virtual float FillAmount() const { return mFill; }
    virtual void SetFillAmount(float f);
    virtual float Value() const { return mValue; }
    virtual void SetValue(float x);
    virtual float Max() const { return mMax; }
    virtual void SetMax(float m);
    virtual int Rank() const { return mRank; }
    virtual void SetRank(int r);
    virtual void Active(bool pValue);
    virtual void SetProgressDisplay();
    virtual void SetRankDisplay();

    void FillBar(float pValue);
    engine::Vector2 BarSize() const;
    void Validate();

private:
    float mValue = -1.0f;
    float mMax = -1.0f;
    int mRank = -1;
    engine::Vector2 mBackgroundSize;
    engine::Ref<engine::RectTransform> mRectProgressValue;
    float mFill = 0.0f;
};

class ProgressTextBar : public engine::ScriptBehaviour {
public:
    ProgressTextBar() = default;
    ProgressTextBar(const ProgressTextBar&) = default;

    engine::Ref<engine::Image> imgBackground;
    engine::Ref<engine::Image> imgProgressValue;
    engine::Ref<engine::Text> txtProgessValueLayer1;
    engine::Ref<engine::Text> txtProgessValueLayer2;
    engine::Ref<engine::Text> txtRank;
    bool fillByBarWidth = false;
    float minFillRatio = 0.0f;
    float maxFillRatio = 1.0f;
    bool isTimeCountdown = false;
    float mWidthOffset = 0.0f;

    // Value over max (0 while max is 0).
    virtual float FillAmount() const;
    virtual void SetFillAmount(float f);
    virtual float Value() const { return mValue; }
    virtual void SetValue(float x);
    virtual float Max() const { return mMax; }
    virtual void SetMax(float m);
    virtual int Rank() const { return mRank; }
    virtual void SetRank(int r);
    virtual void Active(bool pValue);
    virtual void SetProgressDisplay();
    virtual void SetRankDisplay();

    // Keeps the second label on the first while filling by width; otherwise switches itself off.
    void Update() override;
    void FillBar(float pValue);
    void Validate();

private:
    bool SecondLabelUsable() const;
    void AlignSecondLabel();

    float mValue = -1.0f;
    float mMax = -1.0f;
    int mRank = -1;
    engine::Vector2 mBackgroundSize;
    engine::Ref<engine::RectTransform> mRectProgressValue;
};

}  // namespace Utilities::Components
