#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "utilities/UI/JustButton.h"

using Utilities::Components::JustButton;

namespace {

class JustButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        grey = engine::Material::Create();
        grey->SetName("Greyscale");
        engine::Resources::Register("Greyscale", grey);
        rect = engine::CreateUIObject("Button");
        rect->SetSizeDelta({100.0f, 40.0f});
        image = rect->gameObject()->AddComponent<engine::Image>();
        button = rect->gameObject()->AddComponent<JustButton>();
        button->SetTargetGraphic(image);
        related = engine::CreateUIObject("Label");
        button->mRelatedObjects.emplace_back(related);
        clicks = 0;
        button->onClick().AddListener([this]() { ++clicks; });
    }
    void TearDown() override { engine::Engine::Reset(); }

    void Press() {
        button->OnPointerEnter(ev);
        button->OnPointerDown(ev);
    }
    void Release() {
        button->OnPointerUp(ev);
        button->OnPointerClick(ev);
    }

    engine::Material* grey = nullptr;
    engine::RectTransform* rect = nullptr;
    engine::RectTransform* related = nullptr;
    engine::Image* image = nullptr;
    JustButton* button = nullptr;
    engine::PointerEventData ev;
    int clicks = 0;
};

TEST_F(JustButtonTest, PressScalesToNinetyFivePercentAndReleaseRestoresInitialScale) {
    button->mInitialScale = engine::Vector3(2.0f, 2.0f, 1.0f);
    rect->SetLocalScale(engine::Vector3(3.0f, 3.0f, 3.0f));
    related->SetLocalScale(engine::Vector3(0.5f, 0.5f, 0.5f));
    Press();
    EXPECT_EQ(rect->localScale(), engine::Vector3(1.9f, 1.9f, 0.95f));
    EXPECT_EQ(related->localScale(), engine::Vector3(1.9f, 1.9f, 0.95f));
    Release();
    EXPECT_EQ(rect->localScale(), engine::Vector3(2.0f, 2.0f, 1.0f));
    EXPECT_EQ(related->localScale(), engine::Vector3(2.0f, 2.0f, 1.0f));
    EXPECT_EQ(clicks, 1);

    // Without the effect nothing is scaled.
    button->mEnabledFX = false;
    rect->SetLocalScale(engine::Vector3::One());
    Press();
    EXPECT_EQ(rect->localScale(), engine::Vector3::One());
}

TEST_F(JustButtonTest, InactiveButtonIgnoresClicks) {
    // With an inactive-state action it stays enabled, shrinks and calls the action, but never clicks.
    int actions = 0;
    button->SetInactiveStateAction([&]() { ++actions; });
    button->SetEnable(false);
    EXPECT_TRUE(button->enabled());
    EXPECT_FALSE(button->Enabled());
    Press();
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(rect->localScale(), engine::Vector3::One() * 0.95f);
    EXPECT_FALSE(button->isPointerDown());
    Release();
    engine::BaseEventData submit;
    button->OnSubmit(submit);
    EXPECT_EQ(clicks, 0);

    // An action that makes the button active lets this very press through.
    button->SetInactiveStateAction([this]() { button->SetEnable(true); });
    Press();
    EXPECT_TRUE(button->isPointerDown());
    Release();
    EXPECT_EQ(clicks, 1);

    // Without an action an inactive button is switched off altogether.
    button->SetInactiveStateAction(nullptr);
    button->SetEnable(false);
    EXPECT_FALSE(button->enabled());
}

