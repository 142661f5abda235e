#pragma once
// Several game clients on one in-process room server, each playing the map
// scene Depot: the first creates the room, the others join, then every
// client loads the map. Each client's log lines are kept for the checks.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_RoomCallbacks.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "platform/app/Application.h"
#include "platform/net/InProcessServer.h"
#include "platform/net/NetworkService.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/testing/ClientHarness.h"

namespace matchtest {

class MatchScenario : public ::testing::Test {
protected:
    // `tune` runs on every client before it joins (game data values for the test).
    void Start(int clients, std::function<void(int, Vantor::kx_GameData&)> tune = {}) {
        root = std::filesystem::temp_directory_path() /
               ("vantor-match-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        logs.assign(static_cast<std::size_t>(clients), {});
        engine::HarnessOptions options;
        options.setup = [this, tune](int i, engine::Engine& e) {
            auto dir = root / std::to_string(i);
            std::filesystem::create_directories(dir);
            engine::PlayerPrefs::SetDirectory(dir.string());
            engine::Application::SetProfileDirectory(dir.string());
            e.log().AddSink([this, i](const engine::LogEntry& entry) {
                logs[static_cast<std::size_t>(i)].push_back(entry.message);
            });
            auto& net = e.GetService<engine::net::NetworkService>();
            net.UseServer(server);
            net.SetNickName("p" + std::to_string(i));
            content::RegisterScenes();
            Vantor::kx_GameData::RuntimeInitialize();
            if (tune)
                if (Vantor::kx_GameData* data = Vantor::kx_GameData::Instance()) tune(i, *data);
        };
        harness = std::make_unique<engine::ClientHarness>(clients, options);
    }
    void TearDown() override {
        harness.reset();
        std::filesystem::remove_all(root);
    }

    void Do(int i, const std::function<void()>& fn) {
        harness->Run(i, [&](engine::Engine&) { fn(); });
    }
    template <class R>
    R Get(int i, const std::function<R()>& fn) {
        R r{};
        Do(i, [&] { r = fn(); });
        return r;
    }
    static engine::net::NetworkService& Net() { return engine::net::Network(); }

    void Connect(int i) {
        Do(i, [] { Net().Connect(); });
        ASSERT_TRUE(harness->StepUntil([&] { return Get<bool>(i, [] { return Net().IsConnectedAndReady(); }); }));
    }
    // Client 0 creates the room "arena" with the properties (and player limit, when given) and loads the map.
    void Host(const engine::net::NetHashtable& properties, std::uint8_t maxPlayers = 0) {
        Connect(0);
        engine::net::RoomOptions options;
        options.customRoomProperties = properties;
        if (maxPlayers > 0) options.maxPlayers = maxPlayers;
        Do(0, [&] { Net().CreateRoom("arena", options); });
        ASSERT_TRUE(harness->StepUntil([&] { return Get<bool>(0, [] { return Net().InRoom(); }); }));
        Do(0, [] { engine::SceneManager::LoadScene("Depot"); });
        harness->StepFrames(2);
    }
    // Client i joins the room and loads the map, pausing its queue at the join as the lobby does
    // (the map's game manager resumes it).
    void Join(int i) {
        Connect(i);
        Do(i, [] {
            auto id = std::make_shared<Vantor::kx_ListenerId>(0);
            *id = Vantor::kx_RoomCallbacks::JoinRoom.Add(nullptr, [id] {
                Vantor::kx_RoomCallbacks::JoinRoom.Remove(*id);
                Net().SetMessageQueueRunning(false);
                engine::SceneManager::LoadScene("Depot");
            });
            Net().JoinRoom("arena");
        });
        ASSERT_TRUE(harness->StepUntil([&] { return Get<bool>(i, [] { return Net().InRoom(); }); }));
        harness->StepFrames(2);
    }
    // Steps whole seconds of game time.
    void Seconds(float seconds) { harness->StepFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    int Count(int i, const std::string& text) const {
        int n = 0;
        for (const auto& line : logs[static_cast<std::size_t>(i)])
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }
    // The lines of client i holding `text`, in order.
    std::vector<std::string> Lines(int i, const std::string& text) const {
        std::vector<std::string> out;
        for (const auto& line : logs[static_cast<std::size_t>(i)])
            if (line.find(text) != std::string::npos) out.push_back(line);
        return out;
    }

    std::shared_ptr<engine::net::InProcessServer> server = engine::net::InProcessServer::Create();
    std::unique_ptr<engine::ClientHarness> harness;
    std::vector<std::vector<std::string>> logs;
    std::filesystem::path root;
};

}  // namespace matchtest
