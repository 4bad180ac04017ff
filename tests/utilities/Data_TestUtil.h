#pragma once
// Saved-data tests run in a fresh data folder with an empty preference store and no savers.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "utilities/Data/DataSaver.h"

class DataTest : public ::testing::Test {
protected:
    std::filesystem::path mFolder;

    void SetUp() override {
        static std::atomic<int> counter{0};
        mFolder = std::filesystem::temp_directory_path() /
                  ("digger-data-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
        engine::PlayerPrefs::ResetForTests();
        engine::DataFolder::SetPath(mFolder);
        Utilities::Pattern::Data::DataSaverContainer::savers().clear();
        engine::Engine::Reset();
    }
    void TearDown() override {
        engine::Engine::Reset();
        Utilities::Pattern::Data::DataSaverContainer::savers().clear();
        engine::PlayerPrefs::ResetForTests();
        engine::DataFolder::SetPath({});
        std::error_code ec;
        std::filesystem::remove_all(mFolder, ec);
    }
    void Steps(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(dt);
    }
    // Simulates a new run of the program: the store is read again from its file.
    void Restart() {
        engine::PlayerPrefs::ResetForTests();
        engine::DataFolder::SetPath(mFolder);
        Utilities::Pattern::Data::DataSaverContainer::savers().clear();
    }
};
