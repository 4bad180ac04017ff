/*
 * Each tool first collects the object and its descendants into a list, then visits the entries one
 * by one, skipping references that are empty. The tools share no state except the components
 * themselves, so they can run in any order, though what AddCollider does depends on which
 * colliders RemoveCollider left behind.
 */
#include "zedad/Etc/DoSomething.h"

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "zedad/Core/Ez.h"

using engine::Collider;
using engine::MeshCollider;
using engine::MeshRenderer;
using engine::Transform;

namespace {
// The object itself first, then its descendants depth first, each once.
std::vector<engine::Ref<Transform>> Tree(Transform* root) {
    std::vector<engine::Ref<Transform>> list;
    Zedad::Ez::AddChildren(list, root);
    return list;
}
}  // namespace

void DoSomething::Do() {
    for (const auto& t : Tree(transform()))
        if (t)
            if (auto* r = t->gameObject()->GetComponent<MeshRenderer>())
                r->SetShadowCastingMode(engine::ShadowCastingMode::Off);
}

// Other collider kinds stay on the object, only disabled, which is what lets AddCollider switch
// them back on.
void DoSomething::RemoveCollider() {
    for (const auto& t : Tree(transform())) {
        if (!t) continue;
        for (Collider* c : t->gameObject()->GetComponents<Collider>()) c->SetEnabled(false);
        if (auto* mc = t->gameObject()->GetComponent<MeshCollider>()) engine::Object::DestroyImmediate(mc);
    }
}

void DoSomething::AddCollider() {
    for (const auto& t : Tree(transform())) {
        if (!t) continue;
        engine::GameObject* go = t->gameObject();
        const std::vector<Collider*> colliders = go->GetComponents<Collider>();
        // An existing collider rules out a new one, so a second run adds no duplicates.
        if (!colliders.empty()) {
            for (Collider* c : colliders) c->SetEnabled(true);
        } else if (go->GetComponent<MeshRenderer>() != nullptr) {
            go->AddComponent<MeshCollider>();
        }
    }
}

void DoSomething::RemoveMesh() {
    for (const auto& t : Tree(transform()))
        if (t)
            if (auto* r = t->gameObject()->GetComponent<MeshRenderer>()) r->SetEnabled(false);
}
