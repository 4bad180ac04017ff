// Built-in content: the level plans and what the scenes and resources hold for the game.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "content/Content.h"
#include "content/LevelPlan.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SaveGame.h"
#include "game/LevelFlow.h"
#include "game/Obstacle/Barrel.h"
#include "game/Obstacle/Obstacle.h"
#include "game/Obstacle/ObstacleSkeleton.h"
#include "game/Obstacle/StoneDrop.h"
#include "game/Player/DiggerController.h"
#include "game/Player/InputSling.h"
#include "game/Sound/SoundData.h"
#include "game/UI/LoadingGame.h"
#include "game/UI/UIGameplay.h"
#include "zedad/Core/ManagerEvent.h"

namespace {

using content::ItemKind;
using content::LevelPlan;

// A kind that is not in the plan has no entry, but indexing the returned map with it yields 0, so
// callers can compare counts without looking the kind up first.
std::map<ItemKind, int> Counts(const LevelPlan& plan) {
    std::map<ItemKind, int> n;
    for (const auto& item : plan.items) ++n[item.kind];
    return n;
}

// Positions are compared for exact equality, with no tolerance, because one seed must give the
// very same layout. The end obstacle must be both the last item and the only one of its kind.
TEST(ContentPlan, SameSeedSameLayoutAndEveryLevelEndsAtTheEndObstacle) {
    for (int level = 1; level <= 6; ++level) {
        LevelPlan a = content::MakeLevelPlan(level, 7);
        LevelPlan b = content::MakeLevelPlan(level, 7);
        ASSERT_EQ(a.items.size(), b.items.size());
        for (size_t i = 0; i < a.items.size(); ++i) {
            EXPECT_EQ(a.items[i].kind, b.items[i].kind);
            EXPECT_EQ(a.items[i].z, b.items[i].z);
        }
        ASSERT_FALSE(a.items.empty());
        EXPECT_EQ(a.items.back().kind, ItemKind::EndObstacle);
        EXPECT_EQ(a.items.back().z, content::kEndObstacleZ);
        EXPECT_EQ(Counts(a)[ItemKind::EndObstacle], 1);
    }
    // Another seed moves things about.
    LevelPlan a = content::MakeLevelPlan(3, 1), c = content::MakeLevelPlan(3, 2);
    // Only the part both plans share is compared, so a difference in length alone would not count.
    // A single item with another kind or position is enough.
    bool differs = false;
    for (size_t i = 0; i < std::min(a.items.size(), c.items.size()); ++i)
        differs = differs || a.items[i].z != c.items[i].z || a.items[i].kind != c.items[i].kind;
    EXPECT_TRUE(differs);
}

TEST(ContentPlan, LevelsGetHarderAndRockfallsKeepTheirClearZones) {
    // Starting below zero lets level 1 pass the comparisons even with a count of 0. From level to
    // level the hazards must strictly grow, while the unavoidable hits and the block time may also
    // stay equal.
    int lastHazards = -1, lastHits = -1;
    float lastBreak = 0;
    for (int level = 1; level <= 6; ++level) {
        content::Difficulty d = content::DifficultyOf(level);
        const int stones = content::FallingStones(d);
        const int hazards = d.blocks + d.crystals + d.barrels + d.skeletons + stones;
        EXPECT_GT(hazards, lastHazards) << "level " << level;
        EXPECT_GE(content::UnavoidableHits(d), lastHits) << "level " << level;
        EXPECT_GE(d.blockTime, lastBreak);
        // With the stones dodged a level is won with hit points to spare (the drill has 5); from level 3
        // on the stones and the unavoidable hits are more than 5.
        EXPECT_LE(content::UnavoidableHits(d), 3) << "level " << level;
        // Level 2 is bound by neither branch, as it sits between the two cases. On level 1 the
        // hits and stones together come to at most 4, so a drill with 5 hit points that takes all
        // of them keeps at least one.
        if (level == 1) {
            EXPECT_LT(content::UnavoidableHits(d) + stones, 5);
        } else if (level >= 3) {
            EXPECT_GT(content::UnavoidableHits(d) + stones, 5) << "level " << level;
        }
        lastHazards = hazards;
        lastHits = content::UnavoidableHits(d);
        lastBreak = d.blockTime;

        for (uint32_t seed : {1u, 2u, 3u}) {
            LevelPlan plan = content::MakeLevelPlan(level, seed);
            // One planned rockfall can stand for several stones, so the counts are summed: items
            // of 2 and 3 stones give 5, which must match the number the difficulty asks for.
            int planned = 0;
            for (const auto& s : plan.items) {
                if (s.kind != ItemKind::FallingStone) continue;
                planned += s.count;
                EXPECT_GE(s.z, content::kFirstStoneZ);
                const float last = content::LastZ(s);
                for (const auto& other : plan.items) {
                    // The loop runs over references, so comparing addresses skips the rockfall
                    // itself but still checks it against other rockfalls. Coin rows may lie
                    // anywhere, even under the stones.
                    if (&other == &s || other.kind == ItemKind::CoinRow) continue;
                    // The gap behind a rockfall is measured from its last stone, the gap in front
                    // from its first. With a rockfall from 100 to 110, an item at 130 has 20 units
                    // after it, and one at 85 has 15 before it. Meeting either bound is enough,
                    // since an item lies on one side only.
                    EXPECT_TRUE(other.z - last >= content::kStoneClearAfter || s.z - other.z >= content::kStoneClearBefore)
                        << "level " << level << ", seed " << seed << ": " << content::ItemKindName(other.kind)
                        << " at " << other.z << " too close to the rockfall at " << s.z;
                }
            }
            EXPECT_EQ(planned, stones);
        }
    }
    // The capture must exist before the call below, which asks for a level outside 1 to 6. That
    // request falls back to level 1 and leaves exactly one log entry.
    engine::LogCapture log;
    EXPECT_EQ(content::DifficultyOf(9).level, 1);
    EXPECT_EQ(log.Entries().size(), 1u);
}

// The engine, the event bus, the save game and the data path are reached through static calls and
// outlive a single case. They are therefore reset both before and after each case, so no scene,
// listener or saved progress leaks from one into the next.
class ContentSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "digger-content-XXXXXX").string();
        // mkdtemp fills in the X characters in place, which is why it gets the string's own
        // writable buffer. If it fails, mFolder stays empty and TearDown deletes nothing.
        if (char* made = ::mkdtemp(tmpl.data())) mFolder = made;
        engine::DataFolder::SetPath(mFolder);
        engine::SaveGame::ResetForTests();
        engine::Engine::Reset();
        Zedad::ManagerEvent::ClearEvent();
        // Mesh colliders get their bounds through this hook, which links the physics side to the
        // render side's mesh data.
        engine::MeshCollider::SetBoundsProvider([](const engine::GameObject& g) { return engine::MeshLocalBounds(g); });
        content::RegisterBuiltInContent(1);
    }
    // The folder is deleted last, after the save game is reset and the data path cleared. The
    // error_code overload reports a failed delete through ec instead of throwing.
    void TearDown() override {
        engine::Engine::Reset();
        Zedad::ManagerEvent::ClearEvent();
        engine::SaveGame::ResetForTests();
        engine::DataFolder::SetPath({});
        std::error_code ec;
        if (!mFolder.empty()) std::filesystem::remove_all(mFolder, ec);
    }

