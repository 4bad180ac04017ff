// Obstacles: set-up, the staged break, the end obstacle's win, crystals and barrels.
#include <gtest/gtest.h>

#include <cmath>

#include "LevelObjTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/Obstacle/Barrel.h"
#include "game/Obstacle/BarrelPiece.h"
#include "game/Obstacle/ObsCrystal.h"
#include "game/Obstacle/Obstacle.h"
#include "game/Player/DiggerVisual.h"
#include "game/Player/StatDigger.h"

namespace {

using levelobjtest::BusLog;
using levelobjtest::LevelObjTest;
using Zedad::EventCMD;

// An obstacle as a level holds one: an animator with "break", a model of two mesh parts (the second
// without a renderer), a hidden break effect and crack particles under `particle`.
template <class T>
T* MakeObstacle(const std::string& name, float time, bool isEnd = false, engine::Material** shared = nullptr) {
    auto* root = engine::GameObject::Create(name);
    auto* ob = root->AddComponent<T>();
    auto* animator = root->AddComponent<engine::Animator>();
    auto* ctrl = engine::AnimatorController::Create();
    ctrl->AddState("idle", 1.0f, true);
    ctrl->AddState("break", 1.0f);
    animator->SetRuntimeAnimatorController(ctrl);
    ob->animator = animator;

    auto* model = engine::GameObject::Create("Model", root->transform());
    auto* partA = engine::GameObject::Create("PartA", model->transform());
    auto* mat = engine::Material::Create();
    mat->SetColor("_EmissionColor", engine::Color(0.2f, 0.1f, 0.0f, 1.0f));
    mat->SetColor("_Color", engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    partA->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mat);
    engine::GameObject::Create("PartB", model->transform());
    ob->model = model;
    if (shared) *shared = mat;

    ob->effectBreak = engine::GameObject::Create("EffectBreak", root->transform());
    auto* particle = engine::GameObject::Create("Particles", root->transform());
    for (const char* n : {"Crack1", "Crack2"}) {
        auto* ps = engine::GameObject::Create(n, particle->transform())->AddComponent<engine::ParticleSystem>();
        ps->main().playOnAwake = false;
    }
    engine::GameObject::Create("NoParticles", particle->transform());
    ob->particle = particle;
    ob->time = time;
    ob->isObstacleEnd = isEnd;
    return ob;
}

template <class T>
T* BuildObstacle(const std::string& name, float time, bool isEnd = false, engine::Material** shared = nullptr) {
    engine::BuildScope scope;
    return MakeObstacle<T>(name, time, isEnd, shared);
}

float Crack(Obstacle* ob) { return ob->mats.at(0)->GetFloat("_CrackStrength"); }

TEST_F(LevelObjTest, ObstacleSetUpCopiesMaterialsAndMakesTriggerParts) {
    engine::Material* shared = nullptr;
    Obstacle* ob = BuildObstacle<Obstacle>("Rock", 1.0f, false, &shared);
    EXPECT_FALSE(ob->effectBreak->activeSelf());
    ASSERT_EQ(ob->mats.size(), 1u) << "the part without a renderer gets no material";
    EXPECT_NE(ob->mats[0].Get(), shared);
    auto* renderer = ob->model->transform()->GetChild(0)->gameObject()->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(renderer->sharedMaterial(), ob->mats[0].Get());
    EXPECT_EQ(ob->particles.size(), 2u);
    ASSERT_EQ(ob->colliders.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* part = ob->model->transform()->GetChild(i)->gameObject();
        EXPECT_EQ(part->tag(), "Obstacle");
        auto* col = part->GetComponent<engine::MeshCollider>();
        ASSERT_NE(col, nullptr);
        EXPECT_EQ(ob->colliders[i].Get(), col);
        EXPECT_TRUE(col->convex());
        EXPECT_TRUE(col->isTrigger());
        EXPECT_TRUE(col->enabled());
    }
}

TEST_F(LevelObjTest, ObstacleBreaksInStagesAndSwitchesOffTwoSecondsLater) {
    Obstacle* ob = BuildObstacle<Obstacle>("Rock", 1.0f);
    BusLog bus;
    bus.Listen({EventCMD::EVENT_POPUP_WIN});
    Steps(1);
    const float t0 = engine::Time::time();
    ob->Break(ob->time);
    EXPECT_TRUE(ob->animator->GetCurrentAnimatorStateInfo(0).IsName("break"));
    for (auto& c : ob->colliders) EXPECT_FALSE(c->enabled());

    // Crack values in the order they appear, with the time each first shows.
    std::vector<std::pair<float, float>> cracks;
    bool particlesPlayed = false;
    float modelHiddenAt = -1, offAt = -1;
    for (int i = 0; i < 200 && offAt < 0; ++i) {
        Steps(1);
        const float at = engine::Time::time() - t0;
        if (ob->mats[0]->HasProperty("_CrackStrength")) {
            float v = Crack(ob);
            if (cracks.empty() || cracks.back().second != v) cracks.emplace_back(at, v);
        }
        particlesPlayed = particlesPlayed || ob->particles[0]->isPlaying();
        if (modelHiddenAt < 0 && !ob->model->activeSelf()) {
            modelHiddenAt = at;
            EXPECT_TRUE(ob->effectBreak->activeSelf());
        }
        if (!ob->gameObject()->activeSelf()) offAt = at;
    }
    const std::vector<std::pair<float, float>> expected = {{0.3f, 0.1f}, {0.5f, 0.3f}, {0.7f, 0.6f}, {0.9f, 1.0f}};
    ASSERT_EQ(cracks.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(cracks[i].first, expected[i].first, 0.021f) << i;
        EXPECT_FLOAT_EQ(cracks[i].second, expected[i].second) << i;
    }
    EXPECT_TRUE(particlesPlayed);
    EXPECT_NEAR(modelHiddenAt, 1.0f, 0.021f);
    EXPECT_NEAR(offAt, 3.0f, 0.021f);
    EXPECT_EQ(bus.Count(EventCMD::EVENT_POPUP_WIN), 0u);
}

// Every kind of obstacle marked as the level's end raises the win when its break completes.
TEST_F(LevelObjTest, ObstacleEndOfLevelRaisesTheWinForEveryKind) {
    struct Case {
        const char* name;
        Obstacle* (*make)();
    };
    const Case cases[] = {
        {"stone", [] { return static_cast<Obstacle*>(BuildObstacle<Obstacle>("End", 1.0f, true)); }},
        {"crystal", [] { return static_cast<Obstacle*>(BuildObstacle<ObsCrystal>("End", 1.0f, true)); }},
        {"barrel piece",
         [] {
             engine::BuildScope scope;
             auto* piece = MakeObstacle<BarrelPiece>("End", 1.0f, true);
             auto* barrel = engine::GameObject::Create("Barrel")->AddComponent<Barrel>();
             barrel->pieces.emplace_back(piece);
             return static_cast<Obstacle*>(piece);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine::Reset();
        Zedad::ManagerEvent::ClearEvent();
        Obstacle* ob = c.make();
        BusLog bus;
        bus.Listen({EventCMD::EVENT_POPUP_WIN});
        Steps(1);
        ob->Break(1.0f);
        Steps(49);
        EXPECT_EQ(bus.Count(EventCMD::EVENT_POPUP_WIN), 0u);
        Steps(1);
        EXPECT_EQ(bus.Count(EventCMD::EVENT_POPUP_WIN), 1u);
        Steps(120);
        EXPECT_EQ(bus.Count(EventCMD::EVENT_POPUP_WIN), 1u);
    }
}

// t = 1.2 s: the flash runs from 0.72 s to 1.2 s; the twists start at 0.48, 0.72 and 0.96 s, each after
// the previous one has ended, so they add up to 30 degrees.
TEST_F(LevelObjTest, ObstacleCrystalFlashesFromBlackAndTwistsThirtyDegrees) {
    const float t = 1.2f;
    ObsCrystal* crystal = BuildObstacle<ObsCrystal>("Crystal", t);
    Steps(1);
    const float t0 = engine::Time::time();
    crystal->Break(t);
    std::vector<std::pair<float, float>> flashes;  // (time, red channel) at each colour change
    float last = crystal->mats[0]->GetColor("_Color").r;
    for (int i = 0; i < 70; ++i) {
        Steps(1);
        float r = crystal->mats[0]->GetColor("_Color").r;
        if (r != last) flashes.emplace_back(engine::Time::time() - t0, r);
        last = r;
    }
    ASSERT_GE(flashes.size(), 4u);
    EXPECT_FLOAT_EQ(flashes[0].second, 0.0f) << "the first change is to black";
    EXPECT_GE(flashes.front().first, 0.6f * t + 0.05f - 0.021f);
    EXPECT_LE(flashes.back().first, t + 0.021f);
    for (size_t i = 1; i < flashes.size(); ++i) {
        EXPECT_FLOAT_EQ(flashes[i].second, flashes[i - 1].second == 0.0f ? 1.0f : 0.0f);
        EXPECT_GE(flashes[i].first - flashes[i - 1].first, 0.05f - 1e-4f);
    }
    EXPECT_NEAR(crystal->transform()->eulerAngles().z, 30.0f, 0.01f);
}

// The frame times a player's device may run at.
constexpr float kFrameTimes[] = {0.005f, 0.01f, 0.0167f, 0.02f, 0.033f, 0.05f};

// Frames from the hit (the hit's own frame is frame 1) to the first frame whose elapsed time reaches
// `at`: the frame in which a timed step of that length must show.
int FrameReaching(float at, float dt) {
    int n = 1;
    double elapsed = dt;
    while (elapsed + 1e-6 < at) {
        elapsed += dt;
        ++n;
    }
    return n;
}

// Each crack stage shows in the frame its threshold is reached, not a frame later, at any frame time.
TEST_F(LevelObjTest, ObstacleCracksStartAtTheirThresholdsAtEveryFrameTime) {
    for (float dt : kFrameTimes) {
        for (float t : {0.5f, 1.0f, 1.3f, 2.5f}) {
            SCOPED_TRACE("dt " + std::to_string(dt) + ", t " + std::to_string(t));
            engine::Engine::Reset();
            Obstacle* ob = BuildObstacle<Obstacle>("Rock", t);
            Steps(1, dt);
            ob->Break(t);
            std::vector<std::pair<int, float>> cracks;  // (frame, value) at each change
            for (int frame = 1; frame <= FrameReaching(t, dt) + 1; ++frame) {
                Steps(1, dt);
                if (!ob->mats[0]->HasProperty("_CrackStrength")) continue;
                const float v = Crack(ob);
                if (cracks.empty() || cracks.back().second != v) cracks.emplace_back(frame, v);
            }
            const std::pair<float, float> stages[] = {{0.3f, 0.1f}, {0.5f, 0.3f}, {0.7f, 0.6f}, {0.9f, 1.0f}};
            std::vector<std::pair<int, float>> expected;
            for (auto [at, value] : stages) {
                const int frame = FrameReaching(at * t, dt);
                // Two thresholds within one frame: the later value is what shows.
                if (!expected.empty() && expected.back().first == frame) expected.back().second = value;
                else expected.emplace_back(frame, value);
            }
            EXPECT_EQ(cracks, expected);
        }
    }
}

// Twists that follow each other (t of 1 s or more) add up to exactly 30 degrees at any frame time, also
// when a twist's start falls in the frame in which the one before it ends.
TEST_F(LevelObjTest, ObstacleCrystalTwistsAddUpToThirtyAtEveryFrameTime) {
    for (float dt : kFrameTimes) {
        for (float t : {1.0f, 1.1f, 1.25f, 1.5f, 2.0f}) {
            SCOPED_TRACE("dt " + std::to_string(dt) + ", t " + std::to_string(t));
            engine::Engine::Reset();
            ObsCrystal* crystal = BuildObstacle<ObsCrystal>("Crystal", t);
            Steps(1, dt);
            crystal->Break(t);
            Steps(static_cast<int>(std::ceil((t + 0.5f) / dt)), dt);
            EXPECT_NEAR(crystal->transform()->eulerAngles().z, 30.0f, 1e-3f);
        }
    }
    // A shorter break overlaps them: each starts from where the one before has got to.
    engine::Engine::Reset();
    ObsCrystal* quick = BuildObstacle<ObsCrystal>("Crystal", 0.5f);
    Steps(1);
    quick->Break(0.5f);
    Steps(60);
    EXPECT_LT(quick->transform()->eulerAngles().z, 29.0f);
    EXPECT_GT(quick->transform()->eulerAngles().z, 20.0f);
}

// At t the break effect shows with one stone-break sound; a barrel piece adds a second with its blast.
TEST_F(LevelObjTest, ObstacleBreakSoundsOncePerEffect) {
    for (bool piece : {false, true}) {
        SCOPED_TRACE(piece ? "barrel piece" : "stone");
        engine::Engine::Reset();
        Zedad::ManagerEvent::ClearEvent();
        levelobjtest::AudioRig audio;
        Obstacle* ob = nullptr;
        {
            engine::BuildScope scope;
            audio = levelobjtest::AudioRig::Make(3);
            if (piece) {
                auto* p = MakeObstacle<BarrelPiece>("Piece", 1.0f);
                engine::GameObject::Create("Barrel")->AddComponent<Barrel>()->pieces.emplace_back(p);
                ob = p;
            } else {
                ob = MakeObstacle<Obstacle>("Rock", 1.0f);
            }
        }
        Steps(1);
        ob->Break(1.0f);
        Steps(49);
        EXPECT_EQ(audio.PlayingBreaks(), 0);
        Steps(1);
        EXPECT_EQ(audio.PlayingBreaks(), piece ? 2 : 1);
    }
}

// Content without stone-break clips, or a level started without the audio manager: the break goes on.
TEST_F(LevelObjTest, ObstacleBreaksWithoutClipsOrAudioManager) {
    for (bool withManager : {true, false}) {
        SCOPED_TRACE(withManager ? "empty clip list" : "no audio manager");
        engine::Engine::Reset();
        Obstacle* ob = nullptr;
        {
            engine::BuildScope scope;
            if (withManager) levelobjtest::AudioRig::Make(0);
            ob = MakeObstacle<Obstacle>("Rock", 0.5f);
        }
        Steps(1);
        ob->Break(0.5f);
        Steps(30);
        EXPECT_TRUE(ob->effectBreak->activeSelf());
        EXPECT_FALSE(ob->model->activeSelf());
    }
}

// Counts the break effects a piece shows.
class CountingPiece : public BarrelPiece {
public:
    int effects = 0;
    void ShowEffect() override {
        ++effects;
        BarrelPiece::ShowEffect();
    }
};

struct BarrelRig {
    Barrel* barrel = nullptr;
    std::vector<CountingPiece*> pieces;
};

BarrelRig BuildBarrel(int n, float time) {
    BarrelRig r;
    engine::BuildScope scope;
    r.barrel = engine::GameObject::Create("Barrel")->AddComponent<Barrel>();
    for (int i = 0; i < n; ++i) {
        auto* p = MakeObstacle<CountingPiece>("Piece" + std::to_string(i), time);
        p->transform()->SetParent(r.barrel->transform());
        r.barrel->pieces.emplace_back(p);
        r.pieces.push_back(p);
    }
    return r;
}

TEST_F(LevelObjTest, ObstacleBarrelPieceHurtsTheDrillOnceAndSetsOffTheOthersInTurn) {
    BarrelRig r = BuildBarrel(4, 1.0f);
    BusLog bus;
    bus.Listen({EventCMD::EVENT_PLAYER_HIT});
    Steps(1);
    for (auto* p : r.pieces) EXPECT_EQ(p->barrel.Get(), r.barrel);
    CountingPiece* b = r.pieces[1];
    const float t0 = engine::Time::time();
    b->Break(1.0f);
    Steps(50);
    EXPECT_EQ(bus.Count(EventCMD::EVENT_PLAYER_HIT), 1u);
    EXPECT_EQ(b->effects, 2) << "the base step and the blast each show the effect";
    EXPECT_FALSE(b->model->activeSelf());
    // A at +0.05 s, C at +0.10 s, D at +0.15 s.
    std::vector<float> goneAt(4, -1.0f);
    for (int i = 0; i < 12; ++i) {
        Steps(1);
        for (int k : {0, 2, 3})
            if (goneAt[k] < 0 && !r.pieces[k]->model->activeSelf()) goneAt[k] = engine::Time::time() - t0 - 1.0f;
    }
    EXPECT_NEAR(goneAt[0], 0.05f, 0.011f);
    EXPECT_NEAR(goneAt[2], 0.10f, 0.011f);
    EXPECT_NEAR(goneAt[3], 0.15f, 0.011f);
    for (int k : {0, 2, 3}) {
        EXPECT_EQ(r.pieces[k]->effects, 1);
        EXPECT_TRUE(r.pieces[k]->colliders[0]->enabled()) << "chained pieces keep their colliders";
        EXPECT_TRUE(r.pieces[k]->gameObject()->activeSelf());
    }
    EXPECT_EQ(bus.Count(EventCMD::EVENT_PLAYER_HIT), 1u) << "chained pieces do not hurt the drill";
    Steps(120);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_TRUE(r.pieces[0]->gameObject()->activeSelf());
}

// The drill's contact with a piece's mesh part breaks the piece; its blast costs the drill one hit point.
TEST_F(LevelObjTest, ObstacleBarrelPieceMetByTheDrillCostsOneHitPoint) {
    BarrelRig r = BuildBarrel(2, 0.5f);
    DiggerVisual* drill = nullptr;
    {
        engine::BuildScope scope;
        drill = engine::GameObject::Create("Drill")->AddComponent<DiggerVisual>();
    }
    Steps(1);
    StatDigger::SetHpDiggerCurrent(5);
    drill->OnTriggerEnter(r.pieces[0]->colliders[0].Get());
    EXPECT_FALSE(r.pieces[0]->colliders[0]->enabled());
    Steps(24);
    EXPECT_EQ(StatDigger::HpDiggerCurrent(), 5);
    Steps(1);
    EXPECT_EQ(StatDigger::HpDiggerCurrent(), 4);
    Steps(10);
    EXPECT_FALSE(r.pieces[1]->model->activeSelf()) << "the other piece went off";
    EXPECT_EQ(StatDigger::HpDiggerCurrent(), 4);
}

// A second piece broken later sets off every other piece again, also those that already went off.
TEST_F(LevelObjTest, ObstacleBarrelEachHitSetsOffEveryOtherPieceAgain) {
    BarrelRig r = BuildBarrel(3, 0.5f);
    BusLog bus;
    bus.Listen({EventCMD::EVENT_PLAYER_HIT});
    Steps(1);
    r.pieces[0]->Break(0.5f);
    Steps(10);
    r.pieces[1]->Break(0.5f);  // still standing, breaking on its own
    Steps(100);
    EXPECT_EQ(bus.Count(EventCMD::EVENT_PLAYER_HIT), 2u);
    EXPECT_EQ(r.pieces[0]->effects, 3) << "its base step, its blast, then the second piece's chain";
    EXPECT_EQ(r.pieces[1]->effects, 3) << "the first piece's chain, then its base step and blast";
    EXPECT_EQ(r.pieces[2]->effects, 2) << "set off by each of the two blasts";
    for (auto* p : r.pieces) EXPECT_FALSE(p->model->activeSelf());
}

TEST_F(LevelObjTest, ObstacleBarrelPieceFlickersItsEmissionAndRestoresIt) {
    BarrelRig r = BuildBarrel(1, 1.0f);
    CountingPiece* p = r.pieces[0];
    engine::Material* m = p->mats[0].Get();
    const engine::Color initial = m->GetColor("_EmissionColor");
    Steps(1);
    p->Break(1.0f);
    std::vector<float> reds;  // red channel of the emission at each change
    float last = initial.r;
    for (int i = 0; i < 55; ++i) {
        Steps(1);
        float v = m->GetColor("_EmissionColor").r;
        if (v != last) reds.push_back(v);
        last = v;
    }
    EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
    ASSERT_GE(reds.size(), 4u);
    EXPECT_FLOAT_EQ(reds[0], 1.0f) << "white first";
    for (size_t i = 1; i < reds.size(); ++i) EXPECT_FLOAT_EQ(reds[i], reds[i - 1] == 1.0f ? initial.r : 1.0f);
    EXPECT_EQ(m->GetColor("_EmissionColor"), initial) << "back to the initial colour at the end";
}

TEST_F(LevelObjTest, ObstacleFlickerSkipsAMaterialWithoutEmission) {
    BarrelRig r = BuildBarrel(1, 1.0f);
    auto* plain = engine::Material::Create();
    engine::LogCapture logs;
    r.pieces[0]->Flicker(plain, 0.3f);
    EXPECT_TRUE(logs.Contains("Material này không có thuộc tính _EmissionColor"));
    EXPECT_FALSE(plain->IsKeywordEnabled("_EMISSION"));
}

}  // namespace
