#pragma once
// A UI button that shrinks while pressed (about a chosen corner or edge, with a list of related
// objects), has an active state of its own in which it turns grey (or swaps sprites) and ignores clicks,
// and can repeat a hold action while kept pressed.
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Material;
}

namespace Utilities::Components {

class JustButton : public engine::Button {
public:
    enum class PivotForScale { Bot = 0, Top = 1, TopLeft = 2, BotLeft = 3, TopRight = 4, BotRight = 5, Center = 6 };

    JustButton() = default;
    JustButton(const JustButton&) = default;

    // Editor fields.
    PivotForScale mPivotForFX = PivotForScale::Bot;
    bool mEnabledFX = true;
    engine::Ref<engine::Image> mImg;
    std::vector<engine::Ref<engine::RectTransform>> mRelatedObjects;
    engine::Vector3 mInitialScale = engine::Vector3::One();
    bool mGreyMatEnabled = true;
    bool mImgSwapEnabled = false;
    engine::Ref<engine::Sprite> mImgActive;
    engine::Ref<engine::Sprite> mImgInactive;
    PivotForScale mPrePivot = PivotForScale::Bot;
    std::function<void()> mInactionStateAction;
    bool mActive = true;
    std::function<void()> holdButton;
    float timeHold = 0.5f;
    float countTimeHold = 0.5f;

    // The button's image, taken from the target graphic on first use (none when that is no image).
    engine::Image* img();
    engine::Object* imgMaterial();
    void SetImgMaterial(engine::Object* material);
    // The target graphic's rectangle.
    engine::RectTransform* rectTransform() const;
    std::vector<engine::Ref<engine::RectTransform>>& relatedObjects() { return mRelatedObjects; }

    // Sets the button's own active state: an inactive button turns grey (or shows its inactive sprite)
    // and ignores clicks; without an inactive-state action it is disabled altogether.
    virtual void SetEnable(bool pValue);
    virtual void SetInactiveStateAction(std::function<void()> pAction);
    // Enabled and active.
    bool Enabled() const { return enabled() && mActive; }
    // Takes effect at the next SetEnable(false).
    void EnableGrey(bool pValue) { mGreyMatEnabled = pValue; }
    // The greyscale material shared by every button, loaded once from the resource "Greyscale".
    static engine::Material* GetGreyMat();

    void RefreshPivot();
    void RefreshPivot(engine::RectTransform* pRect);
    // Moves the pivot without moving the rectangle on screen.
    static void SetPivot(engine::RectTransform* rectTransform, const engine::Vector2& pivot);
    // Calls the hold action when set.
    void WhilePressed();

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnSelect(engine::BaseEventData& eventData) override;
    void OnSubmit(engine::BaseEventData& eventData) override;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;

private:
    void ApplyScale(const engine::Vector3& scale);
    void RunOwnPointerDown(engine::PointerEventData& eventData);

    static engine::Ref<engine::Material>& GreyMatSlot();
};

}  // namespace Utilities::Components
