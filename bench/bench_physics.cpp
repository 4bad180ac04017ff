// One physics step over a level-sized scene: 1,000 colliders, nearly all static, a few moving.
#include <benchmark/benchmark.h>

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
    void OnTriggerEnter(Collider*) override { ++enters; }
};

struct Scene {
    std::vector<Ref<Transform>> movers;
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

void BM_PhysicsStep(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    Engine::Reset();
    const int total = static_cast<int>(state.range(0));
    const int moving = 10;
    Scene scene = BuildTunnel(total - moving, moving);
    for (auto _ : state) {
        for (auto& t : scene.movers) t->Translate(Vector3(0.0f, 0.0f, 0.1f), Space::World);
        Physics::Simulate(0.02f);
    }
    state.counters["colliders"] = Physics::colliderCount();
    Engine::Reset();
}
BENCHMARK(BM_PhysicsStep)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    Engine::Reset();
    BuildTunnel(990, 10);
    float z = 0.0f;
    for (auto _ : state) {
        z = z > 1400.0f ? 0.0f : z + 1.0f;
        benchmark::DoNotOptimize(Physics::CheckSphere(Vector3(0.0f, 0.5f, z), 0.5f));
    }
    Engine::Reset();
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMicrosecond);

}  // namespace
