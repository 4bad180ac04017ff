// Scene loader progress, the frame-rate benchmark and the grid helpers.
#include <vector>

#include "UtilitiesTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "utilities/Common/Benchmark.h"
#include "utilities/Common/DebugDrawHandles.h"
#include "utilities/Common/SceneLoader.h"

using namespace Utilities::Common;
using engine::GameObject;
using engine::SceneManager;
using engine::Vector3;

namespace {
// Runs scene loading, the frame-rate benchmark and the grid helpers against a clock that the tests
// advance by hand. Loads and unloads return an operation that progresses as frames are stepped,
// while progress and completion callbacks record what was reported and when. When there is nothing
// to load or unload the operation is null, yet the callbacks still run. The benchmark tests share
// one instance across runs, so their order inside a test matters.
class UtilSceneToolsTest : public UtilitiesTest {
protected:
    void SetUp() override {
        UtilitiesTest::SetUp();
        // The scene builds a single named object, so finding that object tells whether the scene
        // has been activated, not merely loaded.
        SceneManager::Register("Level", [](engine::Scene&) { GameObject::Create("LevelThing"); });
    }
};
}  // namespace

TEST_F(UtilSceneToolsTest, FixedLoadTimeStretchesTheProgress) {
    std::vector<float> reports;
    int completed = 0;
    float completedAt = -1.0f;
    auto op = SceneLoader::LoadScene(
        "Level", false, true, [&](float p) { reports.push_back(p); },
        [&] {
            ++completed;
            completedAt = engine::Time::unscaledTime();
        },
        3.0f);
    ASSERT_TRUE(op);
    // Activation is held back even though automatic activation was asked for; otherwise the scene
    // would appear before the fixed time is up.
    EXPECT_FALSE(op->allowSceneActivation());
    // Forty steps of 0.1 s give 4 s, enough for the 3 s load, and the cap turns a load that never
    // completes into a failure, not an endless loop.
    for (int i = 0; i < 40 && completed == 0; ++i) Steps(1, 0.1f);
    ASSERT_EQ(completed, 1);
    ASSERT_GE(reports.size(), 5u);
    EXPECT_FLOAT_EQ(reports[0], 0.0f);
    EXPECT_FLOAT_EQ(reports[1], -0.2f);  // the offset comes off the real progress
    // The real progress has jumped to 1, and 1 - 0.2 = 0.8. The remaining 0.2 is then filled in as
    // time passes.
    EXPECT_NEAR(reports[2], 0.8f, 1e-5f);
    // The bound leaves out the last report, which is checked for exactly 1 after the loop.
    for (size_t i = 3; i + 1 < reports.size(); ++i) {
        EXPECT_GT(reports[i], 0.8f);
        EXPECT_LE(reports[i], 1.0f);
        EXPECT_GE(reports[i], reports[i - 1]);
    }
    EXPECT_FLOAT_EQ(reports.back(), 1.0f);
    // Compared with the clock itself, not with a difference, so it relies on the load starting
    // near time 0. The tolerance covers one step of 0.1 s.
    EXPECT_NEAR(completedAt, 3.0f, 0.15f);
    EXPECT_EQ(GameObject::Find("LevelThing"), nullptr);  // activation waits for the finish
    Steps(1);
    EXPECT_NE(GameObject::Find("LevelThing"), nullptr);
}

