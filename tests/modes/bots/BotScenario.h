#pragma once
// Clients on one in-process room server playing Depot with bots: client 0
// creates a room with bots on and loads the map (its bot manager fills the
// free slots), the others join and load it. Each client keeps the kill-feed
// messages it receives.

#include <string>
#include <vector>

#include "support/MatchScenario.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_KillFeedBase.h"
#include "match/flow/kx_GameManager.h"
#include "modes/bots/kx_AIMananger.h"
#include "modes/bots/kx_AIShooter.h"
#include "platform/core/Engine.h"

namespace botstest {

using Vantor::Team;

// A kill feed that keeps the plain messages it receives.
class RecordingFeed : public Vantor::kx_KillFeedBase {
public:
    void OnMessageReceive(const engine::net::NetHashtable& data) override {
        if (const engine::net::NetValue* message = data.Find("message"))
            if (const std::string* text = message->Get<std::string>()) messages.push_back(*text);
    }
    std::vector<std::string> messages;
};

class BotScenario : public matchtest::MatchScenario {
public:
    static Vantor::kx_AIMananger& Bots() { return *Vantor::kx_AIMananger::Instance(); }
    // The bot bodies in this client's scene (a dead body's brain is switched off).
    static std::vector<Vantor::kx_AIShooter*> Bodies() {
        std::vector<Vantor::kx_AIShooter*> out;
        for (auto* body : engine::FindObjectsOfType<Vantor::kx_AIShooter>(true))
            if (!body->gameObject()->isDestroying()) out.push_back(body);
        return out;
    }
    static Vantor::kx_AIShooter* BotOf(const std::string& name) {
        for (auto* body : Bodies())
            if (body->AIName() == name) return body;
        return nullptr;
    }

protected:
    static engine::net::NetHashtable BotRoom(const char* mode = "TDM") {
        // No automatic team choice: the tests choose every team.
        return engine::net::NetHashtable{{"rGm", std::string(mode)}, {"rWb", true}, {"rAt", false}};
    }

    // Client 0 creates the room for `maxPlayers` on `team` and loads Depot.
    void HostWithBots(int maxPlayers, Team team, const engine::net::NetHashtable& properties = BotRoom()) {
        Connect(0);
        engine::net::RoomOptions options;
        options.maxPlayers = static_cast<std::uint8_t>(maxPlayers);
        options.customRoomProperties = properties;
        Do(0, [&] { Net().CreateRoom("arena", options); });
        ASSERT_TRUE(harness->StepUntil([&] { return Get<bool>(0, [] { return Net().InRoom(); }); }));
        ChooseTeamAhead(0, team);
        Do(0, [] { engine::SceneManager::LoadScene("Depot"); });
        harness->StepFrames(3);
        AddFeed(0);
        SetTeam(0, team);
        harness->StepFrames(5);
    }
    // Client i joins the running match, loads Depot and then takes the team.
    void JoinOn(int i, Team team) {
        ChooseTeamAhead(i, team);
        Join(i);
        harness->StepFrames(3);
        AddFeed(i);
        SetTeam(i, team);
        harness->StepFrames(10);
    }
    // The team the client means to play, known before its map loads (so the
    // map's automatic team choice stays out of the way).
    void ChooseTeamAhead(int i, Team team) {
        Do(i, [team] { Vantor::kx_Vantor::LocalPlayer::Team = team; });
    }
    void SetTeam(int i, Team team) {
        Do(i, [team] {
            Vantor::kx_Extensions::SetPlayerTeam(Net().LocalPlayer(), team);
            Vantor::kx_Vantor::LocalPlayer::Team = team;
        });
    }
    void AddFeed(int i) {
        Do(i, [] {
            // The recording feed takes the place of the HUD's.
            for (auto* feed : engine::FindObjectsOfType<Vantor::kx_KillFeedBase>(true))
                if (!dynamic_cast<RecordingFeed*>(feed)) engine::DestroyImmediate(feed);
            if (!Vantor::kx_KillFeedBase::Instance()) engine::GameObject::Create("Feed")->AddComponent<RecordingFeed>();
        });
    }
    std::vector<std::string> FeedMessages(int i) {
        return Get<std::vector<std::string>>(i, [] {
            auto* feed = dynamic_cast<RecordingFeed*>(Vantor::kx_KillFeedBase::Instance());
            return feed ? feed->messages : std::vector<std::string>{};
        });
    }

    // Names of the records of client i, in order.
    std::vector<std::string> RecordNames(int i) {
        return Get<std::vector<std::string>>(i, [] {
            std::vector<std::string> names;
            for (const auto& r : Bots().BotsStatistics) names.push_back(r.Name);
            return names;
        });
    }
    int RecordsInTeam(int i, Team team) {
        return Get<int>(i, [team] {
            int n = 0;
            for (const auto& r : Bots().BotsStatistics) n += r.Team == team ? 1 : 0;
            return n;
        });
    }
    std::vector<Vantor::kx_AIMananger::PlayersSlots> Slots(int i, Team team) {
        return Get<std::vector<Vantor::kx_AIMananger::PlayersSlots>>(i, [team] { return Bots().SlotsOf(team); });
    }
    int BodyCount(int i) {
        return Get<int>(i, [] { return static_cast<int>(Bodies().size()); });
    }
};

}  // namespace botstest
