#pragma once
// Shared fixture of the drill tests: an empty world per test, a bus recorder and a small drill scene.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <any>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SaveGame.h"
#include "game/Base/Vfx.h"
#include "game/Player/DiggerController.h"
#include "game/Player/DiggerVisual.h"
#include "zedad/Core/ManagerEvent.h"

namespace drilltest {

// Records every raise of the commands it listens to, in order.
class BusRecorder {
public:
    struct Entry {
        Zedad::EventCMD cmd;
        std::any payload;
    };

    void Listen(std::initializer_list<Zedad::EventCMD> cmds) {
        for (Zedad::EventCMD cmd : cmds) {
            auto log = mLog;
            Zedad::ManagerEvent::RegEvent(cmd, Zedad::EventCallback([log, cmd](std::any e) {
                                              log->push_back({cmd, std::move(e)});
                                          }));
        }
    }
    const std::vector<Entry>& entries() const { return *mLog; }
    std::vector<Zedad::EventCMD> Commands() const {
        std::vector<Zedad::EventCMD> out;
        for (const Entry& e : *mLog) out.push_back(e.cmd);
        return out;
    }
    size_t Count(Zedad::EventCMD cmd) const {
        size_t n = 0;
        for (const Entry& e : *mLog) n += e.cmd == cmd ? 1 : 0;
        return n;
    }
    // Payloads of one command, read as T.
    template <class T>
    std::vector<T> Values(Zedad::EventCMD cmd) const {
        std::vector<T> out;
        for (const Entry& e : *mLog)
            if (e.cmd == cmd) out.push_back(std::any_cast<T>(e.payload));
        return out;
    }
    void Clear() { mLog->clear(); }

private:
    std::shared_ptr<std::vector<Entry>> mLog = std::make_shared<std::vector<Entry>>();
};

// An empty world and an empty save-game store in a fresh folder per test.
class DrillTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "digger-drill-XXXXXX").string();
        if (char* made = ::mkdtemp(tmpl.data())) mFolder = made;
        engine::DataFolder::SetPath(mFolder);
        engine::SaveGame::ResetForTests();
        engine::Engine::Reset();
    }
    void TearDown() override {
        engine::Engine::Reset();
        engine::SaveGame::ResetForTests();
        engine::DataFolder::SetPath({});
        std::error_code ec;
        if (!mFolder.empty()) std::filesystem::remove_all(mFolder, ec);
    }
    void Steps(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(dt);
    }

private:
    std::filesystem::path mFolder;
};

// A drill as a level scene holds it: root with controller and visuals, a rolled pivot, the drill bit
// with two swing pivots, and a camera holder. Fields are set inside a build scope as an editor would.
struct DrillRig {
    engine::GameObject* root = nullptr;
    Vedeva::DiggerController* controller = nullptr;
    DiggerVisual* visual = nullptr;
    engine::GameObject* pivot = nullptr;
    engine::GameObject* bit = nullptr;
    engine::GameObject* cameraHolder = nullptr;

    // `configure` runs inside the build scope, after the defaults below.
    template <class F>
    static DrillRig Make(F configure) {
        DrillRig r;
        engine::BuildScope scope;
        r.root = engine::GameObject::Create("Drill");
        r.controller = r.root->AddComponent<Vedeva::DiggerController>();
        r.visual = r.root->AddComponent<DiggerVisual>();
        r.pivot = engine::GameObject::Create("Xoay", r.root->transform());
        r.bit = engine::GameObject::Create("MuiKhoan", r.pivot->transform());
        r.bit->transform()->SetLocalPosition({0, 0, 1});
        auto* left = engine::GameObject::Create("PivotLeft", r.pivot->transform());
        left->transform()->SetLocalPosition({-0.5f, 0, 0.5f});
        auto* right = engine::GameObject::Create("PivotRight", r.pivot->transform());
        right->transform()->SetLocalPosition({0.5f, 0, 0.5f});
        r.cameraHolder = engine::GameObject::Create("CameraHolder", r.root->transform());
        auto* chip = engine::GameObject::Create("Chip", r.root->transform());
        auto* chipFx = chip->AddComponent<Vedeva::Vfx>();
        chipFx->Time = 0.1f;
        chip->SetActive(false);
        auto* spawn = engine::GameObject::Create("SpawnStone", r.bit->transform());

        Vedeva::DiggerController* c = r.controller;
        c->objXoay = r.pivot;
        c->modelMuiKhoan = r.bit;
        c->modelCamera = r.cameraHolder;
        c->pivotLeft = left->transform();
        c->pivotRight = right->transform();
        c->limitAngle = {-30, 30};
        c->isRotate = true;
        c->isRotateMuiKhoan = true;
        c->isRotateCamera = true;
        c->digger = r.visual;
        r.visual->input = c;
        r.visual->timeSpawnStone = 0.1f;
        r.visual->poolsEffectStones.push_back(chipFx);
        r.visual->posSpawnStone = spawn->transform();
        configure(r);
        return r;
    }
    static DrillRig Make() {
        return Make([](DrillRig&) {});
    }
};

}  // namespace drilltest
