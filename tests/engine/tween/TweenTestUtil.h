#pragma once
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/math/Random.h"

// Every tween test starts from an empty world with a fixed random seed.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Random::InitState(7);
    }
    void TearDown() override { engine::Engine::Reset(); }
    static void Steps(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(dt);
    }
};
