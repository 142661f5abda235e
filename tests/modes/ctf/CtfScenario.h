/*
 * Drives several clients through one flag match and lets a test look at it from each client's
 * side. Play starts the clients, hosts from client 0, spawns those not held back as late and waits
 * until they all see each other, so it has to run before the other helpers. Code that touches game
 * objects goes to Do or Get with a client index, and results come back as plain values. Recorders
 * on the clients write into feeds and synced, which the scenario owns, while present_ sets how
 * many clients StateEverywhere asks.
 */
#pragma once
// Clients of one capture-the-flag room on Depot, each player spawned in its
// team, with the flag look-ups and the kill-feed lines every client received.

#include <memory>
#include <string>
#include <vector>

#include "foundation/config/kx_Vantor.h"
#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "match/flow/kx_GameManager.h"
#include "modes/ctf/kx_CaptureOfFlag.h"
#include "modes/ctf/kx_FlagPoint.h"
#include "platform/core/Transform.h"
#include "player/controller/kx_FirstPersonController.h"
#include "player/kx_PlayerReferences.h"
#include "player/kx_PlayerSettings.h"
#include "foundation/net/kx_RoomCallbacks.h"
#include "platform/net/NetworkService.h"
#include "platform/scene/SceneManager.h"
#include "support/ModeScenario.h"

namespace ctftest {

using Vantor::FlagState;
using Vantor::Team;

// A copy of one client's flag, so that no pointer to its objects leaves that client's callback.
// The defaults are also what Look returns when the client has no such flag.
struct FlagView {
    FlagState state = FlagState::InHome;
    int carrierView = 0;
    std::string parent;
    engine::Vector3 position;
    bool home = false;
};

class CtfScenario : public modetest::ModeScenario {
protected:
    // Depot's bases.
    static constexpr engine::Vector3 kTeam1Base{0, 0.1f, -25};
    static constexpr engine::Vector3 kTeam2Base{0, 0.1f, 25};
    static constexpr engine::Vector3 kAway{12, 0.1f, 0};

