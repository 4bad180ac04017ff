// The physics step and the overlap queries, each beside a hand-written loop over flat arrays that finds
// the same overlaps by brute force (a yardstick for the machine, measured in the same run).
//  - BM_PhysicsStep/n: a level-like tunnel of n colliders, nearly all static, 10 kinematic movers.
//  - BM_PhysicsStepGrid/n: n colliders on a square grid; 1 % are kinematic movers crossing it and 1 % of
//    the static ones are moved by a script every step (the growth figure: run it at 1k to 20k).
//  - BM_OverlapSphere / BM_CheckSphere: queries along the tunnel of 1,000 colliders.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/AllocsPerIter.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

class CountContacts : public ScriptBehaviour {
public:
    int enters = 0;
    int stays = 0;
    void OnTriggerEnter(Collider*) override { ++enters; }
    void OnTriggerStay(Collider*) override { ++stays; }
};

struct Scene {
    std::vector<Ref<Transform>> movers;
    std::vector<Ref<Transform>> scripted;  // static colliders a script moves
    std::vector<Vector3> scriptedHome;
};

// A tunnel along z: static obstacles, coins and ground pieces, a drill-like kinematic trigger and some
// falling bodies.
Scene BuildTunnel(int staticCount, int movingCount) {
    Scene scene;
    for (int i = 0; i < staticCount; ++i) {
        GameObject* go = GameObject::Create("static");
        float z = static_cast<float>(i) * 1.5f;
        float x = static_cast<float>((i * 7) % 5) - 2.0f;
        go->transform()->SetPosition(Vector3(x, static_cast<float>(i % 3), z));
        switch (i % 3) {
            case 0: go->AddComponent<BoxCollider>()->SetSize(Vector3(1.0f, 1.0f, 1.0f)); break;
            case 1: go->AddComponent<SphereCollider>()->SetIsTrigger(true); break;
            default: go->AddComponent<MeshCollider>()->SetIsTrigger(true); break;
        }
    }
    for (int i = 0; i < movingCount; ++i) {
        GameObject* go = GameObject::Create("mover");
        go->transform()->SetPosition(Vector3(0.0f, 1.0f, static_cast<float>(i) * 150.0f));
        auto* cap = go->AddComponent<CapsuleCollider>();
        cap->SetDirection(2);
        cap->SetIsTrigger(true);
        go->AddComponent<Rigidbody>()->SetIsKinematic(true);
        go->AddComponent<CountContacts>();
        scene.movers.push_back(go->transform());
    }
    return scene;
}

constexpr float kGridSpacing = 2.0f;

int GridSide(int count) { return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count)))); }

// n colliders on a square grid in the xz plane: boxes and trigger spheres; every 100th cell holds a
// kinematic trigger that crosses the grid along x, and every 100th other cell a box a script moves.
Scene BuildGrid(int count) {
    Scene scene;
    const int side = GridSide(count);
    for (int i = 0; i < count; ++i) {
        const Vector3 at(static_cast<float>(i % side) * kGridSpacing, 0.0f, static_cast<float>(i / side) * kGridSpacing);
        GameObject* go = GameObject::Create("cell");
        go->transform()->SetPosition(at);
        if (i % 100 == 0) {
            go->AddComponent<SphereCollider>()->SetIsTrigger(true);
            go->AddComponent<Rigidbody>()->SetIsKinematic(true);
            go->AddComponent<CountContacts>();
            scene.movers.push_back(go->transform());
        } else if (i % 100 == 50) {
            go->AddComponent<BoxCollider>();
            scene.scripted.push_back(go->transform());
            scene.scriptedHome.push_back(at);
        } else if (i % 2 == 0) {
            go->AddComponent<BoxCollider>()->SetSize(Vector3(1.5f, 1.0f, 1.5f));
        } else {
            go->AddComponent<SphereCollider>()->SetIsTrigger(true);
        }
    }
    return scene;
}

void MoveGrid(Scene& scene, int side, int frame) {
    const float width = static_cast<float>(side) * kGridSpacing;
    for (auto& t : scene.movers) {
        Vector3 p = t->position();
        p.x = p.x + 0.1f > width ? 0.0f : p.x + 0.1f;
        t->SetPosition(p);
    }
    const float wiggle = 0.3f * std::sin(static_cast<float>(frame) * 0.1f);
    for (size_t i = 0; i < scene.scripted.size(); ++i)
        scene.scripted[i]->SetPosition(scene.scriptedHome[i] + Vector3(wiggle, 0.0f, 0.0f));
}