private:
    std::filesystem::path mFolder;
};

// The game finds these assets by string, so a renamed asset would compile and only fail at run
// time. The pointer checks are ASSERTs because the lines after them dereference the results.
TEST_F(ContentSceneTest, ResourcesTheGameLoadsByName) {
    auto* curtain = engine::Resources::Load<engine::GameObject>("LoadingGame");
    ASSERT_NE(curtain, nullptr);
    auto* lg = curtain->GetComponent<Vedeva::LoadingGame>();
    ASSERT_NE(lg, nullptr);
    ASSERT_TRUE(lg->animator && lg->openClip && lg->closeClip);
    auto* ctrl = lg->animator->runtimeAnimatorController();
    // FindParameter returns an index, so 0 is a valid hit and a negative number means the
    // parameter is not there.
    EXPECT_GE(ctrl->FindParameter("Open"), 0);
    EXPECT_GE(ctrl->FindParameter("Close"), 0);
    EXPECT_GT(lg->openClip->length(), 0.0f);
    EXPECT_NE(engine::Resources::Load<engine::Material>("Greyscale"), nullptr);
    auto* sounds = engine::Resources::Load<Zedad::SoundData>("SoundData");
    ASSERT_NE(sounds, nullptr);
    EXPECT_FALSE(sounds->ListSoundStoneBreak.empty());
    for (auto* clip : {sounds->keothun.Get(), sounds->banthun.Get(), sounds->engine.Get(), sounds->khoan.Get(),
                       sounds->takecoin.Get()}) {
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 0.0f);
    }
    EXPECT_TRUE(engine::SceneManager::IsRegistered(content::kStartScene));
    // The names come from the game's own LevelSceneName, so this also holds the registered scenes
    // to the names the game will ask for.
    for (int level = 1; level <= 6; ++level) EXPECT_TRUE(engine::SceneManager::IsRegistered(Vedeva::LevelSceneName(level)));
}

