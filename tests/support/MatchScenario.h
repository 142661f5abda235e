#pragma once
// Several game clients on one in-process room server, each playing the map
// scene Depot: the first creates the room, the others join, then every
// client loads the map. Each client's log lines are kept for the checks.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/FacadeScenario.h"
#include "content/Scenes.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_RoomCallbacks.h"
#include "platform/app/Application.h"
#include "platform/scene/SceneManager.h"

namespace matchtest {

class MatchScenario : public foundationtest::FacadeScenario {
protected:
    // `tune` runs on every client before it joins (game data values for the test).
    void Start(int clients, std::function<void(int, Vantor::kx_GameData&)> tune = {}) {
        logs.assign(static_cast<std::size_t>(clients), {});
        FacadeScenario::Start(
            clients,
            [tune](int i, engine::Engine&) {
                if (tune)
                    if (Vantor::kx_GameData* data = Vantor::kx_GameData::Instance()) tune(i, *data);
            },
            [this](int i, engine::Engine& e) {
                engine::Application::SetProfileDirectory(ClientDirectory(i).string());
                e.log().AddSink([this, i](const engine::LogEntry& entry) {
                    logs[static_cast<std::size_t>(i)].push_back(entry.message);
                });
                content::RegisterScenes();
            });
    }

    // Client 0 creates the room "arena" with the properties (and player limit, when given) and loads the map.
    void Host(const engine::net::NetHashtable& properties, std::uint8_t maxPlayers = 0) {
        ASSERT_NO_FATAL_FAILURE(Connect(0));
        ASSERT_NO_FATAL_FAILURE(CreateRoom(properties, maxPlayers));
        Do(0, [] { engine::SceneManager::LoadScene("Depot"); });
        harness->StepFrames(2);
    }
    // Client i joins the room and loads the map, pausing its queue at the join as the lobby does
    // (the map's game manager resumes it).
    void Join(int i) {
        ASSERT_NO_FATAL_FAILURE(Connect(i));
        ASSERT_NO_FATAL_FAILURE(JoinRoom(i, [] {
            auto id = std::make_shared<Vantor::kx_ListenerId>(0);
            *id = Vantor::kx_RoomCallbacks::JoinRoom.Add(nullptr, [id] {
                Vantor::kx_RoomCallbacks::JoinRoom.Remove(*id);
                Net().SetMessageQueueRunning(false);
                engine::SceneManager::LoadScene("Depot");
            });
        }));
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

    std::vector<std::vector<std::string>> logs;
};

}  // namespace matchtest
