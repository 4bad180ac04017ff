/*
 * Switches scene objects on and off, steers navigation agents, compares tags and walks the object
 * hierarchy. SetActive and IsActive turn failures into log entries, whereas SetParent, IsPrefab
 * and CompareTags use their target directly and need one that is present. The hierarchy walks are
 * recursive and visit a child's whole subtree before its next sibling.
 */
#include "utilities/Common/ComponentExtension.h"

#include <exception>

#include "engine/navigation/NavMesh.h"

namespace Utilities::Common {

void ComponentExtension::SetActive(engine::Component* target, bool value) {
    try {
        // Throwing into the handler below gives a null target the same logging path as an
        // exception from the engine calls.
        if (target == nullptr) throw engine::MissingReferenceException("SetActive: the target is missing");
        target->gameObject()->SetActive(value);
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
    }
}

bool ComponentExtension::IsActive(engine::Component* target) {
    try {
        if (target == nullptr) throw engine::MissingReferenceException("IsActive: the target is missing");
        return target->gameObject()->activeSelf();
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
        // A false answer can therefore also mean that the check failed.
        return false;
    }
}

void ComponentExtension::StopMove(engine::NavMeshAgent* pAgent, bool pStop) {
    if (pAgent == nullptr) {
        engine::Debug::LogError("StopMove: the agent is missing");
        return;
    }
    if (pAgent->gameObject()->activeSelf() && pAgent->enabled() && pAgent->isOnNavMesh()) pAgent->SetIsStopped(pStop);
}

void ComponentExtension::SetParent(engine::Component* target, engine::Transform* parent) {
    target->transform()->SetParent(parent, true);
}

bool ComponentExtension::IsPrefab(const engine::GameObject* target) {
    engine::Scene* scene = target->scene();
    // A scene without a name counts the same as no scene.
    return scene == nullptr || scene->name().empty();
}

bool ComponentExtension::CompareTags(const engine::Component* collider, const std::vector<std::string>& tags) {
    return CompareTags(collider->gameObject(), tags);
}

bool ComponentExtension::CompareTags(const engine::GameObject* obj, const std::vector<std::string>& tags) {
    for (const std::string& t : tags)
        if (obj->CompareTag(t)) return true;
    // An empty tag list ends here as well, so it matches nothing.
    return false;
}

namespace {
void CollectChildren(const engine::GameObject* go, std::vector<engine::GameObject*>& out) {
    engine::Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        engine::GameObject* child = t->GetChild(i)->gameObject();
        // Adding the child before its own children gives parent-first order: for a root with
        // children B and D, where B holds C, the list is B, C, D. The root itself is not in it.
        out.push_back(child);
        CollectChildren(child, out);
    }
}
}  // namespace

std::vector<engine::GameObject*> ComponentExtension::GetAllChildren(const engine::GameObject* pParent) {
    std::vector<engine::GameObject*> out;
    if (pParent != nullptr) CollectChildren(pParent, out);
    return out;
}

engine::GameObject* ComponentExtension::FindChildObject(engine::GameObject* objRoot, std::string_view pName,
                                                        bool pContain) {
    if (objRoot == nullptr) return nullptr;
    const std::string& n = objRoot->name();
    // The root is tested before its children. In contain mode an empty name matches at once, so
    // the root itself is returned.
    if (pContain ? n.find(pName) != std::string::npos : n == pName) return objRoot;
    engine::Transform* t = objRoot->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (engine::GameObject* found = FindChildObject(t->GetChild(i)->gameObject(), pName, pContain)) return found;
    return nullptr;
}

}  // namespace Utilities::Common
