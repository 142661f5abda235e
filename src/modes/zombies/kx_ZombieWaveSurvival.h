#pragma once
// Zombie wave survival: every player on one side (team All) against waves of
// zombies. Each wave starts with a preparation countdown; the master client
// then spawns the wave's zombies at the map's zombie spawn points, paced and
// up to a cap of living zombies, bosses mixed in on later waves. A wave ends
// with its last zombie; surviving the room's number of waves ("rG") wins,
// and the game is over when nobody is left alive.
//
// The master client decides and tells every machine (itself included) by
// event 190 ("cmd" byte): 0 preparation {"wave"}, 1 wave start, 2 wave
// finish, 3 player death {"actor"}, 4 zombie death, 5 newcomer sync {"state",
// "alives", "wave"}, 6 game over; the countdown goes by "RpcZMCountDown"
// (to all, unbuffered) and the zombie counters by the mode view's stream.
// Every command but 3 is taken only from the master client, 3 only when
// "actor" is its sender; a message with a missing or wrong-typed value is
// dropped with a log line.
//
// `AlivePlayers` holds every living player of the wave, the local one
// included: the game ends when it is empty, the side wins while it is not,
// and a dead local player spectates one of the others.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/events/kx_Event.h"
#include "foundation/net/VantorPlayer.h"
#include "foundation/update/kx_Behaviour.h"
#include "modes/IGameMode.h"
#include "modes/zombies/ZombieTypes.h"
#include "modes/zombies/kx_ZombieWaveSurvivalSettings.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Routine.h"
#include "platform/net/NetworkView.h"

namespace Vantor {

class kx_ZombieWaveSurvivalUI;

class kx_ZombieWaveSurvival : public kx_Behaviour, public IGameMode, public engine::net::INetSerializable {
    KX_BEHAVIOUR(kx_ZombieWaveSurvival)
public:
    static constexpr const char* kCountDownRpc = "RpcZMCountDown";

    // The scene's mode object (searched once and cached), or null.
    static kx_ZombieWaveSurvival* Instance();

    std::vector<VantorPlayerPtr> zombiesInMap;
    kx_Event<ZombieGameState> onGameStateChangedEvent;
    std::shared_ptr<const kx_ZombieWaveSurvivalSettings> config;
    engine::Ref<engine::GameObject> ModeContent;
    engine::Ref<engine::GameObject> SpectatorCamera;
    engine::Ref<kx_ZombieWaveSurvivalUI> UI;
    kx_Event<> onPreparationEvent, onWaveEvent;
    std::map<std::int32_t, VantorPlayerPtr> AlivePlayers;  // by actor number
    int currentRound = 0;
    int zombiesLeftToSpawn = 0;
    int zombiesAlive = 0;
    int bossLeftToSpawn = 0;
    std::vector<ZombieSpawnTemplate> zombieTemplates;
    std::vector<engine::Ref<engine::Transform>> allActors;
    engine::Ref<engine::AudioSource> audioSource;
    bool isActive = false;
    int countDown = 0;
    double nextSpawnCheck = 0;
    int NumberOfRounds = 1;
    std::uint8_t cmd = 0;

    ZombieGameState GameState() const { return _state; }
    void SetGameState(ZombieGameState state);

    void Awake() override;
    // Claims the match (after the match timer's start, as the other modes).
    void Start() override;
    void OnDisable() override;

    virtual void Initialize();
    void FirstStart();
    void StartRound();
    void StartPreparationTimer(bool continueCount);
    void SetCountDown();
    void StartWave();
    void SpawnZombies();
    void OnZombieDeath();
    void GameOver();
    void UpdateTargetList();
    void SetSpectatorCamera();

    // Queries.
    int GetCurrentRound() const { return currentRound; }
    int ZombiesRemaing() const { return zombiesLeftToSpawn + zombiesAlive; }
    const std::vector<engine::Ref<engine::Transform>>& AllPlayers() const { return allActors; }
    int GetHealthPoints() const;
    int GetDamagePoint() const;
    // The living zombies' records.
    std::vector<VantorPlayerPtr> LivingZombies() const;
    // Every other player of the wave is dead.
    bool NoOtherPlayerAlive() const;
    bool victory() const { return victory_; }
    bool gameOver() const { return gameOver_; }
    int zombiesKilled() const { return zombiesKilled_; }

    void OnFinishTime(bool) override {}
    void OnLocalPoint(int, Team) override {}
    void OnLocalPlayerKill() override {}
    void OnLocalPlayerDeath() override;
    void OnOtherPlayerEnter(const engine::net::PlayerPtr& player) override;
    void OnOtherPlayerLeave(const engine::net::PlayerPtr& player) override;
    void OnRoomPropertiesUpdate(const engine::net::NetHashtable&) override {}
    bool isLocalPlayerWinner() const override { return !AlivePlayers.empty(); }
    // A dead player watches a team mate instead while one lives.
    bool ShowKillCamOnLocalDeath() const override { return NoOtherPlayerAlive(); }

    void OnSerializeView(engine::net::NetStream& stream, const engine::net::MessageInfo& info) override;

private:
    void Subscribe();
    void Send(ZombieEventType command, engine::net::NetHashtable data = {});
    void OnNetworkMessage(const engine::net::NetHashtable& data, std::int32_t sender);
    void OnPreparation(int wave);
    void OnWaveStart();
    void OnWaveFinish();
    void OnPlayerDeath(std::int32_t actorNumber);
    void OnZombieDeathMessage();
    void OnSync(const engine::net::NetHashtable& data);
    void OnCountDown(int count);
    void Victory();
    void RunGameOver();
    void OnPlayerLeftRoom(const engine::net::PlayerPtr& player);
    void OnMasterClientSwitched(const engine::net::PlayerPtr& master);
    void PlayOnce(const std::string& clip);
    static engine::Routine Spawner(engine::Ref<kx_ZombieWaveSurvival> self);
    void SpawnOne(engine::Transform* point);

    ZombieGameState _state = ZombieGameState::Waiting;
    std::uint64_t messageCallback_ = 0;
    engine::Coroutine spawner_;
    bool spawning_ = false;
    bool subscribed_ = false;
    bool victory_ = false, gameOver_ = false;
    bool claimDecided_ = false;
    std::vector<std::pair<engine::net::NetHashtable, std::int32_t>> pending_;
    int zombiesKilled_ = 0;
};

}  // namespace Vantor
