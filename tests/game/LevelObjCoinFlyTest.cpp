// Flying coins: bursts from a level point to the coin icon, one callback per arrival, pooled images.
#include <gtest/gtest.h>

#include "LevelObjTestUtil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/UI/CoinFlyManager.h"

namespace {

using levelobjtest::LevelObjTest;

// Plain pointers into the scene, valid only until the objects are destroyed or the engine is
// reset.
struct CoinHud {
    engine::GameObject* canvasGo = nullptr;
    CoinFlyManager* manager = nullptr;
    engine::RectTransform* icon = nullptr;
};

// An overlay canvas with a full-canvas manager rectangle, the coin icon and a coin image template.
CoinHud MakeHud(int poolSize = 100, float spread = 60) {
    CoinHud h;
    // The manager wakes when the scope ends and fills its pool from coinPrefab and poolSize, so
    // every field has to be set before this function returns.
    engine::BuildScope scope;
    h.canvasGo = engine::GameObject::Create("Canvas");
    auto* canvasRt = h.canvasGo->AddComponent<engine::RectTransform>();
    h.canvasGo->AddComponent<engine::Canvas>();
    auto* iconGo = engine::GameObject::Create("CoinIcon", canvasRt);
    h.icon = iconGo->AddComponent<engine::RectTransform>();
    h.icon->SetAnchoredPosition({300, 400});
    auto* mgrGo = engine::GameObject::Create("CoinFly", canvasRt);
    mgrGo->AddComponent<engine::RectTransform>();
    auto* tmpl = engine::GameObject::CreateTemplate("CoinImage");
    tmpl->AddComponent<engine::RectTransform>();
    auto* img = tmpl->AddComponent<engine::Image>();
    h.manager = mgrGo->AddComponent<CoinFlyManager>();
    h.manager->canvas = canvasRt;
    h.manager->targetIcon = h.icon;
    h.manager->coinPrefab = img;
    h.manager->poolSize = poolSize;
    h.manager->spawnSpread = spread;
    return h;
}

// Pooled images stay children of the manager and are only switched off, so the active children are
// the coins now on screen.
int ActiveImages(CoinFlyManager* m) {
    int n = 0;
    for (auto* t : m->transform()->children()) n += t->gameObject()->activeSelf() ? 1 : 0;
    return n;
}

// Two callbacks with different timing: the done action runs once when the last coin has started,
// the other runs at each arrival. The count starts at 7 and must end at 12, in memory and in the
// store.
TEST_F(LevelObjTest, CoinFlyFiveCoinsEachArrivalAddsOneSavedCoin) {
    CoinHud h = MakeHud();
    ASSERT_EQ(CoinFlyManager::instance.Get(), h.manager);
    EXPECT_EQ(h.manager->pool.size(), 100u);
    EXPECT_EQ(ActiveImages(h.manager), 0);

    GameController::SetCoinNumber(7);
    // Listening starts after the count is set to 7, so that change is not logged and the five
    // events below are the five arrivals.
    levelobjtest::BusLog bus;
    bus.Listen({Zedad::EventCMD::EVENT_UPDATE_TEXT_COIN});
    int done = 0;
    std::vector<int> countsAtArrival;
    // Both actions hold references to locals and run in later frames, so the test must step until
    // every coin has landed before it returns.
    h.manager->SpawnCoinsFromWorld(1, {10, 20, 0}, nullptr, 5, [&] { ++done; }, [&] {
        GameController::SetCoinNumber(GameController::CoinNumber() + 1);
        countsAtArrival.push_back(ActiveImages(h.manager));
    });
    EXPECT_EQ(ActiveImages(h.manager), 1);  // the first coin starts at once
    // 0.12 s is enough for all five coins to start but too short for any to land.
    Steps(6);
    EXPECT_EQ(done, 1) << "the done action follows the start of the last coin";
    EXPECT_TRUE(countsAtArrival.empty()) << "no coin arrives before its flight time";
    EXPECT_EQ(ActiveImages(h.manager), 5);

    Steps(100);  // flights are at most 1.3 s plus the pop
    EXPECT_EQ(GameController::CoinNumber(), 12);
    EXPECT_EQ(engine::SaveGame::LoadInt("CurrencyCurrent"), 12);
    EXPECT_EQ(bus.Count(Zedad::EventCMD::EVENT_UPDATE_TEXT_COIN), 5u);
    ASSERT_EQ(countsAtArrival.size(), 5u);
    // The callback runs while its own image is still out of the pool.
    for (int c : countsAtArrival) EXPECT_GE(c, 1);
    EXPECT_EQ(ActiveImages(h.manager), 0);
    EXPECT_EQ(h.manager->pool.size(), 100u);
    // Nothing is left owing: all images are back in the pool and the flight count is zero.
    EXPECT_EQ(h.manager->coinsInFlight(), 0);
    EXPECT_EQ(done, 1);
}

TEST_F(LevelObjTest, CoinFlyArrivalLandsOnTheIconAndPopsFromSmall) {
    CoinHud h = MakeHud();
    Steps(1);
    engine::RectTransform* rt = nullptr;
    int arrivedWhileShown = 0;
    // `rt` is still null here and is found just after the call. The action sees the later value
    // because it holds a reference and the coin lands many frames on.
    h.manager->SpawnCoinsFromWorld(1, {0, 0, 0}, nullptr, 1, nullptr, [&] {
        if (rt != nullptr && rt->gameObject()->activeSelf()) ++arrivedWhileShown;
    });
    // A single coin was sent, so the one active child is its image.
    for (auto* t : h.manager->transform()->children())
        if (t->gameObject()->activeSelf()) rt = dynamic_cast<engine::RectTransform*>(t);
    ASSERT_NE(rt, nullptr);
    // First pop step already ran in the start frame: above 0.1, below the pop peak (1.25 x 1.15).
    EXPECT_GT(rt->localScale().x, 0.1f);
    // The upper bound is 1.25 x 1.15 = 1.4375, plus a little for rounding.
    EXPECT_LE(rt->localScale().x, 1.25f * 1.15f + 1e-4f);
    Steps(100);
    EXPECT_EQ(arrivedWhileShown, 1) << "the arrival action runs before the image is pooled";
    EXPECT_FALSE(rt->gameObject()->activeSelf());
    // GetLocalPos gives the icon's place in the space the images move in, so it can be compared
    // with anchoredPosition. A pooled image keeps its last position and scale, which is why both
    // can still be read after the flight.
    engine::Vector2 target = h.manager->GetLocalPos(h.icon);
    EXPECT_NEAR(rt->anchoredPosition().x, target.x, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition().y, target.y, 1e-3f);
    float s = rt->localScale().x;
    EXPECT_GE(s, 0.6f - 1e-4f);
    EXPECT_LE(s, 1.25f + 1e-4f);
}

// With nothing to fly, the done action runs inside the call, the arrival action never runs and the
// pool is left alone.
TEST_F(LevelObjTest, CoinFlyCountZeroRunsDoneAtOnceWithoutImages) {
    CoinHud h = MakeHud();
    int done = 0, per = 0;
    h.manager->SpawnCoinsFromWorld(1, {}, nullptr, 0, [&] { ++done; }, [&] { ++per; });
    EXPECT_EQ(done, 1);
    Steps(5);
    EXPECT_EQ(per, 0);
    EXPECT_EQ(ActiveImages(h.manager), 0);
    EXPECT_EQ(h.manager->pool.size(), 100u);
}

// Five and two coins overlap, so seven images are needed at once. The pool has three, four more
// are made, and all seven stay in the pool afterwards.
TEST_F(LevelObjTest, CoinFlyBeyondThePoolMakesImagesThatJoinIt) {
    CoinHud h = MakeHud(3);
    int per = 0;
    h.manager->SpawnCoinsFromWorld(1, {}, nullptr, 5, nullptr, [&] { ++per; });
    h.manager->SpawnCoinsFromWorld(1, {}, nullptr, 2, nullptr, [&] { ++per; });  // overlapping burst
    Steps(100);
    EXPECT_EQ(per, 7);
    EXPECT_EQ(h.manager->transform()->childCount(), 7);
    EXPECT_EQ(h.manager->pool.size(), 7u);
    EXPECT_EQ(ActiveImages(h.manager), 0);
}

// Start and target coincide, so the path has no length and no direction to curve away from. The
// coin must stay on the icon in every frame; a NaN position would fail EXPECT_NEAR too.
TEST_F(LevelObjTest, CoinFlyStartOnTheIconFliesStraight) {
    CoinHud h = MakeHud(100, 0);  // no spread: the coin starts exactly where the icon is
    Steps(1);
    engine::Vector3 iconWorld = h.icon->position();
    h.manager->SpawnCoinsFromWorld(1, iconWorld, nullptr, 1, nullptr, nullptr);
    engine::Vector2 target = h.manager->GetLocalPos(h.icon);
    engine::RectTransform* rt = nullptr;
    for (auto* t : h.manager->transform()->children())
        if (t->gameObject()->activeSelf()) rt = dynamic_cast<engine::RectTransform*>(t);
    ASSERT_NE(rt, nullptr);
    // Stops when the image returns to the pool. The limit of 80 frames, 1.6 s, keeps the loop
    // finite if it never does.
    for (int i = 0; i < 80 && rt->gameObject()->activeSelf(); ++i) {
        EXPECT_NEAR(rt->anchoredPosition().x, target.x, 1e-3f);
        EXPECT_NEAR(rt->anchoredPosition().y, target.y, 1e-3f);
        Steps(1);
    }
}

// Routines die with the manager's object; the coins they still owed are counted at once, not lost.
TEST_F(LevelObjTest, CoinFlyCoinsInFlightAreCountedWhenTheHudGoes) {
    struct Case {
        const char* name;
        bool destroy;
    };
    for (Case c : {Case{"deactivated", false}, Case{"destroyed", true}}) {
        SCOPED_TRACE(c.name);
        // The engine reset drops the first round's objects, but the coin count and the save cache
        // are static and need their own reset, or the second round would not start from 0.
        engine::Engine::Reset();
        GameController::ResetForTests();
        DataSaveinGame::ClearCache();
        CoinHud h = MakeHud();
        int done = 0;
        h.manager->SpawnCoinsFromWorld(1, {}, nullptr, 5, [&] { ++done; },
                                       [] { GameController::SetCoinNumber(GameController::CoinNumber() + 1); });
        Steps(2);  // some coins started, none arrived
        EXPECT_EQ(GameController::CoinNumber(), 0);
        // Cut off inside a frame, as a scene change or a hidden HUD would.
        auto* killer = engine::GameObject::Create("Killer");
        // Cuts the HUD off from within an Update, in the middle of a frame. It clears its target
        // afterwards, so it acts only once.
        struct Cut : engine::ScriptBehaviour {
            engine::Ref<engine::GameObject> target;
            bool destroy = false;
            void Update() override {
                if (!target) return;
                if (destroy) engine::Object::DestroyImmediate(target.Get());
                else target->SetActive(false);
                target = nullptr;
            }
        };
        auto* cut = killer->AddComponent<Cut>();
        cut->target = h.manager->gameObject();
        cut->destroy = c.destroy;
        Steps(1);
        // Five covers both the coins in the air and those that had not started yet.
        EXPECT_EQ(GameController::CoinNumber(), 5);
        // The done action was still waiting for the last start, so the cut must run it as well,
        // once.
        EXPECT_EQ(done, 1);
        // Only the deactivated manager can still be looked at; in the other case h.manager points
        // to a destroyed object.
        if (!c.destroy) {
            EXPECT_EQ(ActiveImages(h.manager), 0);
            EXPECT_EQ(h.manager->pool.size(), 100u);
        }
        // 2 s, longer than the longest flight, so a routine that survived the cut would have added
        // its coin by now.
        Steps(100);
        EXPECT_EQ(GameController::CoinNumber(), 5) << "nothing is counted twice";
    }
}

// An inactive object runs no routines, so the manager does all the counting inside the call. No
// frame is stepped before the checks.
TEST_F(LevelObjTest, CoinFlyInactiveManagerCountsAtOnce) {
    CoinHud h = MakeHud();
    h.manager->gameObject()->SetActive(false);
    int per = 0, done = 0;
    h.manager->SpawnCoinsFromWorld(1, {}, nullptr, 3, [&] { ++done; }, [&] { ++per; });
    EXPECT_EQ(per, 3);
    EXPECT_EQ(done, 1);
}

}  // namespace