TEST_F(ContentSceneTest, LevelSceneHoldsTheDrillRigHudAndItsPlannedObjects) {
    for (int level : {1, 6}) {
        // Declared inside the loop and before the load, so each level starts with an empty capture
        // and errors logged while the scene loads count too, along with those of the first frame.
        engine::LogCapture log;
        engine::SceneManager::LoadSceneNow(Vedeva::LevelSceneName(level));
        engine::Engine::Step(0.02f);
        for (const auto& e : log.Entries())
            EXPECT_NE(e.type, engine::LogType::Error) << "level " << level << ": " << e.text;

        auto* drill = engine::FindObjectOfType<Vedeva::DiggerController>();
        ASSERT_NE(drill, nullptr);
        EXPECT_TRUE(drill->objXoay && drill->modelMuiKhoan && drill->digger && drill->pivotLeft && drill->pivotRight);
        auto* sling = engine::FindObjectOfType<InputSling>();
        ASSERT_NE(sling, nullptr);
        // The drill is a child of the sling's drag object, so moving the handle carries the drill
        // along.
        EXPECT_EQ(drill->transform()->parent(), sling->objDrag->transform()) << "the drill hangs on the sling";
        ASSERT_TRUE(UIGameplay::Instance);
        EXPECT_TRUE(UIGameplay::Instance->popupComplete && UIGameplay::Instance->popupLose);

        content::Difficulty d = content::DifficultyOf(level);
        int ends = 0, blocks = 0;
        for (Obstacle* ob : engine::FindObjectsOfType<Obstacle>()) {
            if (ob->isObstacleEnd) ++ends;
            EXPECT_FALSE(ob->colliders.empty());
            // A failed EXPECT does not end the test, so this guard keeps the element access from
            // running on an empty list.
            if (!ob->colliders.empty()) {
                EXPECT_EQ(ob->colliders[0]->tag(), "Obstacle");
            }
            ++blocks;
        }
        EXPECT_EQ(ends, 1);
        // Each barrel brings three Obstacle components and the end obstacle one. With 4 blocks, 2
        // crystals and 2 barrels that makes 4 + 2 + 6 + 1 = 13.
        EXPECT_EQ(blocks, d.blocks + d.crystals + 3 * d.barrels + 1);
        EXPECT_EQ(static_cast<int>(engine::FindObjectsOfType<Barrel>().size()), d.barrels);
        EXPECT_EQ(static_cast<int>(engine::FindObjectsOfType<ObstacleSkeleton>().size()), d.skeletons);
        // StoneDrop objects are counted per stone, not per planned rockfall.
        EXPECT_EQ(static_cast<int>(engine::FindObjectsOfType<StoneDrop>().size()), content::FallingStones(d));
    }
}

// After the win the drill drives on (the win only stops its roll) while the popup waits for the player:
// a minute later it still runs on the tunnel's ground.
TEST_F(ContentSceneTest, AfterTheWinTheDrillStaysInTheTunnel) {
    engine::SceneManager::LoadSceneNow(Vedeva::LevelSceneName(1));
    // The callback stays registered until TearDown clears the bus, after this function has
    // returned. Sharing ownership of the flag keeps it alive for as long as the callback can run.
    auto won = std::make_shared<bool>(false);
    Zedad::ManagerEvent::RegEvent(Zedad::EventCMD::EVENT_POPUP_WIN,
                                  Zedad::EventCallback([won](std::any) { *won = true; }));
    auto* sling = engine::FindObjectOfType<InputSling>();
    auto* drill = engine::FindObjectOfType<Vedeva::DiggerController>();
    ASSERT_TRUE(sling && drill);
    // Pointer events take screen points, while the sling is described in world space. The
    // conversion uses the main camera as it stands at each call, so it is repeated for every event
    // and not worked out once.
    auto screen = [](const engine::Vector3& world) {
        const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(world);
        return engine::Vector2(p.x, p.y);
    };
    for (int i = 0; i < 60; ++i) engine::Engine::Step(0.02f);  // the sling's set-up wait
    // Pull the handle straight back to full power and let go.
    const engine::Vector3 pulled(0, sling->initialPosition.y, sling->minZ);
    // Press, moves and release are each followed by a step, so they arrive in separate frames as a
    // real drag would.
    engine::Input::Inject(engine::InputEvent::PointerDown(screen(sling->objDrag->transform()->position())));
    engine::Engine::Step(0.02f);
    for (int i = 0; i < 10; ++i) {
        engine::Input::Inject(engine::InputEvent::PointerMove(screen(pulled)));
        engine::Engine::Step(0.02f);
    }
    engine::Input::Inject(engine::InputEvent::PointerUp(screen(pulled)));
    engine::Engine::Step(0.02f);
    // Stops here if the drag did not launch the drill, before the long loops below are run for
    // nothing.
    ASSERT_TRUE(drill->isStartMove);
    // At 0.02 s a frame, 3000 frames are 60 s of game time. The cap ends the wait when no win
    // comes, and the loop after it always runs the full minute.
    for (int i = 0; i < 3000 && !*won; ++i) engine::Engine::Step(0.02f);
    ASSERT_TRUE(*won);
    for (int i = 0; i < 3000; ++i) engine::Engine::Step(0.02f);
    const engine::Vector3 at = drill->transform()->position();
    EXPECT_GT(at.z, content::kEndObstacleZ + 500.0f) << "the drill drove on";
    // The ray reaches 5 units down and its mask has only the ground layer's bit set, so a hit on
    // something in another layer cannot pass for ground.
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(at, engine::Vector3::Down(), hit, 5.0f, 1 << content::kLayerGround))
        << "no ground under the drill at z " << at.z;
}

}  // namespace