TEST_F(JustButtonTest, GreyStateAndSpriteSwap) {
    button->SetEnable(false);
    EXPECT_EQ(image->material(), grey);
    button->SetEnable(true);
    EXPECT_EQ(image->material(), nullptr);

    // Becoming active clears the material, also one that was never grey.
    auto* custom = engine::Material::Create();
    image->SetMaterial(custom);
    button->SetEnable(true);
    EXPECT_EQ(image->material(), nullptr);

    // Grey switched off: an inactive button keeps its material.
    image->SetMaterial(custom);
    button->EnableGrey(false);
    button->SetEnable(false);
    EXPECT_EQ(image->material(), custom);

    // Sprite swapping replaces the grey look and leaves the scale alone.
    auto* on = engine::Object::New<engine::Sprite>();
    auto* off = engine::Object::New<engine::Sprite>();
    button->mImgSwapEnabled = true;
    button->mImgActive = on;
    button->mImgInactive = off;
    button->SetEnable(true);
    EXPECT_EQ(image->sprite(), on);
    // (An inactive-state action keeps the component enabled, so its disable callback does not reset.)
    button->SetInactiveStateAction([]() {});
    rect->SetLocalScale(engine::Vector3(0.5f, 0.5f, 0.5f));
    button->SetEnable(false);
    EXPECT_EQ(image->sprite(), off);
    EXPECT_EQ(rect->localScale(), engine::Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(image->material(), custom);
}

TEST_F(JustButtonTest, GreyMaterialIsLoadedOnceAndAMissingOneIsLogged) {
    EXPECT_EQ(JustButton::GetGreyMat(), grey);
    engine::Resources::Register("Greyscale", engine::Material::Create());
    EXPECT_EQ(JustButton::GetGreyMat(), grey);

    engine::Engine::Reset();
    engine::Resources::Clear();
    engine::LogCapture logs;
    EXPECT_EQ(JustButton::GetGreyMat(), nullptr);
    EXPECT_TRUE(logs.Contains(engine::LogType::Error, "Greyscale"));
}

TEST_F(JustButtonTest, HoldActionRepeatsEveryFrameAfterTheHoldTime) {
    int holds = 0;
    button->holdButton = [&]() { ++holds; };
    engine::Engine::Step(0.125f);  // start
    Press();
    for (int i = 0; i < 3; ++i) engine::Engine::Step(0.125f);
    EXPECT_EQ(holds, 0);
    engine::Engine::Step(0.125f);  // 0.5 s held
    EXPECT_EQ(holds, 1);
    engine::Engine::Step(0.125f);
    engine::Engine::Step(0.125f);
    EXPECT_EQ(holds, 3);
    Release();
    engine::Engine::Step(0.125f);
    EXPECT_EQ(holds, 3);

    // A press that outlasts the button's active state ends on release all the same.
    button->SetInactiveStateAction([]() {});
    Press();
    button->SetEnable(false);
    Release();
    for (int i = 0; i < 8; ++i) engine::Engine::Step(0.125f);
    EXPECT_EQ(holds, 3);
}

TEST_F(JustButtonTest, PivotChangesKeepTheRectangleInPlace) {
    rect->SetLocalPosition(engine::Vector3(10.0f, 20.0f, 0.0f));
    const auto before = rect->GetWorldCorners();
    engine::Engine::Step(0.125f);  // Start applies the bottom pivot
    EXPECT_EQ(rect->pivot(), engine::Vector2(0.5f, 0.0f));
    const auto after = rect->GetWorldCorners();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(before[i], after[i]) << i;
    EXPECT_EQ(related->pivot(), engine::Vector2(0.5f, 0.0f));

    // A change at run time takes effect at the next press.
    button->mPivotForFX = JustButton::PivotForScale::TopRight;
    EXPECT_EQ(rect->pivot(), engine::Vector2(0.5f, 0.0f));
    Press();
    EXPECT_EQ(rect->pivot(), engine::Vector2(1.0f, 1.0f));
    Release();
    const auto moved = rect->GetWorldCorners();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(before[i], moved[i]) << i;

    // An unknown choice leaves the pivot alone.
    button->mPivotForFX = static_cast<JustButton::PivotForScale>(42);
    button->RefreshPivot();
    EXPECT_EQ(rect->pivot(), engine::Vector2(1.0f, 1.0f));
    JustButton::SetPivot(nullptr, {0.0f, 0.0f});
}

}  // namespace
