// Hierarchy follower, destroy tracker and the keep-or-drop object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UtilitiesTestUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "utilities/Components/DontDestroyObject.h"
#include "utilities/Components/FollowHierarchyWithOffset.h"
#include "utilities/Components/MonoTracker.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

// Checks three small scene components: one copies positions from another hierarchy, one reports
// its own destruction, and one keeps its object across scene loads or drops it when it has no
// children. The tests build small hierarchies, step frames so that the components can act, and
// then look at transforms or at references. An engine Ref turns false once its object is
// destroyed, which is how survival is tested.
class SceneToolsTest : public UtilitiesTest {
protected:
    // root -> (a, b); a -> (a0)
    Transform* MakeTree(const std::string& p, int rootKids, const Vector3& base) {
        Transform* root = GameObject::Create(p)->transform();
        root->SetPosition(base);
        for (int i = 0; i < rootKids; ++i) {
            Transform* c = GameObject::Create(p + std::to_string(i), root)->transform();
            // Child i stands i + 1 along x and is turned by 45 degrees, so a copied, kept or reset
            // transform can be told apart.
            c->SetLocalPosition(Vector3(static_cast<float>(i + 1), 0, 0));
            c->SetLocalRotation(engine::Quaternion::Euler(0, 45, 0));
        }
        return root;
    }
};

TEST_F(SceneToolsTest, FollowerCopiesPositionsAndOffsetsOnlyARootTop) {
    Transform* source = MakeTree("S", 2, Vector3(10, 0, 0));
    Transform* g = GameObject::Create("S0x", source->GetChild(0))->transform();
    g->SetLocalPosition(Vector3(0, 5, 0));
    Transform* follower = MakeTree("F", 3, Vector3::Zero());
    // The scale shows that positions are matched in world space: child 0 has to reach (11, 0, 0)
    // although its parent is doubled and moved by 100 along z.
    follower->SetLocalScale(Vector3(2, 2, 2));
    auto* f = follower->gameObject()->AddComponent<FollowHierarchyWithOffset>();
    f->target = source;
    f->offset = Vector3(0, 0, 100);
    Steps(1);
    EXPECT_EQ(follower->position(), Vector3(10, 0, 100));
    EXPECT_EQ(follower->GetChild(0)->position(), source->GetChild(0)->position());
    EXPECT_EQ(follower->GetChild(1)->position(), source->GetChild(1)->position());
    // Both trees began with turned children, so identity means the rotation is reset, neither
    // copied nor kept.
    EXPECT_EQ(follower->GetChild(0)->rotation(), engine::Quaternion::Identity());
    // The surplus child of the follower and the grandchild of the source are left alone.
    EXPECT_EQ(follower->GetChild(2)->localPosition(), Vector3(3, 0, 0));
    EXPECT_EQ(follower->localScale(), Vector3(2, 2, 2));

    // A follower that is itself a child gets no offset anywhere.
    Transform* holder = GameObject::Create("Holder")->transform();
    follower->SetParent(holder);
    Steps(1);
    // The z offset of 100 is gone, and the position is the target's own.
    EXPECT_EQ(follower->position(), Vector3(10, 0, 0));
}

TEST_F(SceneToolsTest, TrackerReportsItsDestruction) {
    GameObject* go = GameObject::Create("T");
    auto* tracker = go->AddComponent<Utilities::AssetsManager::MonoTracker>();
    // The explicit std::string matters: the handler casts to that exact type, and a stored
    // character pointer would make any_cast throw.
    tracker->key = std::string("enemy-3");
    std::vector<std::string> heard;
    tracker->onDestroyed += [&heard](Utilities::AssetsManager::MonoTracker* t) {
        // The key must still be readable while the handler runs, so the event has to come before
        // the tracker is gone.
        heard.push_back(std::any_cast<std::string>(t->key));
    };
    engine::Object::Destroy(go);
    // Destroy is carried out later than the call, so the report is read after a step.
    Steps(1);
    EXPECT_EQ(heard, std::vector<std::string>{"enemy-3"});
}

TEST_F(SceneToolsTest, KeepsObjectWithChildrenAndDropsEmptyOne) {
    engine::SceneManager::Register("Next", [](engine::Scene&) {});
    GameObject* full = GameObject::Create("Full");
    GameObject::Create("Kid", full->transform());
    full->AddComponent<Utilities::Components::DontDestroyObject>();
    engine::Ref<GameObject> emptied = GameObject::Create("Emptied");
    // The child is present when the component is added, so the object is dropped for having lost
    // it and not for starting empty.
    GameObject* kid = GameObject::Create("Kid2", emptied->transform());
    emptied->AddComponent<Utilities::Components::DontDestroyObject>();
    Steps(1);
    engine::Object::DestroyImmediate(kid);  // removed before the routine looks again
    Steps(2);
    EXPECT_FALSE(emptied);  // destroyed
    engine::Ref<GameObject> kept = full;
    EXPECT_TRUE(kept);
    // An ordinary object would go with its scene; the reference staying true shows that this one
    // was kept.
    engine::SceneManager::LoadSceneNow("Next");
    Steps(1);
    EXPECT_TRUE(kept);
}

}  // namespace