    // The last `late` clients connect but join later (EnterLate).
    void Play(const std::vector<Team>& teams, int goal = 2, float respawn = 1, int late = 0, int seconds = 600) {
        // Sized once, before any recorder exists, because Record keeps pointers to these elements
        // and a later resize would leave them dangling. Late clients get a slot here too.
        feeds.assign(teams.size(), {});
        teams_ = teams;
        Start(static_cast<int>(teams.size()), [respawn](int, Vantor::kx_GameData& data) {
            data.lobbyJoinMethod = Vantor::LobbyJoinMethod::DirectToMap;
            data.SpawnProtectedTime = 0;
            data.PlayerRespawnTime = respawn;
            data.useCountDownOnStart = false;
        });
        // With four teams and late = 1 this is 3: clients 0 to 2 join and spawn now, and client 3
        // is left for EnterLate.
        const int present = static_cast<int>(teams.size()) - late;
        Host(Room("CTF", seconds, goal));
        for (int i = 1; i < present; ++i) Join(i);
        for (int i = 0; i < present; ++i) EnterMatch(i, teams[static_cast<std::size_t>(i)]);
        present_ = present;
        WaitForPlayers(present);
    }
    // Client i joins the running match, keeping every flag message it receives from the start.
    void EnterLate(int i, Team team) {
        ASSERT_NO_FATAL_FAILURE(Connect(i));
        // Recording starts before the room is joined, so messages arriving between the join and
        // the spawn are kept as well. EnterMatch then finds this recorder and adds no second one,
        // which would store each line twice.
        Do(i, [this, i] { Record(i); });
        ASSERT_NO_FATAL_FAILURE(JoinRoom(i, [] {
            // The handler has to remove itself, but its id is known only once Add has returned, so
            // both share it through this pointer. Removal on the first call keeps a later join
            // from loading the scene again.
            auto id = std::make_shared<Vantor::kx_ListenerId>(0);
            *id = Vantor::kx_RoomCallbacks::JoinRoom.Add(nullptr, [id] {
                Vantor::kx_RoomCallbacks::JoinRoom.Remove(*id);
                Net().SetMessageQueueRunning(false);
                engine::SceneManager::LoadScene("Depot");
            });
        }));
        harness->StepFrames(2);
        EnterMatch(i, team);
        // Counts clients 0 to i, so late clients have to enter in index order: after three present
        // ones the next is client 3, and the count becomes 4.
        present_ = i + 1;
        WaitForPlayers(i + 1);
    }
    // Client i's team, kill-feed recorder and player.
    void EnterMatch(int i, Team team) {
        SetTeam(i, team);
        Do(i, [this, i, team] {
            Vantor::kx_Vantor::LocalPlayer::Team = team;
            if (!engine::FindObjectOfType<Recorder>()) Record(i);
            Vantor::kx_GameManager::Instance()->SpawnPlayer(team);
        });
    }
    void WaitForPlayers(int n) {
        ASSERT_TRUE(harness->StepUntil([&] {
            for (int i = 0; i < n; ++i)
                if (!Get<bool>(i, [n] {
                        // Each client must have its own player and see exactly n of them, so a
                        // missing copy and a surplus one both keep the wait going until the limit
                        // fails the assertion.
                        return Local() && static_cast<int>(engine::FindObjectsOfType<Vantor::kx_PlayerReferences>().size()) == n;
                    }))
                    return false;
            return true;
        }, 60 * 10));
        Seconds(0.5f);
    }
    static Vantor::kx_PlayerReferences* Local() { return Vantor::kx_Vantor::LocalPlayerReferences(); }
    static Vantor::kx_FlagPoint* Flag(Team team) {
        Vantor::kx_CaptureOfFlag* mode = Vantor::kx_CaptureOfFlag::Instance();
        return mode ? mode->GetFlag(team) : nullptr;
    }
    FlagView Look(int i, Team team) {
        return Get<FlagView>(i, [team] {
            FlagView v;
            Vantor::kx_FlagPoint* flag = Flag(team);
            if (!flag) return v;
            v.state = flag->State;
            v.carrierView = flag->CarrierViewID();
            engine::Transform* parent = flag->transform()->parent();
            v.parent = parent ? parent->gameObject()->name() : "";
            v.position = flag->transform()->position();
            v.home = flag->IsHome();
            return v;
        });
    }
    // The state (and carrier's view id, unless -1) of that flag on every client in the room.
    ::testing::AssertionResult StateEverywhere(Team team, FlagState state, int carrierView = -1) {
        for (int i = 0; i < present_; ++i) {
            const FlagView v = Look(i, team);
            if (v.state != state)
                return ::testing::AssertionFailure() << "client " << i << " has state " << static_cast<int>(v.state);
            // The default -1 skips this check, while 0 is compared like any other id.
            if (carrierView >= 0 && v.carrierView != carrierView)
                return ::testing::AssertionFailure() << "client " << i << " has carrier " << v.carrierView;
        }
        return ::testing::AssertionSuccess();
    }
    int ViewOf(int i) { return Get<int>(i, [] { return Vantor::kx_Vantor::LocalPlayer::ViewID(); }); }
    void Teleport(int i, const engine::Vector3& at, int frames = 5) {
        Do(i, [at] { Local()->transform()->SetPosition(at); });
        harness->StepFrames(frames);
    }
    void Die(int i) {
        Do(i, [] { Vantor::kx_Vantor::LocalPlayer::Suicide(false); });
        harness->StepFrames(5);
    }
    // Client i's player respawned and can move.
    void AwaitRespawn(int i) {
        ASSERT_TRUE(harness->StepUntil(
            [&] { return Get<bool>(i, [] { return Vantor::kx_Vantor::LocalPlayer::IsAlive() && Local() != nullptr; }); },
            60 * 10));
        harness->StepFrames(30);
    }
    // The "Score" of client `whose` player as client i sees it.
    int ScoreOf(int i, int whose) {
        // The actor number comes from the scorer's client, but the score is read from client i's
        // own copy of the room, so the result shows what has reached client i.
        const std::int32_t actor = Get<std::int32_t>(whose, [] { return Net().LocalPlayer()->actorNumber(); });
        return Get<int>(i, [actor] {
            const auto& room = Net().CurrentRoom();
            return Vantor::kx_Extensions::GetPlayerScore(room ? room->GetPlayer(actor) : nullptr);
        });
    }
    // Sends a raw flag message from client i.
    void Forge(int i, const engine::net::NetHashtable& data) {
        Do(i, [data] { Vantor::kx_RoomNetwork::Instance()->SendDataOverNetwork(Vantor::EventCodes::CaptureTheFlag, data); });
        harness->StepFrames(5);
    }
    int FeedCount(int i, const std::string& text) const {
        int n = 0;
        // Counts lines, not occurrences. Lines read "killer: message", so the text may match
        // either part or run across both.
        for (const auto& line : feeds[static_cast<std::size_t>(i)])
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }

    std::vector<std::vector<std::string>> feeds;
    // The newcomer sync messages (cmd 3) a late client received.
    // Keeps the kill-feed lines and the newcomer syncs (cmd 3) of one client, across its scene loads.
    class Recorder : public engine::Behaviour, public engine::net::IOnEventCallback {
    public:
        void OnEvent(const engine::net::EventData& event) override {
            const engine::net::NetHashtable* data = event.table();
            if (!data) return;
            if (event.code == Vantor::EventCodes::KillFeed && feed)
                feed->push_back(data->ValueOr<std::string>("killer", "") + ": " + data->ValueOr<std::string>("message", ""));
            if (event.code == Vantor::EventCodes::CaptureTheFlag && syncs && data->ValueOr<std::int32_t>("cmd", -1) == 3)
                syncs->push_back(*data);
        }
        // Record handed the network service a plain pointer to this object, so it has to be
        // withdrawn before the object goes.
        void OnDestroy() override { Net().RemoveCallbackTarget(this); }
        std::vector<std::string>* feed = nullptr;
        std::vector<engine::net::NetHashtable>* syncs = nullptr;
    };
    void Record(int i) {
        engine::GameObject* object = engine::GameObject::Create("Recorder");
        engine::DontDestroyOnLoad(object);
        auto* r = object->AddComponent<Recorder>();
        // Both targets are set before the callback is registered, so no early event is dropped by
        // the null tests in OnEvent. The feed is this client's own, but synced is common to all
        // recorders: two clients getting one sync each leave two entries.
        r->feed = &feeds[static_cast<std::size_t>(i)];
        r->syncs = &synced;
        Net().AddCallbackTarget(r);
    }
    std::vector<engine::net::NetHashtable> synced;
    std::vector<Team> teams_;
    int present_ = 0;  // the clients in the room
};

}  // namespace ctftest
