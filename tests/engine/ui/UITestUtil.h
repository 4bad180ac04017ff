#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScreen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// Every UI test starts from an empty world and a 1080 x 1920 screen.
class UITest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Reset(); }
    void TearDown() override { engine::Engine::Reset(); }
    void Steps(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(dt);
    }

    // A root overlay canvas with an event system beside it.
    engine::Canvas* MakeCanvas(int sortingOrder = 0, const char* name = "Canvas") {
        auto* rt = engine::CreateUIObject(name);
        auto* canvas = rt->gameObject()->AddComponent<engine::Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        if (engine::EventSystem::current() == nullptr)
            engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        return canvas;
    }
    // A centred rectangle of the given size at an anchored position, with an image on it.
    engine::RectTransform* MakeRect(const char* name, engine::Transform* parent, engine::Vector2 pos,
                                    engine::Vector2 size, bool withImage = true) {
        auto* rt = engine::CreateUIObject(name, parent);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        if (withImage) rt->gameObject()->AddComponent<engine::Image>();
        return rt;
    }
    engine::EventSystem* es() { return engine::EventSystem::current(); }
};

// A button on the rectangle's image that notes `name` in `clicks` when clicked.
inline engine::Button* AddButton(engine::RectTransform* rt, std::vector<std::string>& clicks, const std::string& name) {
    auto* b = rt->gameObject()->AddComponent<engine::Button>();
    b->SetTargetGraphic(rt->GetComponent<engine::Image>());
    b->onClick().AddListener([&clicks, name] { clicks.push_back(name); });
    return b;
}

inline void ExpectVec(const engine::Vector3& v, float x, float y, float tol = 1e-3f) {
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
}
inline void ExpectVec(const engine::Vector2& v, float x, float y, float tol = 1e-3f) {
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
}
