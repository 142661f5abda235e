/*
 * Runs several full game clients against one shared in-process server, so that tests can check
 * what one player's action does to the others. Start() prepares each client's directories, log,
 * data and scene, and JoinLobby() then takes a client online. From there tests act and read
 * through harness->Run(), which the helpers wrap, and let time pass by stepping frames or with
 * Until(). The server is shared by all clients, whereas log and profile belong to one client each.
 */
#pragma once
// Clients A, B, C ... of the in-process room service on their harness
// threads, each in "MainMenu" with its own profile and a log capture.

#include "support/AccountClient.h"
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "foundation/config/kx_GameData.h"
#include "platform/app/Application.h"
#include "platform/assets/AssetService.h"
#include "platform/core/Log.h"
#include "platform/net/InProcessServer.h"
#include "platform/net/NetworkService.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/testing/ClientHarness.h"

namespace lobbytest {

using namespace engine;

class LobbyClients : public ::testing::Test {
protected:
    // The clients stop first, since they use the directories removed next. It also matters for the
    // logs: declared after harness, they would be destroyed before it if it were still running.
    void TearDown() override {
        harness.reset();
        for (const auto& copy : dataCopies) std::filesystem::remove_all(copy);
        std::filesystem::remove_all(profile);
    }

    // Clients A, B, C ... in "MainMenu"; dataDirectory empty: the build's data.
    void Start(int clients = 3, std::string dataDirectory = {}) {
        std::filesystem::remove_all(profile);
        // The slots must exist before the harness starts, because each client's setup fills
        // logs[i] by index.
        logs.resize(clients);
        HarnessOptions options;
        options.setup = [this, dataDirectory](int i, Engine& e) {
            // 0 gives "A", 2 gives "C". The letter is directory, nickname and user id in one, so
            // tests can address a player by it.
            const std::string name(1, char('A' + i));
            const auto dir = profile / name;
            std::filesystem::create_directories(dir);
            Application::SetProfileDirectory(dir.string());
            PlayerPrefs::SetDirectory(dir.string());
            // The data directory has to be set before RuntimeInitialize() below, which is what
            // sets up the game data.
            if (!dataDirectory.empty()) Assets::SetDataDirectory(dataDirectory);
            logs[i] = std::make_unique<LogCapture>();
            Vantor::kx_GameData::RuntimeInitialize();
            content::RegisterScenes();
            auto& net = e.GetService<net::NetworkService>();
            net.UseServer(server);
            net.SetNickName(name);
            net.authValues.userId = name;
            testsupport::AddAccountClient();
            SceneManager::LoadScene("MainMenu");
        };
        harness = std::make_unique<ClientHarness>(clients, options);
        harness->StepFrames(10);
    }
    // The lobby controller's part: connected and in the lobby.
    void JoinLobby(int i) {
        harness->Run(i, [](Engine& e) { e.GetService<net::NetworkService>().Connect(); });
        ASSERT_TRUE(harness->StepUntil([&] { return Net<bool>(i, [](net::NetworkService& n) { return n.IsConnectedAndReady(); }); }));
        harness->Run(i, [](Engine& e) { e.GetService<net::NetworkService>().JoinLobby(); });
    }
    template <class R>
    R Net(int i, const std::function<R(net::NetworkService&)>& fn) {
        // R must be default-constructible and is returned by value, so nothing owned by the client
        // leaves its Run() call.
        R r{};
        harness->Run(i, [&](Engine& e) { r = fn(e.GetService<net::NetworkService>()); });
        return r;
    }
    // Tells whether the text was logged at any time since Start(). For an event that happens
    // again, compare LogCount().
    bool Logged(int i, const std::string& text) {
        bool found = false;
        harness->Run(i, [&](Engine&) { found = logs[i]->Contains(text); });
        return found;
    }
    int LogCount(int i, const std::string& text) {
        int n = 0;
        harness->Run(i, [&](Engine&) { n = logs[i]->Count(text); });
        return n;
    }
    // A copy of the build's data with these files (name -> JSON text) in place of its own.
    std::string DataWith(const std::map<std::string, std::string>& files) {
        const auto data = profile.parent_path() / (profile.filename().string() + "-data");
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        std::filesystem::copy(VANTOR_SOURCE_DIR "/data", data, std::filesystem::copy_options::recursive);
        for (const auto& [name, json] : files) std::ofstream(data / name) << json;
        dataCopies.push_back(data);
        return data.string();
    }
    // Returns false when the frames run out, so a wait needs ASSERT_TRUE around it to stop the
    // test.
    bool Until(const std::function<bool()>& pred, int frames = 600) { return harness->StepUntil(pred, frames); }

    // Declared before harness and therefore destroyed after it. A test may put another server here
    // before Start().
    std::shared_ptr<net::InProcessServer> server = net::InProcessServer::Create();
    std::unique_ptr<ClientHarness> harness;
    std::vector<std::unique_ptr<LogCapture>> logs;
    // The process id keeps test processes running side by side out of each other's files.
    std::filesystem::path profile = std::filesystem::temp_directory_path() /
                                    ("vantor-lobbyclients-" + std::to_string(::getpid()));
    std::vector<std::filesystem::path> dataCopies;
};

}  // namespace lobbytest
