/*
 * Runs several game clients against one in-process room server and gives tests the means to drive
 * them. A test calls Start first, which builds the harness and sets up each client, then usually
 * AllInRoom, and afterwards advances time with Steps. Do and Get run code inside one client; Net
 * and Facade take no client index, so they belong inside such a call, where the running client
 * decides which instance they mean.
 */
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
    // `extra` runs on each client's thread after the common set-up.
    void Start(int clients, std::function<void(int, engine::Engine&)> extra = {}) {
        // The process id and test name keep concurrent runs apart, and each client gets a numbered
        // folder below, so clients do not share preferences.
        prefsRoot = std::filesystem::temp_directory_path() /
                    ("vantor-facade-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        engine::HarnessOptions options;
        // `extra` is captured by value because the set-up outlives this call's argument. The
        // set-up also reads prefsRoot and server through `this`, so both must be ready before the
        // harness is made.
        options.setup = [this, extra](int i, engine::Engine& e) {
            auto dir = prefsRoot / std::to_string(i);
            std::filesystem::create_directories(dir);
            engine::PlayerPrefs::SetDirectory(dir.string());
            auto& net = e.GetService<engine::net::NetworkService>();
            net.UseServer(server);
            net.SetNickName("p" + std::to_string(i));
            // Preferences, server and nickname come first, so the facade made by this step finds
            // them in place.
            Vantor::kx_GameData::RuntimeInitialize();
            if (extra) extra(i, e);
        };
        harness = std::make_unique<engine::ClientHarness>(clients, options);
    }
    void TearDown() override {
        // The clients go before their preference folders are deleted.
        harness.reset();
        std::filesystem::remove_all(prefsRoot);
    }

    void Do(int i, const std::function<void()>& fn) {
        harness->Run(i, [&](engine::Engine&) { fn(); });
    }
    template <class R>
    R Get(int i, const std::function<R()>& fn) {
        // R must be default constructible. The result is read right after Do, which relies on Run
        // returning only once fn has finished.
        R r{};
        Do(i, [&] { r = fn(); });
        return r;
    }
    static engine::net::NetworkService& Net() { return engine::net::Network(); }
    static Vantor::kx_RoomNetwork& Facade() { return *Vantor::kx_RoomNetwork::Instance(); }

    bool InRoom(int i) {
        return Get<bool>(i, [] { return Net().InRoom(); });
    }
    // Client 0 creates the room with the given properties, the others join.
    void AllInRoom(const engine::net::NetHashtable& properties = {}) {
        for (int i = 0; i < harness->size(); ++i) Do(i, [] { Net().Connect(); });
        // A failed ASSERT leaves only AllInRoom; the calling test carries on unless it checks for
        // a fatal failure itself.
        ASSERT_TRUE(harness->StepUntil([&] {
            for (int i = 0; i < harness->size(); ++i)
                if (!Get<bool>(i, [] { return Net().IsConnectedAndReady(); })) return false;
            return true;
        }));
        engine::net::RoomOptions options;
        options.customRoomProperties = properties;
        Do(0, [&] { Net().CreateRoom("arena", options); });
        ASSERT_TRUE(harness->StepUntil([&] { return InRoom(0); }));
        // Joining one at a time, after the room exists, keeps the order of entry fixed.
        for (int i = 1; i < harness->size(); ++i) {
            Do(i, [] { Net().JoinRoom("arena"); });
            ASSERT_TRUE(harness->StepUntil([&] { return InRoom(i); }));
        }
        // Being in the room does not mean the others know it yet, so with three clients each must
        // count 3 before the test goes on.
        ASSERT_TRUE(harness->StepUntil([&] {
            for (int i = 0; i < harness->size(); ++i)
                if (Get<int>(i, [] { return Net().CurrentRoom()->playerCount(); }) != harness->size()) return false;
            return true;
        }));
    }
    void Steps(int frames = 10) { harness->StepFrames(frames); }

    // Declared before the harness, so it is destroyed after it.
    std::shared_ptr<engine::net::InProcessServer> server = engine::net::InProcessServer::Create();
    std::unique_ptr<engine::ClientHarness> harness;
    std::filesystem::path prefsRoot;
};

}  // namespace foundationtest
