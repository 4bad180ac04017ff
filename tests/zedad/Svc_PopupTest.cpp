/*
 * Exercises popups, a button with press effects and asset loading, using small object trees built
 * in code instead of a scene. The fixtures fill in the public fields that a scene would supply;
 * the tests then call the service and advance frames with Steps wherever a load or a scale effect
 * needs time to finish. Failures are read from the returned result and from a LogCapture, which
 * has to exist before the call whose messages it checks.
 */
#include <string>
#include <tuple>
#include <vector>

#include "ZedadTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/services/ContentLoader.h"
#include "engine/ui/Texture2D.h"
#include "zedad/Core/CoreGame.h"
#include "zedad/Core/EasyButton.h"
#include "zedad/Core/ManagerAsset.h"
#include "zedad/Core/ManagerPopup.h"

using namespace Zedad;

namespace {
// The class name doubles as the content key: SetUp registers the template under the same text, and
// ShowPopup is given nothing but the type.
class ShopPopup : public Popup {};
// Has no template registered, so asking for it takes the load-failure path.
class RatePopup : public Popup {};

class PopupTest : public ZedadTest {
protected:
    ManagerPopup* manager = nullptr;
    engine::Transform* shadow = nullptr;

    void SetUp() override {
        ZedadTest::SetUp();
        engine::BuildScope scope;
        auto* go = engine::GameObject::Create("Popups");
        // The shadow is the manager's first child, so it starts at sibling index 0 and shares its
        // parent with the popups. The index checks in the tests depend on there being no other
        // child here.
        shadow = engine::GameObject::Create("Shadow", go->transform())->transform();
        shadow->gameObject()->SetActive(false);
        manager = go->AddComponent<ManagerPopup>();
        manager->nShadow = shadow;
        auto* stored = engine::GameObject::CreateTemplate("ShopPopup");
        stored->AddComponent<ShopPopup>();
        engine::ContentLoader::Register("ShopPopup", stored);
    }
    // Turns the asynchronous request into a plain call by stepping one frame at a time until the
    // result is done, for at most five frames. The check is not fatal, so Result is read even
    // after a timeout.
    ShopPopup* Show() {
        auto r = manager->ShowPopup<ShopPopup>();
        for (int i = 0; i < 5 && !r->IsDone(); ++i) Steps(1);
        EXPECT_TRUE(r->IsDone());
        return r->Result();
    }
};

// Drives the button's handlers as the event system would.
engine::PointerEventData Left() {
    // A default event counts as the primary button: the click tests below react to it and ignore
    // one set to Right.
    return engine::PointerEventData();
}
}  // namespace

TEST_F(PopupTest, ShowLoadsByClassNameThenReusesHiddenInstances) {
    ShopPopup* a = Show();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform()->parent(), manager->transform());
    EXPECT_TRUE(ManagerPopup::IsShowing());
    EXPECT_TRUE(shadow->gameObject()->activeSelf());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);  // on top, the shadow right under it
    EXPECT_EQ(shadow->GetSiblingIndex(), 0);

    ShopPopup* b = Show();  // the first is still shown: a second instance
    EXPECT_NE(a, b);
    EXPECT_EQ(manager->listPopup.size(), 2u);

    b->Hide();  // another popup stays shown: the shadow stays on, behind every popup
    EXPECT_TRUE(shadow->gameObject()->activeSelf());
    EXPECT_EQ(shadow->GetSiblingIndex(), 0);
    EXPECT_EQ(Show(), b);  // reused
    EXPECT_EQ(manager->listPopup.size(), 2u);

    // The shadow and IsShowing depend on whether a popup is still shown, not on which one was
    // hidden, so both turn off only after the second Hide.
    a->Hide();
    b->Hide();
    EXPECT_FALSE(shadow->gameObject()->activeSelf());
    EXPECT_FALSE(ManagerPopup::IsShowing());
}

