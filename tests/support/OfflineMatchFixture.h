#pragma once
// One client set up as the runner's --offline-match sets it up: its own preferences folder under
// the temporary folder (named after the test), the offline room info reset, the scenes
// registered and the game data's runtime start; the log's lines are kept for Count.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "accounts/lobby/zt_OfflineModeManager.h"
#include "content/Scenes.h"
#include "foundation/config/kx_GameData.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"

namespace vantor_test {

class OfflineMatchFixture : public ::testing::Test {
protected:
    explicit OfflineMatchFixture(std::uint64_t seed) : client{engine::EngineOptions{seed, "", false}} {}

    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        profile = std::filesystem::temp_directory_path() /
                  ("vantor-offline-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name());
        std::filesystem::create_directories(profile);
        engine::Application::SetProfileDirectory(profile.string());
        engine::PlayerPrefs::SetDirectory(profile.string());
        Vantor::zt_OfflineModeManager::OfflineModeRoomInfo::Reset();
        client.log().AddSink([this](const engine::LogEntry& e) { lines.push_back(e.message); });
        content::RegisterScenes();
        Vantor::kx_GameData::RuntimeInitialize();
    }
    void TearDown() override {
        Vantor::zt_OfflineModeManager::OfflineModeRoomInfo::Reset();
        std::filesystem::remove_all(profile);
    }

    // Prepares the offline match of that mode and time and loads its map.
    ::testing::AssertionResult StartOfflineMatch(Vantor::GameMode mode, int seconds) {
        std::string error;
        const auto scene = Vantor::zt_OfflineModeManager::PrepareOfflineMatch(mode, seconds, error);
        if (!scene) return ::testing::AssertionFailure() << "no offline match: " << error;
        if (!engine::SceneManager::LoadScene(*scene)) return ::testing::AssertionFailure() << "no scene " << *scene;
        return ::testing::AssertionSuccess();
    }
    void Run(float seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 60 + 0.5f); ++f) client.Tick(1.0f / 60.0f);
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }

    engine::Engine client;
    std::filesystem::path profile;
    std::vector<std::string> lines;
};

}  // namespace vantor_test
