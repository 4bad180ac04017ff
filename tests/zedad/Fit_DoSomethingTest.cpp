// Editor tools over an object tree: shadows, colliders and mesh renderers.
#include <gtest/gtest.h>

#include "ZedadTestUtil.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "zedad/Etc/DoSomething.h"

using engine::BoxCollider;
using engine::GameObject;
using engine::MeshCollider;
using engine::MeshRenderer;

namespace {

// The tree gives the tools one object of each kind: Root has a mesh renderer and no collider, A a
// box collider and no renderer, B a renderer with a mesh collider, C neither. B hangs two levels
// below Root, where the tool sits, so a tool that stopped at direct children would miss it.
class DoSomethingTest : public ZedadTest {
protected:
    void SetUp() override {
        ZedadTest::SetUp();
        root = GameObject::Create("Root");
        tool = root->AddComponent<DoSomething>();
        a = GameObject::Create("A", root->transform());
        b = GameObject::Create("B", a->transform());
        c = GameObject::Create("C", root->transform());
        rootMesh = root->AddComponent<MeshRenderer>();
        bMesh = b->AddComponent<MeshRenderer>();
        aBox = a->AddComponent<BoxCollider>();
        bMeshCol = b->AddComponent<MeshCollider>();
    }
    GameObject *root = nullptr, *a = nullptr, *b = nullptr, *c = nullptr;
    DoSomething* tool = nullptr;
    MeshRenderer *rootMesh = nullptr, *bMesh = nullptr;
    BoxCollider* aBox = nullptr;
    MeshCollider* bMeshCol = nullptr;
};

TEST_F(DoSomethingTest, ShadowsAndMeshesOffThroughTheWholeTree) {
    tool->Do();
    EXPECT_EQ(rootMesh->shadowCastingMode(), engine::ShadowCastingMode::Off);
    EXPECT_EQ(bMesh->shadowCastingMode(), engine::ShadowCastingMode::Off);
    tool->RemoveMesh();
    EXPECT_FALSE(rootMesh->enabled());
    EXPECT_FALSE(bMesh->enabled());
}

TEST_F(DoSomethingTest, RemoveThenAddColliders) {
    tool->RemoveCollider();
    EXPECT_FALSE(aBox->enabled());
    // The mesh collider is looked up again instead of read through bMeshCol, because removal takes
    // it off B altogether, while the box on A is merely disabled and its pointer stays usable.
    EXPECT_EQ(b->GetComponent<MeshCollider>(), nullptr);
    // Disabled colliders are enabled again and nothing is added beside them; objects with a mesh
    // renderer and no collider get a mesh collider; plain objects get nothing.
    tool->AddCollider();
    EXPECT_TRUE(aBox->enabled());
    // One collider means the old box was switched back on; a second one would show that A had been
    // treated as having none.
    EXPECT_EQ(a->GetComponents<engine::Collider>().size(), 1u);
    EXPECT_NE(b->GetComponent<MeshCollider>(), nullptr);
    EXPECT_NE(root->GetComponent<MeshCollider>(), nullptr);
    EXPECT_EQ(c->GetComponent<engine::Collider>(), nullptr);
    tool->RemoveEasyCollider();
}

}  // namespace
