/*
 * Each accessor looks its component up on first use and keeps the reference. A failed lookup
 * leaves the reference empty, so the next call searches again and can find a component added
 * later.
 */
#pragma once
// Lazy accessors of a character's rigid body, mover and animator, with the animator's parameter ids.
#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "zedad/Kit/DevoruController.h"

namespace Zedad {

class BaseControl : public engine::ScriptBehaviour {
public:
    engine::Ref<engine::Rigidbody> rBody;
    engine::Ref<Zedad::DevoruController> devoruController;
    engine::Ref<engine::Animator> animator;
    // These ids stay 0 until Animator() is first called, so call it before using them.
    int animIDSpeed = 0;
    int animIDGrounded = 0;
    int animIDJump = 0;
    int animIDFreeFall = 0;

    engine::Rigidbody* Rigidbody() {
        if (!rBody) rBody = GetComponent<engine::Rigidbody>();
        return rBody.Get();
    }
    // The method has the same name as its type, hence the `Zedad::` qualifier wherever the type is
    // meant.
    Zedad::DevoruController* DevoruController() {
        if (!devoruController) devoruController = GetComponent<Zedad::DevoruController>();
        return devoruController.Get();
    }
    // Every read also recomputes the parameter ids.
    engine::Animator* Animator() {
        // Unlike the other two, the animator may sit on a child object.
        if (!animator) animator = GetComponentInChildren<engine::Animator>();
        animIDSpeed = engine::Animator::StringToHash("Speed");
        animIDGrounded = engine::Animator::StringToHash("Grounded");
        animIDJump = engine::Animator::StringToHash("Jump");
        animIDFreeFall = engine::Animator::StringToHash("FreeFall");
        return animator.Get();
    }
};

}  // namespace Zedad
