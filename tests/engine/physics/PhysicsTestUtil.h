/*
 * Gives physics tests a fixture that resets the engine around each test, and a script that turns
 * contact callbacks into strings. A test adds the script to an object, runs some steps and
 * compares the strings, which stand in the order the callbacks came.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/physics/Physics.h"

// Every physics test starts from an empty world.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Reset(); }
    void TearDown() override { engine::Engine::Reset(); }
    // With the default dt, 50 steps make one simulated second.
    void Steps(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(dt);
    }
};

// Records every contact callback as "<Kind>:<other object's name>".
class ContactLog : public engine::ScriptBehaviour {
public:
    // Grows until a test clears it, so a later comparison sees earlier events too.
    std::vector<std::string> events;
    void OnTriggerEnter(engine::Collider* other) override { events.push_back("TriggerEnter:" + other->name()); }
    void OnTriggerStay(engine::Collider* other) override { events.push_back("TriggerStay:" + other->name()); }
    void OnTriggerExit(engine::Collider* other) override { events.push_back("TriggerExit:" + other->name()); }
    void OnCollisionEnter(const engine::Collision& c) override {
        events.push_back("CollisionEnter:" + c.collider()->name());
    }
    void OnCollisionStay(const engine::Collision& c) override { events.push_back("CollisionStay:" + c.collider()->name()); }
    void OnCollisionExit(const engine::Collision& c) override { events.push_back("CollisionExit:" + c.collider()->name()); }
    // Compares whole strings, so "TriggerEnter:box" does not count "TriggerEnter:box2".
    int Count(const std::string& e) const {
        int n = 0;
        for (const auto& x : events) n += x == e ? 1 : 0;
        return n;
    }
};
