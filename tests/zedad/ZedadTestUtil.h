#pragma once
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

// Every test starts from an empty world (the engine reset also clears the bus and the pump's lists).
class ZedadTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Reset(); }
    void TearDown() override { engine::Engine::Reset(); }
    void Steps(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(dt);
    }
};
