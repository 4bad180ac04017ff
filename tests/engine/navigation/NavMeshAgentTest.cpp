#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"

using namespace engine;

namespace {
class NavTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        // An L of walkable ground: a strip along x and one along z, meeting at the origin.
        NavMesh::AddArea(Bounds(Vector3(5, 0, 0), Vector3(12, 1, 2)));
        NavMesh::AddArea(Bounds(Vector3(0, 0, 5), Vector3(2, 1, 12)));
        GameObject* go = GameObject::Create("walker");
        agent = go->AddComponent<NavMeshAgent>();
        agent->SetSpeed(2.0f);
    }
    void TearDown() override { Engine::Reset(); }
    void Steps(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) Engine::Step(dt);
    }
    Vector3 Position() const { return agent->transform()->position(); }
    NavMeshAgent* agent = nullptr;
};
}  // namespace

TEST_F(NavTest, WalksStraightToItsDestinationAtItsSpeed) {
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination(Vector3(8, 0, 0)));
    Steps(25);  // half a second at 2 units per second
    EXPECT_NEAR(Position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(agent->velocity().x, 2.0f, 1e-3f);
    EXPECT_NEAR(agent->remainingDistance(), 7.0f, 1e-3f);
    Steps(200);
    EXPECT_NEAR(Position().x, 8.0f, 1e-4f);
    EXPECT_EQ(agent->velocity(), Vector3::Zero());

    agent->SetStoppingDistance(1.5f);
    ASSERT_TRUE(agent->SetDestination(Vector3(0, 0, 0)));
    Steps(300);
    EXPECT_NEAR(Position().x, 1.5f, 1e-4f);
}

TEST_F(NavTest, StoppedAgentKeepsItsPathAndStandsUntilLetGo) {
    agent->SetDestination(Vector3(4, 0, 0));
    Steps(10);
    agent->SetIsStopped(true);
    const Vector3 held = Position();
    Steps(20);
    EXPECT_EQ(Position(), held);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->velocity(), Vector3::Zero());
    agent->SetIsStopped(false);
    Steps(200);
    EXPECT_NEAR(Position().x, 4.0f, 1e-4f);
}

TEST_F(NavTest, RefusesWhatLiesOffTheMesh) {
    LogCapture logs;
    EXPECT_FALSE(agent->SetDestination(Vector3(5, 0, 5)));  // between the arms of the L
    EXPECT_TRUE(logs.Contains(LogType::Warning, "not on the navigation mesh"));
    EXPECT_FALSE(agent->hasPath());

    // The straight line from one arm to the other cuts the corner: the agent stops at the edge.
    agent->Warp(Vector3(4, 0, 0));
    ASSERT_TRUE(agent->SetDestination(Vector3(0, 0, 4)));
    Steps(100);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_TRUE(NavMesh::Contains(Position()));
    EXPECT_GT(Position().x, 1.0f);

    // Off the mesh (or switched off) the agent takes no orders.
    agent->transform()->SetPosition(Vector3(5, 0, 5));
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination(Vector3(8, 0, 0)));
    agent->SetIsStopped(true);
    EXPECT_FALSE(agent->isStopped());
    EXPECT_TRUE(logs.Contains(LogType::Error, "isStopped can only be set"));
    agent->transform()->SetPosition(Vector3(2, 0, 0));
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->Warp(Vector3(3, 0, 0)));
    EXPECT_EQ(NavMesh::AddArea(Bounds(Vector3(0, 0, 0), Vector3(-1, 1, 1))), 0);
}
