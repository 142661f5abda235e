/*
 * Sets up a hosted zombie match for several test clients and lets a test read and act on each of
 * them. Play starts the clients, client 0 creates the room and loads the map, the joiners follow,
 * and Prepare then gives each its settings and a WaveRecorder. From there the recorder collects
 * what its client receives, and tests read it back through Get. The static helpers look up objects
 * of the client they run on, so they belong inside a Do or Get lambda, while the helpers with a
 * client index do that wrapping themselves.
 */
#pragma once
// Clients of one room playing the zombie map Compound ("rGm" ZM), with short
// waves: each client's mode takes the fixture's settings before its first
// preparation, and records the wave commands and countdowns it receives.

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/events/kx_EventHandler.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomCallbacks.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "match/flow/kx_GameManager.h"
#include "modes/zombies/kx_ZombieAIAgent.h"
#include "modes/zombies/kx_ZombieWaveSurvival.h"
#include "modes/zombies/kx_ZombieWaveSurvivalUI.h"
#include "platform/net/NetworkView.h"
#include "player/health/DamageData.h"
#include "player/kx_PlayerReferences.h"
#include "support/ModeScenario.h"

namespace zombietest {

// What one client received: the wave commands in order, the countdown values, its local kills.
class WaveRecorder : public engine::Behaviour {
public:
    // As the wave tests read them: 0 starts a preparation, 1 a wave, 2 ends a wave and 4 reports a
    // zombie's death.
    std::vector<int> commands;
    // Filled together with commands, so the same index in both lists belongs to one command.
    std::vector<int> frames;  // the frame of each command
    std::vector<int> counts;
    std::vector<std::string> localKills;

    // Call it once the map is loaded, because the countdown hangs on a view of the scene. Without
    // view 30 the counts stay empty while commands and kills are still recorded.
    void Listen() {
        Vantor::kx_RoomNetwork::AddNetworkCallback(
            Vantor::EventCodes::ZombieWaves, this, [this](const engine::net::NetHashtable& d, std::int32_t) {
                // A message without "cmd", or with one that is not a byte, is skipped.
                const engine::net::NetValue* cmd = d.Find("cmd");
                if (cmd && cmd->Get<std::uint8_t>()) {
                    commands.push_back(*cmd->Get<std::uint8_t>());
                    frames.push_back(static_cast<int>(engine::Time::frameCount()));
                }
            });
        if (engine::net::NetworkView* view = engine::net::Network().GetView(30))
            view->RegisterRpc(this, "RpcZMCountDown", [this](const engine::net::NetArray& a, const engine::net::MessageInfo&) {
                if (a.size() == 1 && a[0].Get<std::int32_t>()) counts.push_back(*a[0].Get<std::int32_t>());
            });
        Vantor::kx_EventHandler::onLocalKill.Add(this, [this](const Vantor::KillInfo& k) { localKills.push_back(k.Killed); });
    }
    int Count(int command) const { return static_cast<int>(std::count(commands.begin(), commands.end(), command)); }
};

class ZombieScenario : public modetest::ModeScenario {
protected:
    static Vantor::kx_ZombieWaveSurvival* Mode() { return Vantor::kx_ZombieWaveSurvival::Instance(); }
    // Null until Prepare has run on the client.
    static WaveRecorder* Recorder() { return engine::FindObjectOfType<WaveRecorder>(); }
    static engine::net::NetworkService& Net() { return engine::net::Network(); }

    // Short waves: the fixture's numbers unless a test changes them before Play.
    Vantor::kx_ZombieWaveSurvivalSettings waves = [] {
        // Six zombies in every wave, since no wave adds any, but at most five alive: the sixth
        // spawns only after a kill, so a wave cannot end untouched.
        Vantor::kx_ZombieWaveSurvivalSettings s;
        s.preparationTime = 3;
        s.zombieOnFirstWave = 6;
        s.zombiesSpawnPerWave = 0;
        s.maxAmountOfZombiesAliveAtOnce = 5;
        s.zombieTemplates = {{"Zombie", 0, 0}};
        s.bossTemplates = {"Zombie Boss"};
        return s;
    }();