// The event payload is the popup's type_index inside a std::any. any_cast throws if the payload
// holds another type, so the listener checks its kind as well as its value.
TEST_F(PopupTest, ShowRaisesTheTypeAndInitWiresCloseButtonsThroughTheVirtualHide) {
    std::vector<std::type_index> shown;
    // Registered before Show, because the event is raised while the popup is being shown.
    ManagerEvent::RegEvent(EventCMD::EVENT_POPUP_SHOW, EventCallback([&](std::any t) {
                               shown.push_back(std::any_cast<std::type_index>(t));
                           }));
    ShopPopup* popup = Show();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], std::type_index(typeid(ShopPopup)));

    // The button is added after the popup is already on screen, so its wiring has to come from the
    // explicit Init call. The click then hides the popup through that wiring, and the shadow goes
    // with it.
    auto* button = engine::GameObject::Create("Close", popup->transform())->AddComponent<EasyButton>();
    popup->btnClose.emplace_back(button);
    popup->Init();
    popup->Init();  // once only
    auto e = Left();
    button->OnPointerClick(e);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_FALSE(shadow->gameObject()->activeSelf());
}

// Covers two failures with different timing: an unknown template is found out during the load, so
// frames are needed, while a missing manager ends the result before ShowPopup returns.
TEST_F(PopupTest, MissingTemplateOrManagerEndsTheResultWithAnError) {
    engine::LogCapture log;
    auto r = manager->ShowPopup<RatePopup>();
    Steps(3);
    ASSERT_TRUE(r->IsDone());
    EXPECT_TRUE(r->IsFaulted());
    // Reading a faulted result throws the stored failure, so a caller checks IsFaulted first or is
    // ready to catch.
    EXPECT_THROW(r->Result(), std::runtime_error);
    EXPECT_TRUE(manager->listPopup.empty());
    EXPECT_FALSE(shadow->gameObject()->activeSelf());

    // DestroyImmediate removes the manager at once, without waiting for the end of a frame, so the
    // next call already finds none.
    engine::Object::DestroyImmediate(manager->gameObject());
    // This temporary is attached to no object and does not count as the manager, hence the error.
    // It is gone at the end of the statement, while the returned result stays usable.
    auto none = ManagerPopup().ShowPopup<ShopPopup>();
    EXPECT_TRUE(none->IsFaulted());
    EXPECT_FALSE(ManagerPopup::IsShowing());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "no popup manager"));
}

namespace {
class EasyButtonTest : public ZedadTest {
protected:
    EasyButton* button = nullptr;
    engine::Image* image = nullptr;
    engine::Transform* down = nullptr;
    engine::Sprite *normal = nullptr, *pressed = nullptr, *off = nullptr;

    void SetUp() override {
        ZedadTest::SetUp();
        auto* tex = engine::Texture2D::Create(4, 4, engine::TextureFormat::RGBA32, false);
        // Three separate sprites, so that comparing pointers tells which state the image shows.
        normal = engine::Sprite::Create(tex, engine::Rect(0, 0, 4, 4), {0.5f, 0.5f});
        pressed = engine::Sprite::Create(tex, engine::Rect(0, 0, 2, 2), {0.5f, 0.5f});
        off = engine::Sprite::Create(tex, engine::Rect(0, 0, 1, 1), {0.5f, 0.5f});
        engine::BuildScope scope;
        auto* go = engine::GameObject::Create("Button");
        image = go->AddComponent<engine::Image>();
        image->SetSprite(normal);
        down = engine::GameObject::Create("Down", go->transform())->transform();
        // The resting height has to be in place before the button starts, because the button
        // remembers it as posY. With DownPixel at 4, a press moves the child from 10 to 6.
        down->SetLocalPosition({0, 10, 0});
        button = go->AddComponent<EasyButton>();
        button->img = image;
        button->normalSprite = normal;
        button->pressedSprite = pressed;
        button->disableSprite = off;
        button->Down = down->gameObject();
        button->DownPixel = 4;
        button->enableScaleFX = true;
        button->enableSpriteFX = true;
    }
};
}  // namespace

