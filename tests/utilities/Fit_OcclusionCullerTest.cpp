// Frustum culling of renderer groups.
#include <gtest/gtest.h>

#include "UtilitiesTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/math/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "utilities/Components/OcclusionCuller.h"

using engine::GameObject;
using engine::MeshRenderer;
using engine::Vector3;
using Utilities::Components::OcclusionCulledRenderer;
using Utilities::Components::OcclusionCuller;

namespace {

// Checks that groups of renderers are switched on and off by what the main camera sees. SetUp
// makes a tagged camera and then a culler; the tests add renderers, join them into groups, step
// frames and read the enabled flags. The camera starts out facing +z, so a renderer at z 10 is in
// view and one at z -10 is behind it. A group must get its fields while its object is inactive,
// since waking is when it uses them.
class CullTest : public UtilitiesTest {
protected:
    void SetUp() override {
        UtilitiesTest::SetUp();
        GameObject* camGo = GameObject::Create("Camera");
        camGo->SetTag("MainCamera");
        cam = camGo->AddComponent<engine::Camera>();  // at the origin, looking along +z
        culler = GameObject::Create("Culler")->AddComponent<OcclusionCuller>();
    }
    MeshRenderer* MakeRenderer(const std::string& name, const Vector3& pos, engine::Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetPosition(pos);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetLocalBounds(engine::Bounds(Vector3::Zero(), Vector3::One()));
        return r;
    }
    // A group of the given renderers on the first one's object, its fields set before it wakes.
    OcclusionCulledRenderer* MakeGroup(std::vector<MeshRenderer*> rs, bool isStatic) {
        // The list must not be empty, because front() of an empty vector is undefined.
        GameObject* host = rs.front()->gameObject();
        // On an active object the component would wake inside AddComponent, with isStatic and
        // renderers still unset.
        host->SetActive(false);
        auto* g = host->AddComponent<OcclusionCulledRenderer>();
        g->isStatic = isStatic;
        for (MeshRenderer* r : rs) g->renderers.emplace_back(r);
        host->SetActive(true);
        return g;
    }
    engine::Camera* cam = nullptr;
    OcclusionCuller* culler = nullptr;
};

TEST_F(CullTest, CameraMovesDriveTheTests) {
    MeshRenderer* front = MakeRenderer("Front", Vector3(0, 0, 10));
    MeshRenderer* back = MakeRenderer("Back", Vector3(0, 0, -10));
    MakeGroup({front}, false);
    MakeGroup({back}, false);
    Steps(1);
    EXPECT_TRUE(culler->initialized);
    EXPECT_EQ(culler->Instance(), culler);
    EXPECT_TRUE(front->enabled());
    EXPECT_FALSE(back->enabled());
    EXPECT_EQ(culler->visibleCount, 1);
    // With the camera still nothing changes, however the objects move.
    front->transform()->SetPosition(Vector3(0, 0, -20));
    // Both objects have now changed sides, so a re-test without a camera move would flip both
    // flags.
    back->transform()->SetPosition(Vector3(0, 0, 20));
    Steps(2);
    EXPECT_TRUE(front->enabled());
    EXPECT_FALSE(back->enabled());
    // A turn re-tests.
    cam->transform()->SetRotation(engine::Quaternion::Euler(0, 180, 0));
    // The camera faces -z, with Front ahead at -20 and Back behind at 20. The flags come out as
    // they were, so it is the turn back below, which reverses both, that proves the re-test.
    Steps(1);
    EXPECT_TRUE(front->enabled());
    EXPECT_FALSE(back->enabled());
    cam->transform()->SetRotation(engine::Quaternion::Identity());
    Steps(1);
    EXPECT_FALSE(front->enabled());
    EXPECT_TRUE(back->enabled());
}

TEST_F(CullTest, GroupWithOneVisibleRendererStaysWhole) {
    MeshRenderer* in = MakeRenderer("In", Vector3(0, 0, 10));
    MeshRenderer* out = MakeRenderer("Out", Vector3(0, 0, -10));
    // One renderer in view is enough to keep the other one on, although alone it would be hidden.
    OcclusionCulledRenderer* g = MakeGroup({in, out}, false);
    Steps(1);
    EXPECT_TRUE(in->enabled());
    EXPECT_TRUE(out->enabled());
    EXPECT_TRUE(g->InsideCamera(cam));
}

TEST_F(CullTest, StaticGroupIsTestedOnceAtCreation) {
    // The culler has to be running before the group wakes, because a static group is tested at
    // that moment and no step follows before the check.
    Steps(1);
    MeshRenderer* r = MakeRenderer("Behind", Vector3(0, 0, -10));
    OcclusionCulledRenderer* g = MakeGroup({r}, true);
    EXPECT_FALSE(r->enabled());
    // A static group stays out of the culler's list, so later camera moves don't reach it.
    EXPECT_TRUE(culler->culledRenderers().empty());
    cam->transform()->SetRotation(engine::Quaternion::Euler(0, 180, 0));
    Steps(2);
    EXPECT_FALSE(r->enabled());
    // The direct query sees the renderer in the turned view while its flag stays off: the flag
    // holds the result from creation.
    EXPECT_TRUE(g->InsideCamera(cam));
}

TEST_F(CullTest, DisablingTheCullerShowsEverythingAndDestroyUnregisters) {
    MeshRenderer* a = MakeRenderer("A", Vector3(0, 0, -10));
    MeshRenderer* b = MakeRenderer("B", Vector3(0, 0, -12));
    MakeGroup({a}, false);
    OcclusionCulledRenderer* gb = MakeGroup({b}, false);
    Steps(1);
    EXPECT_FALSE(a->enabled());
    EXPECT_EQ(culler->culledRenderers().size(), 2u);
    // Destroying the group's object takes it off the list at once, without a step, so the culler
    // keeps no entry for a dead group.
    engine::Object::DestroyImmediate(gb->gameObject());
    EXPECT_EQ(culler->culledRenderers().size(), 1u);
    culler->SetEnabled(false);
    EXPECT_TRUE(a->enabled());
}

TEST_F(CullTest, CacheRenderersBySchema) {
    engine::LogCapture logs;
    GameObject* bare = GameObject::Create("Bare");
    // No scheme is set here, so the warning below also shows that SELF is the default.
    OcclusionCulledRenderer* g = bare->AddComponent<OcclusionCulledRenderer>();
    g->CacheRenderers();
    EXPECT_TRUE(logs.Contains(engine::LogType::Warning,
                              "Bare has DistanceCulledRenderer component with SELF caching scheme but has no renderer "
                              "component!"));
    EXPECT_TRUE(g->renderers.empty());
    MeshRenderer* c1 = MakeRenderer("C1", Vector3::Zero(), bare->transform());
    MeshRenderer* c2 = MakeRenderer("C2", Vector3::Zero(), c1->transform());
    // The grandchild is inactive, so a count of two proves that the Children scheme searches below
    // the first level and includes inactive objects.
    c2->gameObject()->SetActive(false);
    g->scheme = OcclusionCulledRenderer::RendererCachingScheme::Children;
    g->CacheRenderers();
    ASSERT_EQ(g->renderers.size(), 2u);
    g->scheme = OcclusionCulledRenderer::RendererCachingScheme::Manual;
    g->renderers.clear();
    // Manual leaves the list to the caller: the two children are still there but are not collected
    // again.
    g->CacheRenderers();
    EXPECT_TRUE(g->renderers.empty());
    // A group without renderers counts as not visible.
    EXPECT_FALSE(g->IsVisible());
}

}  // namespace