    // Client 0 hosts Compound, the clients of `joiners` join; every client gets the settings and a recorder.
    void Play(int clients, int goal, int joiners = -1) {
        Start(clients, [](int, Vantor::kx_GameData& data) { data.lobbyJoinMethod = Vantor::LobbyJoinMethod::DirectToMap; });
        HostMap(Room("ZM", 600, goal));
        // `joiners` is the index of the last client to join: -1 takes them all, 1 only client 1.
        // Those beyond it are started but stay outside until the test calls JoinMap and Prepare
        // for them.
        for (int i = 1; i < (joiners < 0 ? clients : joiners + 1); ++i) JoinMap(i);
        for (int i = 0; i < (joiners < 0 ? clients : joiners + 1); ++i) Prepare(i);
    }
    void Prepare(int i) {
        // Each client gets its own copy, so changing `waves` later has no effect on a client
        // already prepared.
        auto settings = std::make_shared<Vantor::kx_ZombieWaveSurvivalSettings>(waves);
        Do(i, [settings] {
            // A failed ASSERT leaves only this lambda, which is enough to keep the lines below
            // from using a null mode.
            ASSERT_TRUE(Mode());
            Mode()->config = settings;
            // The team is kept in two places, on the network player and in the local static, and
            // both are set so that they agree.
            Vantor::kx_Extensions::SetPlayerTeam(Net().LocalPlayer(), Vantor::Team::All);
            Vantor::kx_Vantor::LocalPlayer::Team = Vantor::Team::All;
            engine::GameObject::Create("Wave Recorder")->AddComponent<WaveRecorder>()->Listen();
        });
    }
    void HostMap(const engine::net::NetHashtable& properties) {
        // An ASSERT inside Connect or CreateRoom returns only from that helper; the wrapper ends
        // HostMap too, so no map is loaded without a room.
        ASSERT_NO_FATAL_FAILURE(Connect(0));
        ASSERT_NO_FATAL_FAILURE(CreateRoom(properties));
        Do(0, [] { engine::SceneManager::LoadScene("Compound"); });
        harness->StepFrames(2);
    }
    void JoinMap(int i) {
        ASSERT_NO_FATAL_FAILURE(Connect(i));
        ASSERT_NO_FATAL_FAILURE(JoinRoom(i, [] {
            // The listener removes itself, but Add returns its id only after the lambda exists.
            // The shared pointer lets the lambda read an id that is filled in afterwards.
            auto id = std::make_shared<Vantor::kx_ListenerId>(0);
            *id = Vantor::kx_RoomCallbacks::JoinRoom.Add(nullptr, [id] {
                Vantor::kx_RoomCallbacks::JoinRoom.Remove(*id);
                // Stopped before the load, so messages for the map's objects are not handled while
                // those objects do not exist yet.
                Net().SetMessageQueueRunning(false);
                engine::SceneManager::LoadScene("Compound");
            });
        }));
        harness->StepFrames(2);
    }
    // Checks clients 0 to `clients` - 1 and succeeds only when all are in the state at once. A
    // client without a mode reports -1, which does not match.
    bool StepUntilState(Vantor::ZombieGameState state, int clients, int frames = 60 * 20) {
        return harness->StepUntil(
            [&] {
                for (int i = 0; i < clients; ++i)
                    if (Get<int>(i, [] { return Mode() ? static_cast<int>(Mode()->GameState()) : -1; }) !=
                        static_cast<int>(state))
                        return false;
                return true;
            },
            frames);
    }

    // The living zombies of client i, by view id.
    static std::vector<Vantor::kx_ZombieAIAgent*> Zombies() {
        std::vector<Vantor::kx_ZombieAIAgent*> out;
        for (auto* z : engine::FindObjectsOfType<Vantor::kx_ZombieAIAgent>())
            if (!z->isDead) out.push_back(z);
        // Objects are found in no agreed order, so sorting by view id makes the lists of two
        // clients comparable.
        std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->networkView()->viewId() < b->networkView()->viewId(); });
        return out;
    }
    // Finds a dead zombie as well, as long as its view exists; null once it is gone.
    static Vantor::kx_ZombieAIAgent* Zombie(int viewId) {
        auto* view = Net().GetView(viewId);
        return view ? view->GetComponent<Vantor::kx_ZombieAIAgent>() : nullptr;
    }
    // Returns ids and not pointers, because each client has its own object for the same zombie.
    std::vector<int> ZombieViews(int i) {
        return Get<std::vector<int>>(i, [] {
            std::vector<int> ids;
            for (auto* z : Zombies()) ids.push_back(z->networkView()->viewId());
            return ids;
        });
    }
    int ZombieHealth(int i, int viewId) {
        return Get<int>(i, [viewId] {
            auto* z = Zombie(viewId);
            // Far from any real health, so a missing zombie is not mistaken for one at 0.
            return z ? z->GetHealth() : -9999;
        });
    }
    // Client i's player hits the zombie as a bullet would (through one of its hit boxes' health).
    void Hit(int i, int viewId, int damage) {
        Do(i, [viewId, damage] {
            auto* z = Zombie(viewId);
            ASSERT_TRUE(z);
            Vantor::DamageData hit;
            hit.Damage = damage;
            hit.GunID = 0;
            // Names the shooter, which is how the kill is credited to client i's player.
            hit.ActorViewID = Vantor::kx_Vantor::LocalPlayer::ViewID();
            // A world position five units along z from the zombie, not a unit vector.
            hit.Direction = z->transform()->position() + engine::Vector3(0, 0, 5);
            z->DoDamage(hit);
        });
    }
    // Every client's players take no damage (the wave tests kill zombies, not players).
    void Invulnerable(int clients) {
        // Switches damage off on each client for every player object present now. Players who join
        // later are not covered.
        for (int i = 0; i < clients; ++i)
            Do(i, [] {
                for (auto* hub : engine::FindObjectsOfType<Vantor::kx_PlayerReferences>())
                    if (hub->playerHealthManager) hub->playerHealthManager->SetDamageEnabled(false);
            });
    }
    // Client i kills every zombie it sees; how many.
    int KillAll(int i) {
        // The ids are gathered before the first hit, since a death changes the list of the living.
        // The result is the number of zombies hit; the deaths may reach the other clients some
        // frames later.
        const std::vector<int> views = ZombieViews(i);
        for (int id : views) Hit(i, id, 10000);
        return static_cast<int>(views.size());
    }
    std::vector<int> Commands(int i) { return Get<std::vector<int>>(i, [] { return Recorder()->commands; }); }
    // Keys of AlivePlayers in the map's own order; the tests compare them with actor numbers.
    std::vector<int> Alive(int i) {
        return Get<std::vector<int>>(i, [] {
            std::vector<int> keys;
            for (const auto& e : Mode()->AlivePlayers) keys.push_back(e.first);
            return keys;
        });
    }
    int Actor(int i) { return Get<int>(i, [] { return Net().LocalPlayer()->actorNumber(); }); }
};

}  // namespace zombietest