TEST_F(UtilSceneToolsTest, WithoutMinimumTimeTheReportsFollowTheLoad) {
    std::vector<float> reports;
    int completed = 0;
    auto op = SceneLoader::LoadScene("Level", false, false, [&](float p) { reports.push_back(p); }, [&] { ++completed; });
    Steps(3);
    // With no minimum time the raw load values are passed on without an offset, and the final 1 is
    // reported twice.
    EXPECT_EQ(reports, (std::vector<float>{0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(completed, 1);
    Steps(2);
    EXPECT_EQ(GameObject::Find("LevelThing"), nullptr);  // not auto-activated
    // The caller has to keep the returned operation, since it is the means of letting the loaded
    // scene in later. The objects appear one step after that.
    op->SetAllowSceneActivation(true);
    Steps(1);
    EXPECT_NE(GameObject::Find("LevelThing"), nullptr);

    // An additive load of a loaded scene completes at once.
    reports.clear();
    EXPECT_EQ(SceneLoader::LoadScene("Level", true, true, [&](float p) { reports.push_back(p); }, [&] { ++completed; }),
              nullptr);
    // No frame is stepped before this check: the single report and the completion both happen
    // inside the call.
    EXPECT_EQ(reports, std::vector<float>{1.0f});
    EXPECT_EQ(completed, 2);
    // Null callbacks are skipped; an unknown scene gives none.
    engine::LogCapture log;
    EXPECT_EQ(SceneLoader::LoadScene("Nowhere", false, true, nullptr, nullptr), nullptr);
}

TEST_F(UtilSceneToolsTest, UnloadDestroysTheScenesObjects) {
    SceneManager::Register("Extra", [](engine::Scene&) { GameObject::Create("ExtraThing"); });
    SceneManager::LoadSceneNow("Extra", engine::LoadSceneMode::Additive);
    ASSERT_NE(GameObject::Find("ExtraThing"), nullptr);
    int completed = 0;
    auto op = SceneLoader::UnloadScene("Extra", nullptr, [&] { ++completed; });
    ASSERT_TRUE(op);
    Steps(3);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(GameObject::Find("ExtraThing"), nullptr);

    std::vector<float> reports;
    // The scene is already gone, so there is no operation to wait for, but completion is still
    // signalled and the count rises to 2 at once.
    EXPECT_EQ(SceneLoader::UnloadScene("Extra", [&](float p) { reports.push_back(p); }, [&] { ++completed; }),
              nullptr);
    EXPECT_EQ(reports, std::vector<float>{1.0f});
    EXPECT_EQ(completed, 2);
}

TEST_F(UtilSceneToolsTest, BenchmarkReportsWholeIntervalsOnly) {
    Benchmark* b = Benchmark::Instance();
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->enabled());
    EXPECT_EQ(b->gameObject()->name(), "Benchmark");
    std::vector<std::vector<int>> results;
    auto record = [&](int f, int mn, int mx) { results.push_back({f, mn, mx}); };

    b->StartBenchmark(0.5f, record);
    Steps(10, 0.125f);
    ASSERT_EQ(results.size(), 1u);
    // A run of 0.5 s ends before one whole second has been measured, so there is no sample: the
    // average is 0, and the minimum and maximum keep their starting values, 1000 and 0.
    EXPECT_EQ(results[0], (std::vector<int>{0, 1000, 0}));
    EXPECT_FALSE(b->enabled());

    // 8 frames a second; the interval started by the first run carries on.
    b->StartBenchmark(2.5f, record);
    // Thirty steps of 0.125 s make 3.75 s, enough to outlast the 2.5 s run. Each whole second
    // holds 1 / 0.125 = 8 frames, so all three figures agree.
    Steps(30, 0.125f);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1], (std::vector<int>{8, 8, 8}));

    // A run without a callback logs instead of failing.
    engine::LogCapture log;
    b->StartBenchmark(0.1f, nullptr);
    Steps(2, 0.125f);
    EXPECT_TRUE(log.Contains("without a callback"));

    // A second benchmark removes its own object.
    engine::Ref<GameObject> dup = GameObject::Create("Dup");
    dup->AddComponent<Benchmark>();
    Steps(1);
    EXPECT_FALSE(dup);
    EXPECT_EQ(Benchmark::Instance(), b);
}

TEST_F(UtilSceneToolsTest, ABenchmarkSettlesItsPlaceBeforeItsFirstFrame) {
    Benchmark* b = Benchmark::Instance();
    // A second benchmark that starts switched off keeps its object until its first frame comes.
    engine::Ref<GameObject> dup = GameObject::Create("Dup");
    {
        engine::BuildScope scope;
        // Added and switched off within one scope, so the component is already disabled when its
        // life begins.
        dup->AddComponent<Benchmark>()->SetEnabled(false);
    }
    Steps(2);
    ASSERT_TRUE(dup);
    // Enabling lets its first frame come, and only then does it notice the existing instance and
    // remove its own object.
    dup->GetComponent<Benchmark>()->SetEnabled(true);
    Steps(1);
    EXPECT_FALSE(dup);
    EXPECT_EQ(Benchmark::Instance(), b);
}

TEST_F(UtilSceneToolsTest, GridNodesAndRounding) {
    // Two cells of width 1 centred on the origin span -1 to 1, so their middles lie at -0.5 and
    // 0.5.
    auto centred = DebugDrawHandles::BuildGridNodes(Vector3::Zero(), 2, 1, 1.0f, true);
    EXPECT_EQ(centred, (std::vector<Vector3>{{-0.5f, 0, 0}, {0.5f, 0, 0}}));
    // Without centring, the origin is the corner of the grid. Half a cell is 1, so the first node
    // is at x = 1 + 1 = 2 and z = 3 + 1 = 4, and the next one a full cell on at z = 6; y is kept.
    auto corner = DebugDrawHandles::BuildGridNodes(Vector3(1, 2, 3), 1, 2, 2.0f);
    EXPECT_EQ(corner, (std::vector<Vector3>{{2, 2, 4}, {2, 2, 6}}));
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Rounding halves upwards
    // would give 3 for the first.
    EXPECT_EQ(DebugDrawHandles::RoundVector(Vector3(2.5f, 3.5f, 1.26f), 0), Vector3(2, 4, 1));
    engine::Rect r(1, 2, 3, 4);
    EXPECT_EQ(DebugDrawHandles::DrawHandlesRectangleXY(nullptr, r, engine::Color::Red()).width, 3.0f);
}