TEST_F(EasyButtonTest, PressShrinksSinksAndSwapsDraggingOffRestoresWithoutClick) {
    int clicks = 0;
    button->OnClick([&] { ++clicks; });
    EXPECT_FLOAT_EQ(button->posY, 10.0f);
    auto e = Left();
    button->OnPointerDown(e);
    EXPECT_EQ(image->sprite(), pressed);
    EXPECT_FLOAT_EQ(down->localPosition().y, 6.0f);
    Steps(1);
    EXPECT_NEAR(button->transform()->localScale().x, 0.98f, 1e-5f);  // 0.02 a frame
    // At 0.02 a frame the scale goes 0.98, 0.96 and then past 0.95, where it is held. Four frames
    // in all are therefore enough, and scaleFlow is back at 0 because no scaling is running.
    Steps(3);
    EXPECT_FLOAT_EQ(button->transform()->localScale().x, 0.95f);
    EXPECT_FLOAT_EQ(button->transform()->localScale().z, 0.95f);
    EXPECT_EQ(button->scaleFlow, 0);

    // Held past the shrink, a drag off changes nothing; the release (sent to the pressed button
    // wherever it happens) restores it.
    button->OnPointerExit(e);
    EXPECT_EQ(image->sprite(), pressed);
    EXPECT_FLOAT_EQ(down->localPosition().y, 6.0f);
    button->OnPointerUp(e);
    EXPECT_EQ(image->sprite(), normal);
    EXPECT_FLOAT_EQ(down->localPosition().y, 10.0f);
    Steps(4);
    EXPECT_FLOAT_EQ(button->transform()->localScale().x, 1.0f);

    button->OnPointerDown(e);
    // One frame leaves the scale at 0.98 with the shrink still running. In this state leaving the
    // button ends the press, unlike the exit above, which came after the shrink had finished.
    Steps(1);
    button->OnPointerExit(e);  // dragged off while shrinking: the press ends, no click
    EXPECT_EQ(image->sprite(), normal);
    EXPECT_FLOAT_EQ(down->localPosition().y, 10.0f);
    Steps(4);
    EXPECT_FLOAT_EQ(button->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(button->transform()->localScale().z, 1.0f);
    EXPECT_EQ(clicks, 0);
}

// Both callbacks can be stored at once. A click runs the plain action if there is one and falls
// back to the callback with a value only when act is empty.
TEST_F(EasyButtonTest, DisabledIgnoresPressAndClickAndClickPrefersTheAction) {
    int plain = 0, withValue = 0;
    button->OnClick([&] { ++plain; });
    // The value is given at registration and handed back on the click; adding 5 each time makes a
    // second, unwanted call show up as 10.
    button->OnClick([&](std::any v) { withValue += std::any_cast<int>(v); }, std::any(5));
    auto e = Left();
    button->OnPointerClick(e);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(withValue, 0);
    button->act = nullptr;
    button->OnPointerClick(e);
    EXPECT_EQ(withValue, 5);

    button->SetDisable(true);
    EXPECT_EQ(image->sprite(), off);
    button->OnPointerDown(e);
    button->OnPointerClick(e);
    EXPECT_EQ(image->sprite(), off);
    EXPECT_EQ(withValue, 5);
    button->SetDisable(false);
    EXPECT_EQ(image->sprite(), normal);

    // The same event object is changed here, so clicks that must count have to come before this
    // line.
    e.SetButton(engine::InputButton::Right);  // only the primary button counts
    button->OnPointerClick(e);
    EXPECT_EQ(withValue, 5);
    EXPECT_EQ(button->Text(), "");
    button->SetText("x");  // no label: nothing happens
}

TEST_F(EasyButtonTest, SwitchingOffWhilePressedRestoresScale) {
    auto e = Left();
    button->OnPointerDown(e);
    // After two frames the scale is 0.96, still short of 0.95, so the switch-off interrupts a
    // running shrink. The checks follow without another frame: the restore happens inside
    // SetActive.
    Steps(2);
    button->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(button->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(down->localPosition().y, 10.0f);

    // Also when held past the shrink: an inactive button gets no release, so it would come back
    // looking pressed.
    button->gameObject()->SetActive(true);
    button->OnPointerDown(e);
    Steps(4);
    // Makes sure the shrink is really over; otherwise this would only repeat the interrupted case
    // above.
    ASSERT_EQ(button->scaleFlow, 0);
    button->gameObject()->SetActive(false);
    button->gameObject()->SetActive(true);
    EXPECT_EQ(image->sprite(), normal);
    EXPECT_FLOAT_EQ(down->localPosition().y, 10.0f);
}

namespace {
class AssetTest : public ZedadTest {
protected:
    // Called by the tests that need a pump and left out of SetUp, so that the last test can run
    // without a CoreGame.
    void MakeCore() {
        engine::BuildScope scope;
        engine::GameObject::Create("Core")->AddComponent<CoreGame>()->dev = true;
    }
};
}  // namespace

TEST_F(AssetTest, LocalContentLoadsQuietlyAndPreloadSaysSo) {
    MakeCore();
    engine::ContentLoader::Register("Local", engine::GameObject::CreateTemplate("Local"));
    engine::LogCapture log;
    int calls = 0;
    // Both callbacks raise the same counter, so a zero at the end proves that neither the load nor
    // the preload reported progress for content registered without a download size.
    auto load =
        ManagerAsset::LoadAssetAsync<engine::GameObject>("Local", [&](int64_t, int64_t, int) { ++calls; });
    auto pre = ManagerAsset::PreLoadAsset("Local", [&](int64_t, int64_t, int) { ++calls; });
    Steps(3);
    ASSERT_TRUE(load->IsDone());
    EXPECT_NE(load->Result(), nullptr);
    ASSERT_TRUE(pre->IsDone());
    EXPECT_NE(pre->Result(), nullptr);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(log.Contains("Downloading"));
    EXPECT_TRUE(log.Contains("Already had Local"));
}

TEST_F(AssetTest, DownloadReportsTruncatedPercentOncePerFrame) {
    MakeCore();
    engine::ContentLoader::Register("Remote", engine::GameObject::CreateTemplate("Remote"), 800, 8);
    engine::LogCapture log;
    std::vector<std::tuple<int64_t, int64_t, int>> calls;
    auto load = ManagerAsset::LoadAssetAsync<engine::GameObject>(
        "Remote", [&](int64_t d, int64_t t, int p) { calls.emplace_back(d, t, p); });
    Steps(12);
    ASSERT_TRUE(load->IsDone());
    EXPECT_NE(load->Result(), nullptr);
    EXPECT_TRUE(log.Contains("Downloading: Remote 800 bytes"));
    // 300 of 800 bytes is 37.5 percent, so expecting 37 pins truncation; rounding would give 38.
    EXPECT_NE(std::find(calls.begin(), calls.end(), std::make_tuple(int64_t{300}, int64_t{800}, 37)),
              calls.end());
    for (auto& c : calls) EXPECT_LT(std::get<2>(c), 100);  // no final call at completion
    EXPECT_LE(calls.size(), 9u);
}

// Unlike ShowPopup, these loads do not fault: each one finishes with a null result and leaves the
// reason in the log. A null progress callback is accepted.
TEST_F(AssetTest, MissingKeyAndMissingPumpGiveNullWithTheErrorLogged) {
    // The size makes this content a download, which needs the pump. No CoreGame exists in this
    // test, so even a registered key ends in null.
    engine::ContentLoader::Register("Remote", engine::GameObject::CreateTemplate("Remote"), 100, 2);
    engine::LogCapture log;
    auto missing = ManagerAsset::LoadAssetAsync<engine::GameObject>("Nope", nullptr);
    auto noCore = ManagerAsset::LoadAssetAsync<engine::GameObject>("Remote", nullptr);
    auto pre = ManagerAsset::PreLoadAsset("Nope", nullptr);
    Steps(4);
    ASSERT_TRUE(missing->IsDone() && noCore->IsDone() && pre->IsDone());
    EXPECT_EQ(missing->Result(), nullptr);
    EXPECT_EQ(noCore->Result(), nullptr);
    EXPECT_EQ(pre->Result(), nullptr);
    EXPECT_TRUE(log.Contains("Nope"));
    EXPECT_TRUE(log.Contains("no CoreGame"));
}
