#pragma once
// A fresh preferences folder per test, and clients ("runs of the game") that
// use it one after the other.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"

namespace prefstest {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("vantor-prefs-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Restart();
    }
    void TearDown() override {
        client.reset();
        std::filesystem::remove_all(dir);
    }
    // Ends the current client without saving and starts a new one on the same folder.
    void Restart() {
        client.reset();
        client = std::make_unique<engine::Engine>(engine::EngineOptions{1, "", false});
        engine::PlayerPrefs::SetDirectory(dir.string());
    }
    std::string StoreFile() const { return (dir / "prefs.sqlite").string(); }

    std::filesystem::path dir;
    std::unique_ptr<engine::Engine> client;
};

}  // namespace prefstest
