#pragma once
// Several game clients in the harness sharing one in-process room server,
// each with the network facade made by the start-up step.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "platform/net/InProcessServer.h"
#include "platform/net/NetworkService.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/ClientHarness.h"

namespace foundationtest {

class FacadeScenario : public ::testing::Test {
protected:
    using ClientSetup = std::function<void(int, engine::Engine&)>;

    // Each client gets its own preferences folder (ClientDirectory), the shared
    // server and the nickname "p<i>". On each client's thread `early` runs
    // before the game data is read, `extra` after the common set-up.
    void Start(int clients, ClientSetup extra = {}, ClientSetup early = {}) {
        prefsRoot = std::filesystem::temp_directory_path() /
                    ("vantor-facade-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        engine::HarnessOptions options;
        options.setup = [this, extra, early](int i, engine::Engine& e) {
            const auto dir = ClientDirectory(i);
            std::filesystem::create_directories(dir);
            engine::PlayerPrefs::SetDirectory(dir.string());
            auto& net = e.GetService<engine::net::NetworkService>();
            net.UseServer(server);
            net.SetNickName("p" + std::to_string(i));
            if (early) early(i, e);
            Vantor::kx_GameData::RuntimeInitialize();
            if (extra) extra(i, e);
        };
        harness = std::make_unique<engine::ClientHarness>(clients, options);
    }
    std::filesystem::path ClientDirectory(int i) const { return prefsRoot / std::to_string(i); }
    void TearDown() override {
        harness.reset();
        std::filesystem::remove_all(prefsRoot);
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
    static Vantor::kx_RoomNetwork& Facade() { return *Vantor::kx_RoomNetwork::Instance(); }

    bool InRoom(int i) {
        return Get<bool>(i, [] { return Net().InRoom(); });
    }
    void Connect(int i) {
        Do(i, [] { Net().Connect(); });
        ASSERT_TRUE(harness->StepUntil([&] { return Get<bool>(i, [] { return Net().IsConnectedAndReady(); }); }));
    }
    void ConnectAll() {
        for (int i = 0; i < harness->size(); ++i) Do(i, [] { Net().Connect(); });
        ASSERT_TRUE(harness->StepUntil([&] {
            for (int i = 0; i < harness->size(); ++i)
                if (!Get<bool>(i, [] { return Net().IsConnectedAndReady(); })) return false;
            return true;
        }));
    }
    // Client 0, connected, creates the room "arena" with the given properties (and player limit, when given).
    void CreateRoom(const engine::net::NetHashtable& properties = {}, std::uint8_t maxPlayers = 0) {
        engine::net::RoomOptions options;
        options.customRoomProperties = properties;
        if (maxPlayers > 0) options.maxPlayers = maxPlayers;
        Do(0, [&] { Net().CreateRoom("arena", options); });
        ASSERT_TRUE(harness->StepUntil([&] { return InRoom(0); }));
    }
    // Client i, connected, joins "arena"; `before` runs on its thread first.
    void JoinRoom(int i, const std::function<void()>& before = {}) {
        Do(i, [&] {
            if (before) before();
            Net().JoinRoom("arena");
        });
        ASSERT_TRUE(harness->StepUntil([&] { return InRoom(i); }));
    }
    // Client 0 creates the room with the given properties, the others join.
    void AllInRoom(const engine::net::NetHashtable& properties = {}) {
        ASSERT_NO_FATAL_FAILURE(ConnectAll());
        ASSERT_NO_FATAL_FAILURE(CreateRoom(properties));
        for (int i = 1; i < harness->size(); ++i) ASSERT_NO_FATAL_FAILURE(JoinRoom(i));
        ASSERT_TRUE(harness->StepUntil([&] {
            for (int i = 0; i < harness->size(); ++i)
                if (Get<int>(i, [] { return Net().CurrentRoom()->playerCount(); }) != harness->size()) return false;
            return true;
        }));
    }
    void Steps(int frames = 10) { harness->StepFrames(frames); }

    std::shared_ptr<engine::net::InProcessServer> server = engine::net::InProcessServer::Create();
    std::unique_ptr<engine::ClientHarness> harness;
    std::filesystem::path prefsRoot;
};

}  // namespace foundationtest
