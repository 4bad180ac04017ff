#pragma once
// One-shot editor tools over an object and all its descendants: shadows off, colliders on or off,
// mesh renderers off.
#include "engine/core/ScriptBehaviour.h"

class DoSomething : public engine::ScriptBehaviour {
public:
    DoSomething() = default;
    DoSomething(const DoSomething&) = default;

    // Every mesh renderer in the tree stops casting shadows.
    void Do();
    // Every collider is disabled; each object's mesh collider is destroyed at once.
    void RemoveCollider();
    // Objects with colliders get them all enabled; those without any but with a mesh renderer get a
    // new mesh collider.
    void AddCollider();
    // Every mesh renderer in the tree is disabled.
    void RemoveMesh();
    void RemoveEasyCollider() {}
};