void BM_PhysicsStep(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    Engine::Reset();
    const int total = static_cast<int>(state.range(0));
    const int moving = 10;
    Scene scene = BuildTunnel(total - moving, moving);
    const float length = static_cast<float>(total - moving) * 1.5f;
    Physics::Simulate(0.02f);
    alloccount::Start();
    for (auto _ : state) {
        // The movers run along the tunnel and start again at its end.
        for (auto& t : scene.movers) {
            const Vector3 p = t->position();
            t->SetPosition(Vector3(p.x, p.y, p.z + 0.1f > length ? 0.0f : p.z + 0.1f));
        }
        Physics::Simulate(0.02f);
    }
    ReportAllocsPerIter(state);
    state.counters["colliders"] = Physics::colliderCount();
    Engine::Reset();
}
BENCHMARK(BM_PhysicsStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepGrid(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    Engine::Reset();
    const int count = static_cast<int>(state.range(0));
    Scene scene = BuildGrid(count);
    int frame = 0;
    MoveGrid(scene, GridSide(count), frame++);
    Physics::Simulate(0.02f);
    alloccount::Start();
    for (auto _ : state) {
        MoveGrid(scene, GridSide(count), frame++);
        Physics::Simulate(0.02f);
    }
    ReportAllocsPerIter(state);
    state.counters["colliders"] = Physics::colliderCount();
    state.counters["s_per_collider"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Engine::Reset();
}
BENCHMARK(BM_PhysicsStepGrid)->Arg(1000)->Arg(2000)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// The hand loop: flat arrays of boxes; the movers advance and each is tested against every box.
struct FlatBoxes {
    std::vector<Vector3> mins, maxs;
    std::vector<int> movers;
};

FlatBoxes FlatTunnel(int staticCount, int movingCount) {
    FlatBoxes f;
    for (int i = 0; i < staticCount; ++i) {
        const Vector3 c(static_cast<float>((i * 7) % 5) - 2.0f, static_cast<float>(i % 3), static_cast<float>(i) * 1.5f);
        f.mins.push_back(c - Vector3(0.5f, 0.5f, 0.5f));
        f.maxs.push_back(c + Vector3(0.5f, 0.5f, 0.5f));
    }
    for (int i = 0; i < movingCount; ++i) {
        const Vector3 c(0.0f, 1.0f, static_cast<float>(i) * 150.0f);
        f.movers.push_back(static_cast<int>(f.mins.size()));
        f.mins.push_back(c - Vector3(0.5f, 0.5f, 1.0f));
        f.maxs.push_back(c + Vector3(0.5f, 0.5f, 1.0f));
    }
    return f;
}

int CountOverlaps(const FlatBoxes& f) {
    int pairs = 0;
    for (int m : f.movers)
        for (size_t j = 0; j < f.mins.size(); ++j) {
            if (static_cast<int>(j) == m) continue;
            const Vector3 &a0 = f.mins[m], &a1 = f.maxs[m], &b0 = f.mins[j], &b1 = f.maxs[j];
            pairs += a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
        }
    return pairs;
}

void BM_PhysicsStepHandLoop(benchmark::State& state) {
    const int total = static_cast<int>(state.range(0));
    FlatBoxes f = FlatTunnel(total - 10, 10);
    const float length = static_cast<float>(total - 10) * 1.5f;
    int pairs = 0;
    for (auto _ : state) {
        for (int m : f.movers) {
            const float dz = f.mins[m].z + 1.1f > length ? -f.mins[m].z - 1.0f : 0.1f;
            f.mins[m].z += dz;
            f.maxs[m].z += dz;
        }
        pairs += CountOverlaps(f);
    }
    benchmark::DoNotOptimize(pairs);
}
BENCHMARK(BM_PhysicsStepHandLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    Engine::Reset();
    BuildTunnel(990, 10);
    Physics::Simulate(0.02f);
    float z = 0.0f;
    size_t found = 0;
    for (auto _ : state) {
        z = z > 1400.0f ? 0.0f : z + 1.0f;
        found += Physics::OverlapSphere(Vector3(0.0f, 0.5f, z), 0.5f).size();
    }
    benchmark::DoNotOptimize(found);
    Engine::Reset();
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMicrosecond);

void BM_CheckSphere(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    Engine::Reset();
    BuildTunnel(990, 10);
    Physics::Simulate(0.02f);
    float z = 0.0f;
    alloccount::Start();
    for (auto _ : state) {
        z = z > 1400.0f ? 0.0f : z + 1.0f;
        benchmark::DoNotOptimize(Physics::CheckSphere(Vector3(0.0f, 0.5f, z), 0.5f));
    }
    ReportAllocsPerIter(state);
    Engine::Reset();
}
BENCHMARK(BM_CheckSphere)->Unit(benchmark::kMicrosecond);

// The hand loop: the sphere's box against every collider box in a flat array.
void BM_OverlapHandLoop(benchmark::State& state) {
    FlatBoxes f = FlatTunnel(990, 10);
    float z = 0.0f;
    int hits = 0;
    for (auto _ : state) {
        z = z > 1400.0f ? 0.0f : z + 1.0f;
        const Vector3 c(0.0f, 0.5f, z);
        for (size_t j = 0; j < f.mins.size(); ++j) {
            const Vector3 &b0 = f.mins[j], &b1 = f.maxs[j];
            hits += c.x - 0.5f <= b1.x && c.x + 0.5f >= b0.x && c.y - 0.5f <= b1.y && c.y + 0.5f >= b0.y &&
                    c.z - 0.5f <= b1.z && c.z + 0.5f >= b0.z;
        }
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_OverlapHandLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
