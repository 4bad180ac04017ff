#pragma once
// A root panel with child panels as inactive scene objects, and a recorder of the panels' events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "utilities/UI/PanelController.h"

using Utilities::Pattern::UI::PanelController;
using Utilities::Pattern::UI::PanelStack;

// Records "<panel> <event>" lines with the frame they happened in.
struct PanelEventLog {
    struct Line {
        std::string text;
        int frame;
        float time;
    };
    std::vector<Line> lines;

    void Add(const std::string& text) { lines.push_back({text, engine::Time::frameCount(), engine::Time::time()}); }
    void Watch(PanelController* p) {
        const std::string n = p->gameObject()->name();
        p->onWillShow += [this, n]() { Add(n + " willShow"); };
        p->onDidShow += [this, n]() { Add(n + " didShow"); };
        p->onWillHide += [this, n]() { Add(n + " willHide"); };
        p->onDidHide += [this, n]() { Add(n + " didHide"); };
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& l : lines) out.push_back(l.text);
        return out;
    }
    const Line* Find(const std::string& text) const {
        for (const auto& l : lines)
            if (l.text == text) return &l;
        return nullptr;
    }
};

// A root node that records its children's show and hide hooks.
class RecordingRoot : public PanelController {
public:
    std::vector<std::string> hooks;
    void OnAnyChildHide(PanelController* p) override {
        hooks.push_back("hide " + p->gameObject()->name());
        PanelController::OnAnyChildHide(p);
    }
    void OnAnyChildShow(PanelController* p) override {
        hooks.push_back("show " + p->gameObject()->name());
        PanelController::OnAnyChildShow(p);
    }
};

class PanelTest : public ::testing::Test {
protected:
    static constexpr float kDt = 0.05f;

    void SetUp() override {
        engine::Engine::Reset();
        root = engine::CreateUIObject("Root")->gameObject()->AddComponent<RecordingRoot>();
    }
    void TearDown() override { engine::Engine::Reset(); }

    void Steps(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(dt);
    }
    // Steps until the condition holds (at most `limit` frames); false when it never did.
    template <class F>
    bool StepUntil(F cond, int limit = 100) {
        for (int i = 0; i < limit; ++i) {
            if (cond()) return true;
            engine::Engine::Step(kDt);
        }
        return cond();
    }

    // A hidden panel under `parent` (the root by default).
    template <class T = PanelController>
    T* MakePanel(const std::string& name, engine::Transform* parent = nullptr) {
        engine::RectTransform* rt = engine::CreateUIObject(name, parent ? parent : root->transform());
        T* p = rt->gameObject()->AddComponent<T>();
        rt->gameObject()->SetActive(false);
        log.Watch(p);
        return p;
    }
    static bool Visible(const PanelController* p) { return p->gameObject()->activeSelf(); }
    static std::vector<PanelController*> Stack(const PanelStack* s) { return s->Panels(); }

    RecordingRoot* root = nullptr;
    PanelEventLog log;
};
