/*
 * Answers a component's questions about its tag, name and transform by asking its owner through a
 * handle that may have gone null. It also holds the process-wide structure counter, which a real
 * change of an enabled flag moves before the owner updates the component's live state.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
uint64_t gStructureVersion = 1;
}

uint64_t StructureVersion() { return gStructureVersion; }

namespace detail {
void BumpStructureVersion() { ++gStructureVersion; }

void SetCloner(Component* c, std::shared_ptr<Component> (*cloner)(const Component&)) { c->mCloner = cloner; }
}  // namespace detail

GameObject* Component::gameObject() const {
    GameObject* go = mGameObject.Get();
    if (go == nullptr) detail::ThrowMissing(typeid(GameObject).name());
    return go;
}

GameObject* Component::gameObjectOrNull() const { return mGameObject.Get(); }

Transform* Component::transform() const { return gameObject()->transform(); }

const std::string& Component::tag() const { return gameObject()->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject()->CompareTag(tag); }

const std::string& Component::name() const {
    // Without an owner, the name stored in the component itself is used.
    if (GameObject* go = mGameObject.Get()) return go->name();
    return Object::name();
}

void Component::SetName(std::string name) {
    if (GameObject* go = mGameObject.Get())
        go->SetName(std::move(name));
    else
        Object::SetName(std::move(name));
}

std::shared_ptr<Component> Component::CloneComponent() const {
    // The cloner knows the concrete type; the copy constructor carries it over, so a clone can be
    // cloned again.
    if (mCloner == nullptr) throw std::logic_error("component was not made with AddComponent: " + TypeName());
    return mCloner(*this);
}

void Behaviour::SetEnabled(bool value) {
    // Setting the same value leaves the counter alone, so caches keyed by it stay good.
    if (mEnabled == value) return;
    mEnabled = value;
    detail::BumpStructureVersion();
    if (GameObject* go = gameObjectOrNull()) go->UpdateComponentLive(this);
}

bool Behaviour::isActiveAndEnabled() const {
    GameObject* go = gameObjectOrNull();
    return mEnabled && go != nullptr && go->activeInHierarchy();
}

}  // namespace engine
