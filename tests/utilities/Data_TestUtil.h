#pragma once
// Saved-data tests run in a fresh data folder with an empty preference store and no savers.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <sqlite3.h>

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
    // Writes `text` byte for byte over the stored text of `key` in the preference store's file, as a
    // damaged disk or an outside edit would, then starts a new run.
    void DamageOnDisk(const std::string& key, const std::string& text) {
        engine::PlayerPrefs::ResetForTests();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((mFolder / "prefs.db").c_str(), &db), SQLITE_OK);
        sqlite3_stmt* update = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE kv SET value = ?1 WHERE key = ?2", -1, &update, nullptr), SQLITE_OK);
        sqlite3_bind_text(update, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(update, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
        EXPECT_EQ(sqlite3_changes(db), 1) << key << " is not stored";
        sqlite3_finalize(update);
        sqlite3_close(db);
        Restart();
    }
};
