// The HUD: displays written from the bus and the drill, the fuel countdown, the hit-point bar and the
// progress marker.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/render/Animator.h"
#include "engine/storage/SaveGame.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Base/Vfx.h"
#include "game/Player/StatDigger.h"
#include "game/UI/UIGameplay.h"
#include "tests/game/HudTestUtil.h"
#include "zedad/Core/ManagerEvent.h"

using Zedad::EventCMD;
using Zedad::ManagerEvent;

namespace {

// Builds a complete HUD in code and checks what UIGameplay writes to it. Make creates the object
// tree, wires it into the component's fields and returns the HUD with the two parent objects that
// tests inspect. From there a test either calls the HUD directly or raises commands on
// ManagerEvent, then reads texts, fills, colours and scales. Displays that change over time, such
// as the fuel countdown and the hit-point pulse, need engine steps between the raise and the
// check.
struct HudRig {
    UIGameplay* hud = nullptr;
    engine::GameObject* powerGroup = nullptr;
    engine::GameObject* hpBar = nullptr;

    static HudRig Make() {
        HudRig r;
        engine::BuildScope scope;
        auto* root = engine::GameObject::Create("HUD");
        r.hud = root->AddComponent<UIGameplay>();
        UIGameplay* h = r.hud;
        // Each text starts with a placeholder the HUD would not write itself, so a check can tell
        // a written display from an untouched one.
        auto text = [&](const char* name, const char* placeholder) {
            auto* t = engine::GameObject::Create(name, root->transform())->AddComponent<engine::Text>();
            t->SetText(placeholder);
            return t;
        };
        auto image = [&](const char* name, engine::Transform* parent) {
            return engine::GameObject::Create(name, parent)->AddComponent<engine::Image>();
        };
        h->txtSpeed = text("Speed", "?");
        h->imgFillSpeed = image("SpeedFill", root->transform());
        r.powerGroup = engine::GameObject::Create("Power", root->transform());
        h->txtPower = text("PowerText", "?");
        // Only the fill hangs under the power group; the power text is a child of the root, so
        // hiding the group leaves the text object active.
        h->imgFillPower = image("PowerFill", r.powerGroup->transform());
        h->imgFillFuel = image("FuelFill", root->transform());
        // Grey is none of the gauge's colours, so a colour check cannot pass on the initial value.
        h->imgFillFuel->SetColor(engine::Color(0.5f, 0.5f, 0.5f, 1));
        h->txtFuel = text("Fuel", "fuel?");
        h->txtDistance = text("Distance", "?");
        h->txtCoin = text("Coin", "999");
        auto* coinAnim = engine::GameObject::Create("CoinIcon", root->transform())->AddComponent<engine::Animator>();
        auto* controller = engine::AnimatorController::Create("CoinIcon");
        controller->AddState("Idle", 1.0f, true);
        // This state does not loop and leads back to Idle after 0.5 s, so a coin event has to be
        // checked before that.
        controller->AddState("Coin", 0.5f, false, "Idle");
        coinAnim->SetRuntimeAnimatorController(controller);
        h->animatorCoin = coinAnim;
        auto* flash = engine::GameObject::Create("Flash", root->transform());
        h->flickScreen = flash->AddComponent<Vedeva::Vfx>();
        // The flash starts inactive; the flick command has to switch it on.
        flash->SetActive(false);
        r.hpBar = engine::GameObject::Create("HpBar", root->transform());
        h->imgFillHp = image("HpFill", r.hpBar->transform());
        h->objPosCurrent = engine::GameObject::Create("Marker", root->transform())->AddComponent<engine::RectTransform>();
        h->txtPerPosCurrent = text("Percent", "?");
        // Height of the marker at full progress: a share of 0.25 puts it at 0.25 * 300 = 75.
        h->maxPosYCurrent = 300;
        return r;
    }
};

class HudGameplay : public hudtest::HudTest {};

TEST_F(HudGameplay, StartZeroesSpeedPowerAndDistanceAndShowsTheOwnedCoins) {
    // Saved before the HUD exists, because the coin display is filled from the store when the HUD
    // starts.
    engine::SaveGame::SaveInt("CurrencyCurrent", 42);
    HudRig r = HudRig::Make();
    // The instance is already published when the build scope has closed, before any step.
    EXPECT_EQ(UIGameplay::Instance.Get(), r.hud);
    Steps(1);
    EXPECT_EQ(r.hud->txtSpeed->text(), "0.00");
    EXPECT_FLOAT_EQ(r.hud->imgFillSpeed->fillAmount(), 0.0f);
    EXPECT_EQ(r.hud->txtPower->text(), "0%");
    EXPECT_FLOAT_EQ(r.hud->imgFillPower->fillAmount(), 0.0f);
    EXPECT_EQ(r.hud->txtDistance->text(), "0.00m");
    // Not the scene's placeholder, also when no coin event comes in this level.
    EXPECT_EQ(r.hud->txtCoin->text(), "42");
    EXPECT_EQ(r.hud->txtFuel->text(), "fuel?");  // the gauge shows the content's value until launch
}

TEST_F(HudGameplay, BusEventsWriteTheDisplays) {
    HudRig r = HudRig::Make();
    Steps(1);
    // The float nearest to 12.345 lies slightly above it, so two decimals give 12.35.
    r.hud->UpdateTextSpeed(12.345f, 30);
    EXPECT_EQ(r.hud->txtSpeed->text(), "12.35");
    EXPECT_NEAR(r.hud->imgFillSpeed->fillAmount(), 12.345f / 30, 1e-6);
    r.hud->UpdateTextSpeed(1, 0);  // no division by zero
    EXPECT_FLOAT_EQ(r.hud->imgFillSpeed->fillAmount(), 0.0f);

    // The payload travels as std::any, whose cast needs the exact type: power and distance are
    // raised as float, coins as int. The text rounds 45.6 to 46% while the fill keeps 0.456.
    ManagerEvent::RaiseEvent(EventCMD::EVENT_UPDATE_TEXT_POWER, 0.456f);
    EXPECT_EQ(r.hud->txtPower->text(), "46%");
    EXPECT_FLOAT_EQ(r.hud->imgFillPower->fillAmount(), 0.456f);
    ManagerEvent::RaiseEvent(EventCMD::EVENT_UPDATE_TEXT_DISTANCE, 73.456f);
    EXPECT_EQ(r.hud->txtDistance->text(), "73.46m");
    ManagerEvent::RaiseEvent(EventCMD::EVENT_UPDATE_TEXT_COIN, 17);
    EXPECT_EQ(r.hud->txtCoin->text(), "17");
    EXPECT_TRUE(r.hud->animatorCoin->GetCurrentAnimatorStateInfo(0).IsName("Coin"));

    ManagerEvent::RaiseEvent(EventCMD::EVENT_FLICK_SCREEN, 1.0f);
    EXPECT_TRUE(r.hud->flickScreen->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(r.hud->flickScreen->Time, 1.0f);
    StepSeconds(0.5f);
    // The clock stands at 0.5 s and goes on to 0.86 s, past the new 0.8 s, so the flash ends. A
    // restarted clock would read only 0.36 s, and the old length of 1 s would not be reached
    // either.
    ManagerEvent::RaiseEvent(EventCMD::EVENT_FLICK_SCREEN, 0.8f);  // new length, same clock
    StepSeconds(0.36f);
    EXPECT_FALSE(r.hud->flickScreen->gameObject()->activeSelf());
}

TEST_F(HudGameplay, ProgressMarkerIgnoresValuesAboveOne) {
    HudRig r = HudRig::Make();
    Steps(1);
    ManagerEvent::RaiseEvent(EventCMD::EVENT_UPDATE_UI_POS_CURRENT, 0.25f);
    EXPECT_EQ(r.hud->objPosCurrent->localPosition(), engine::Vector3(0, 75, 0));
    EXPECT_EQ(r.hud->txtPerPosCurrent->text(), "25%");
    ManagerEvent::RaiseEvent(EventCMD::EVENT_UPDATE_UI_POS_CURRENT, 1.0f);
    EXPECT_EQ(r.hud->objPosCurrent->localPosition(), engine::Vector3(0, 300, 0));
    EXPECT_EQ(r.hud->txtPerPosCurrent->text(), "100%");
    // Taken at face value this would give 360 and 120%. The whole event is ignored, so marker and
    // text keep their last values.
    ManagerEvent::RaiseEvent(EventCMD::EVENT_UPDATE_UI_POS_CURRENT, 1.2f);
    EXPECT_EQ(r.hud->objPosCurrent->localPosition(), engine::Vector3(0, 300, 0));
    EXPECT_EQ(r.hud->txtPerPosCurrent->text(), "100%");
}

TEST_F(HudGameplay, FuelGaugeBands) {
    HudRig r = HudRig::Make();
    const engine::Color green(0, 1, 0, 1), yellow(1, 0.92156863f, 0.015686275f, 1), red(1, 0, 0, 1);
    struct Case {
        float fuel;
        engine::Color colour;
        const char* text;
    } cases[] = {{1.0f, green, "100%"}, {0.7f, green, "70%"},  {0.69f, yellow, "69%"}, {0.31f, yellow, "31%"},
                 {0.3f, green, "30%"},  {0.25f, green, "25%"}, {0.2f, red, "20%"},     {0.0f, red, "0%"}};
    // The gauge is written directly, with no countdown running, so each value stands alone. The
    // streamed fuel value names the failing case.
    for (const Case& c : cases) {
        r.hud->UpdateTextFuel(c.fuel);
        EXPECT_EQ(r.hud->imgFillFuel->color(), c.colour) << c.fuel;
        EXPECT_EQ(r.hud->txtFuel->text(), c.text) << c.fuel;
        EXPECT_FLOAT_EQ(r.hud->imgFillFuel->fillAmount(), c.fuel);
    }
}

TEST_F(HudGameplay, LaunchHidesPowerAndRunsTheFuelDownOverThirtySeconds) {
    HudRig r = HudRig::Make();
    Steps(1);
    ManagerEvent::RaiseEvent(EventCMD::EVENT_END_DRAG);
    EXPECT_FALSE(r.powerGroup->activeSelf());
    EXPECT_EQ(r.hud->txtFuel->text(), "100%");  // first step in the frame of the event (dt of the last frame)
    // Half of the thirty seconds leaves half the fuel. The tolerance covers the step already taken
    // in the frame of the event and the rounding of 750 small steps.
    StepSeconds(15.0f);
    EXPECT_NEAR(r.hud->imgFillFuel->fillAmount(), 0.5f, 0.01f);
    EXPECT_EQ(r.hud->imgFillFuel->color(), engine::Color(1, 0.92156863f, 0.015686275f, 1));
    // The total is now 30.1 s. The share would be slightly below zero there, so the exact 0 shows
    // that the countdown stops at empty.
    StepSeconds(15.1f);
    EXPECT_FLOAT_EQ(r.hud->imgFillFuel->fillAmount(), 0.0f);
    EXPECT_EQ(r.hud->txtFuel->text(), "0%");
    EXPECT_EQ(r.hud->imgFillFuel->color(), engine::Color(1, 0, 0, 1));
}

TEST_F(HudGameplay, HitPointBarTweensToItsShareAndPulsesBackToRestAfterQuickHits) {
    HudRig r = HudRig::Make();
    Steps(1);
    // A resting height other than 1 shows that the pulse returns to the bar's own scale and not to
    // a fixed one.
    r.hpBar->transform()->SetLocalScale({1, 2, 1});
    // The expected share is 0.15 + 0.17 * hp: 4 gives 0.83, 2 gives 0.49 and 0 still shows 0.15.
    // For -1 the formula would give -0.02, below what a bar can show.
    struct Case {
        int hp;
        float fill;
    } cases[] = {{4, 0.83f}, {2, 0.49f}, {0, 0.15f}, {-1, 0.0f}};  // below 0 the bar is empty
    for (const Case& c : cases) {
        ManagerEvent::RaiseEvent(EventCMD::EVENT_UPDATE_UI_HP, c.hp);
        // Five steps are 0.1 s, inside the scale-up half, so the second hit finds the bar already
        // stretched. If that height were taken as the resting one, the bar would end above 2.
        Steps(5);
        ManagerEvent::RaiseEvent(EventCMD::EVENT_UPDATE_UI_HP, c.hp);  // a second hit mid-pulse
        StepSeconds(0.6f);
        EXPECT_NEAR(r.hud->imgFillHp->fillAmount(), c.fill, 1e-5) << c.hp;
        EXPECT_FLOAT_EQ(r.hpBar->transform()->localScale().y, 2.0f) << c.hp;
    }
    ManagerEvent::RaiseEvent(EventCMD::EVENT_UPDATE_UI_HP, 5);
    Steps(13);  // the scale-up half ends at 0.25 s
    // The peak is 1.2 times the resting height: 2 * 1.2 = 2.4.
    EXPECT_NEAR(r.hpBar->transform()->localScale().y, 2.4f, 1e-4);
}

TEST_F(HudGameplay, ListenersLeaveWhenTheHudIsDisabledAndComeBackWithIt) {
    HudRig r = HudRig::Make();
    Steps(1);
    r.hud->gameObject()->SetActive(false);
    ManagerEvent::RaiseEvent(EventCMD::EVENT_UPDATE_TEXT_DISTANCE, 5.0f);
    // The text still shows what Start wrote, so the event raised while the HUD was inactive did
    // not reach it.
    EXPECT_EQ(r.hud->txtDistance->text(), "0.00m");
    r.hud->gameObject()->SetActive(true);
    ManagerEvent::RaiseEvent(EventCMD::EVENT_UPDATE_TEXT_DISTANCE, 5.0f);
    EXPECT_EQ(r.hud->txtDistance->text(), "5.00m");
    int listeners = 0;
    // Counts what is registered after one disable and enable. A listener left behind by the
    // disable would push the number above two.
    for (const auto& e : ManagerEvent::listEvent()) listeners += e.cmd == EventCMD::EVENT_END_DRAG ? 1 : 0;
    EXPECT_EQ(listeners, 2);
}

}  // namespace
