// Colliders that no body carries keep their world shape between steps: every change that moves or
// resizes one must reach the next query and the next step.
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsTestUtil.h"

using namespace engine;

namespace {
// Another kind of transform: adding it replaces the object's transform.
class OtherTransform : public Transform {};

// One way of getting the box from the origin to x = 10, with a name for the failure trace. The
// change gets both the box and its parent, so a case can act on either one.
struct Case {
    const char* name;
    // Moves (or grows) the static box from around the origin to around (10, 0, 0).
    std::function<void(GameObject* box, GameObject* holder)> change;
    // True just for the growing case: a size of 21 reaches from -10.5 to 10.5 in x, so the box
    // then covers the origin and (10, 0, 0) at once.
    bool stillAtOrigin = false;
};
}  // namespace

TEST_F(PhysicsTest, StaticShapesFollowEveryChangeThatMovesThem) {
    const Case cases[] = {
        {"its own transform moves", [](GameObject* box, GameObject*) { box->transform()->SetPosition(Vector3(10, 0, 0)); }},
        {"its parent moves", [](GameObject*, GameObject* holder) { holder->transform()->SetPosition(Vector3(10, 0, 0)); }},
        {"its parent is scaled",
         [](GameObject* box, GameObject* holder) {
             box->transform()->SetLocalPosition(Vector3(1, 0, 0));
             Physics::CheckSphere(Vector3(1, 0, 0), 0.1f);  // measured at x = 1 first
             // The local x of 1 becomes 10 in the world and the box stretches to 5..15, so a shape
             // kept from the query above would be wrong in both place and size.
             holder->transform()->SetLocalScale(Vector3(10, 1, 1));
         }},
        {"it moves to another parent",
         [](GameObject* box, GameObject*) {
             GameObject* other = GameObject::Create("other");
             other->transform()->SetPosition(Vector3(10, 0, 0));
             // False keeps the local position, zero here, so the box jumps to the new parent.
             // Keeping the world position would leave it at the origin.
             box->transform()->SetParent(other->transform(), false);
         }},
        {"its parent's transform is replaced, then moves",
         [](GameObject*, GameObject* holder) {
             holder->AddComponent<OtherTransform>();
             Physics::CheckSphere(Vector3::Zero(), 0.1f);
             // The transform is fetched again because adding the component above replaced the
             // earlier one.
             holder->transform()->SetPosition(Vector3(10, 0, 0));
         }},
        {"it grows", [](GameObject* box, GameObject*) { box->GetComponent<BoxCollider>()->SetSize(Vector3(21, 1, 1)); }, true},
        {"it is switched off, moved and switched on",
         [](GameObject* box, GameObject*) {
             box->SetActive(false);
             box->transform()->SetPosition(Vector3(10, 0, 0));
             box->SetActive(true);
         }},
        {"a body takes it along",
         [](GameObject* box, GameObject*) {
             box->AddComponent<Rigidbody>()->SetIsKinematic(true);
             Physics::Simulate(0.02f);
             // No step follows inside the case, so the queries in the loop expect the move at
             // once.
             box->GetComponent<Rigidbody>()->MovePosition(Vector3(10, 0, 0));
         }},
        {"it is destroyed and another is made in its new place",
         [](GameObject* box, GameObject*) {
             // The box pointer is dead from here on, and the loop does not use it after the
             // change. The new object takes the same name so that the expected event still fits.
             Object::DestroyImmediate(box);
             GameObject* again = GameObject::Create("box");
             again->transform()->SetPosition(Vector3(10, 0, 0));
             again->AddComponent<BoxCollider>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture resets once per test, not per case, so each case clears the world itself.
        Engine::Reset();
        GameObject* holder = GameObject::Create("holder");
        GameObject* box = GameObject::Create("box", holder->transform());
        box->AddComponent<BoxCollider>();
        // A kinematic trigger waits where the box is going.
        GameObject* probe = GameObject::Create("probe");
        probe->transform()->SetPosition(Vector3(10, 0, 0));
        probe->AddComponent<SphereCollider>()->SetRadius(0.2f);
        probe->GetComponent<SphereCollider>()->SetIsTrigger(true);
        probe->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* log = probe->AddComponent<ContactLog>();

        // This step and the query after it use the box at the origin before anything changes, so a
        // shape that is not refreshed shows up below.
        Physics::Simulate(0.02f);
        ASSERT_TRUE(Physics::CheckSphere(Vector3::Zero(), 0.1f));
        ASSERT_TRUE(log->events.empty());

        c.change(box, holder);
        EXPECT_EQ(Physics::CheckSphere(Vector3::Zero(), 0.1f), c.stillAtOrigin);
        EXPECT_EQ(Physics::OverlapSphere(Vector3(10, 0, 0), 0.1f).size(), 2u);  // the box and the probe
        Physics::Simulate(0.02f);
        // Exactly one enter: a missed change gives an empty list, and a contact made too early
        // would add further events.
        EXPECT_EQ(log->events, std::vector<std::string>({"TriggerEnter:box"}));
    }
}
