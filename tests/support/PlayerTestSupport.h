/*
 * Gives each test a ticking engine, a preferences folder of its own and a searchable copy of the
 * log messages. The folder's name joins the process id and the test's name, so test processes
 * running side by side do not share preferences. Game data is unloaded before the test and again
 * after it, so values a test changed there do not carry over.
 */
#pragma once
// A client with a private preferences folder and a record of its log lines.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/config/kx_GameData.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/PlayerPrefs.h"

namespace playertest {

class ClientTest : public ::testing::Test {
protected:
    ClientTest() {
        Vantor::kx_GameData::UnloadAsset();
        dir = std::filesystem::temp_directory_path() /
              ("vantor-player-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        engine::PlayerPrefs::SetDirectory(dir.string());
        engine.log().AddSink([this](const engine::LogEntry& e) { lines.push_back(e.message); });
    }
    ~ClientTest() override {
        Vantor::kx_GameData::UnloadAsset();
        std::filesystem::remove_all(dir);
    }

    bool Logged(const std::string& text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    int CountLogged(const std::string& text) const {
        int n = 0;
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
    void Frame(float dt = 1.0f / 60.0f) { engine.Tick(dt); }

    // Before the engine: the engine logs while it goes.
    std::vector<std::string> lines;
    engine::Engine engine{engine::EngineOptions{1, "", false}};
    // A reference into the engine's own service, so it has to be declared after the engine and is
    // valid only as long as the engine lives.
    engine::InputSystem& input = engine.GetService<engine::InputSystem>();
    std::filesystem::path dir;
};

}  // namespace playertest
