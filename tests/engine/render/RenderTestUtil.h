/*
 * Brackets each render test with an engine reset before and after, and supplies fixed-step frames
 * and a per-axis vector comparison.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

// Every render test starts from an empty world with default screen and settings.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Reset(); }
    void TearDown() override { engine::Engine::Reset(); }
    void Steps(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(dt);
    }
};

// Copies a and b once before comparing, and the do/while keeps the macro a single statement inside
// an unbraced if.
#define EXPECT_VEC3_NEAR(a, b, tol)          \
    do {                                     \
        engine::Vector3 va_ = (a);           \
        engine::Vector3 vb_ = (b);           \
        EXPECT_NEAR(va_.x, vb_.x, tol) << #a; \
        EXPECT_NEAR(va_.y, vb_.y, tol) << #a; \
        EXPECT_NEAR(va_.z, vb_.z, tol) << #a; \
    } while (0)
