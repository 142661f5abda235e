#pragma once
// Elimination: rounds of last team standing. A player who dies stays out until
// the next round; a round ends when a team has nobody left or its time runs
// out, the surviving team takes the round's point, and after the room's number
// of rounds the match ends. Every machine keeps both teams' alive lists and
// learns deaths and round changes through custom event 115; the master client
// decides round ends and writes the rounds left ("rG") and the team points.
//
// Event 115 ("cmd" byte): 0 round start {"state" byte}, 1 death {"name", "team",
// "sname", "steam"}, 2 round finish, 3 newcomer sync {"state", "alives",
// "rounds"}. Round starts, round finishes, newcomer syncs and bot deaths are
// taken only from the master client; a player's own death only from the
// player it names. A message with a missing or wrong-typed value is dropped.

#include <map>
#include <memory>
#include <string>

#include "foundation/events/kx_Event.h"
#include "foundation/net/VantorPlayer.h"
#include "foundation/net/kx_NetworkHelper.h"
#include "modes/IGameMode.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace Vantor {

class kx_EliminationUI;

class kx_Elimination : public kx_NetworkHelper, public IGameMode {
public:
    enum class ElimState : int { Waiting = 0, Playing = 1, Restarting = 2, Finish = 3 };
    enum Command : std::uint8_t { RoundStart = 0, PlayerDeath = 1, RoundFinish = 2, NewcomerSync = 3 };

    // The scene's mode object (searched once and cached), or null.
    static kx_Elimination* Instance();

    int FinishRoundWait = 6;
    std::shared_ptr<engine::AudioClip> RoundFinishSound;
    engine::Ref<engine::GameObject> ModeContent;
    engine::Ref<engine::GameObject> SpectatorCamera;
    engine::Ref<kx_EliminationUI> UI;
    ElimState elimState = ElimState::Waiting;
    std::map<std::string, VantorPlayerPtr> Team1AlivePlayers;
    std::map<std::string, VantorPlayerPtr> Team2AlivePlayers;
    int NumberOfRounds = 1;
    bool InitializatedRound = false;
    bool finalized = false;
    bool isActive = false;
    engine::Ref<engine::AudioSource> ASource;

    void Awake() override;
    // Claims the match. After the match timer's start, so that waiting for the players is the
    // last match state the timer's start countdown leaves.
    void Start() override;
    void OnDisable() override;

    // Team2 when Team1 has nobody left, else Team1 when Team2 has nobody left, else None.
    Team GetWinner() const;

    void StartRound();
    void FirstStart();
    void OnBotDeath(const std::string& botName);
    void NetworkStartRound(const engine::net::NetHashtable& data);
    void NetworkPlayerDeath(const engine::net::NetHashtable& data);
    void NetworkFinishRound();
    void SyncElimGame(const engine::net::NetHashtable& data);
    void GameOver();
    void SetSpectatorCamera(Team team);
    // Points the kill camera at a random living team mate (for the scene to wire).
    void OnLocalDeath();
    void WaitForRoundFinish();
    bool CountingDown() const { return countingDown_; }

    void OnFinishTime(bool gameOver) override;
    void OnLocalPoint(int, Team) override {}
    void OnLocalPlayerKill() override {}
    void OnLocalPlayerDeath() override;
    void OnOtherPlayerEnter(const engine::net::PlayerPtr& player) override;
    void OnOtherPlayerLeave(const engine::net::PlayerPtr& player) override;
    void OnRoomPropertiesUpdate(const engine::net::NetHashtable& changed) override;
    bool isLocalPlayerWinner() const override;

private:
    void OnMessage(const engine::net::NetHashtable& data, std::int32_t sender);
    void Send(const engine::net::NetHashtable& data);
    static engine::Routine NextRoundCountdown(engine::Ref<kx_Elimination> self);

    std::uint64_t messageCallback_ = 0;
    kx_ListenerId allInListener_ = 0;
    kx_ListenerId botDeathListener_ = 0;
    engine::Coroutine countdown_;
    bool countingDown_ = false;
};

}  // namespace Vantor
