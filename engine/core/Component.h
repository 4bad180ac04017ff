#pragma once
// Components are parts of a scene object. Behaviours can be switched on and off.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Component;
namespace detail {
void SetCloner(Component* c, std::shared_ptr<Component> (*cloner)(const Component&));
}

class Component : public Object {
public:
    // The owning scene object and its transform; throw MissingReferenceException once it is gone.
    GameObject* gameObject() const;
    Transform* transform() const;
    // The owner without throwing (null once gone).
    GameObject* gameObjectOrNull() const;

    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;
    const std::string& name() const;
    void SetName(std::string name) override;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    // Awake has run / the component is on an active object and enabled (its enable callback ran).
    bool isAwake() const { return mAwoken; }
    bool isLive() const { return mLive; }

    // Makes a fresh copy of this component's field values (used when a hierarchy is copied).
    std::shared_ptr<Component> CloneComponent() const;

protected:
    Component() = default;
    Component(const Component& other) : Object(other), mCloner(other.mCloner) {}

    // Lifecycle, driven by the owner. Awake runs once when the owner is first active in the hierarchy;
    // Enable/Disable whenever the component becomes live or stops being live (a live component is on an
    // active object and, for a behaviour, enabled); Destroy once at the end, after Disable. Script
    // components turn these into their callbacks; engine parts register with their systems here.
    virtual void InternalAwake() {}
    virtual void InternalEnable() {}
    // `ownerDeactivated` is true when the object (or a parent) was switched off or is being destroyed,
    // false when only the component was disabled.
    virtual void InternalDisable(bool /*ownerDeactivated*/) {}
    virtual void InternalDestroy() {}
    // The owner went from active to inactive in the hierarchy (or is being destroyed).
    virtual void InternalOwnerDeactivated() {}

private:
    friend class GameObject;
    friend class Instantiator;
    friend void detail::SetCloner(Component* c, std::shared_ptr<Component> (*cloner)(const Component&));
    using Cloner = std::shared_ptr<Component> (*)(const Component&);
    Ref<GameObject> mGameObject;
    Cloner mCloner = nullptr;
    bool mAwoken = false;
    bool mLive = false;
};

// Counts changes of the scene's structure: parents, sibling order, active and enabled flags, components
// going live or not, and components added or removed. A cache of something found by walking the hierarchy is good while this
// has not moved.
uint64_t StructureVersion();
namespace detail {
void BumpStructureVersion();
}

// A component that can be switched on and off.
class Behaviour : public Component {
public:
    bool enabled() const { return mEnabled; }
    void SetEnabled(bool value);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

protected:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), mEnabled(other.mEnabled) {}

private:
    friend class GameObject;
    bool mEnabled = true;
};

}  // namespace engine
