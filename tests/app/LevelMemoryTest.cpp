// Many rounds in one process: what each level builds is freed when it is unloaded, so the engine's
// object and asset counts do not grow from round to round.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <string>

#include "app/lib/Runner.h"
#include "engine/base/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace {

struct Counts {
    size_t objects = 0, meshes = 0, materials = 0, controllers = 0;
    std::map<std::string, size_t> byType;
    bool operator==(const Counts& o) const { return byType == o.byType; }
};

Counts Count() {
    Counts c;
    for (engine::Object* o : engine::Object::AllObjects()) {
        if (o->IsDestroyed()) continue;
        ++c.objects;
        ++c.byType[o->TypeName()];
        c.meshes += dynamic_cast<engine::Mesh*>(o) != nullptr;
        c.materials += dynamic_cast<engine::Material*>(o) != nullptr;
        c.controllers += dynamic_cast<engine::AnimatorController*>(o) != nullptr;
    }
    return c;
}

std::ostream& operator<<(std::ostream& out, const Counts& c) {
    out << c.objects << " objects, " << c.meshes << " meshes, " << c.materials << " materials, " << c.controllers
        << " animator controllers;";
    for (const auto& [type, n] : c.byType) out << " " << type << " " << n;
    return out;
}

}  // namespace

TEST(LevelMemory, ObjectAndAssetCountsStayFlatOverManyRounds) {
    engine::Debug::SetEchoToStderr(false);
    std::string tmpl = (std::filesystem::temp_directory_path() / "digger-memory-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    digger::ResetForNextRun();
    digger::Options options;
    options.dataFolder = tmpl;
    options.level = 1;
    options.rounds = 18;  // the six levels three times over
    options.maxFrames = 100000;
    digger::GameRun run;
    std::string error;
    ASSERT_TRUE(run.Start(options, error)) << error;
    // The counts a few frames into each level, by its place in the six.
    std::map<int, std::vector<Counts>> byLevel;
    int handle = 0, framesIn = 0, loads = 0;
    while (run.Step()) {
        engine::Scene* scene = engine::SceneManager::GetActiveScene();
        if (scene == nullptr) continue;
        if (scene->handle() != handle) {
            handle = scene->handle();
            framesIn = 0;
            ++loads;
        }
        if (++framesIn == 5 && scene->name().rfind("TunnelScene_Level_", 0) == 0) byLevel[scene->name().back() - '0'].push_back(Count());
    }
    const digger::RunReport report = run.Finish();
    ASSERT_EQ(report.rounds.size(), 18u);
    for (const auto& [level, seen] : byLevel) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_EQ(seen.size(), 3u);
        // The first visit may make what lasts for the run (pools, the curtain); later visits add nothing.
        EXPECT_EQ(seen[1], seen[2]);
        EXPECT_EQ(seen[0].meshes, seen[2].meshes);
        EXPECT_EQ(seen[0].controllers, seen[2].controllers);
    }
    digger::ResetForNextRun();
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
    engine::Debug::SetEchoToStderr(true);
}
