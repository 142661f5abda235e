#pragma once
// The gun race: every kill of another player moves the killer's machine on to
// the next gun of the ladder (unlimited ammunition); the first player whose
// "Kills" reach the ladder's length wins, decided alike on every machine from
// the room's player list. The ladder step is this machine's own and survives
// respawns.

#include <memory>
#include <string>
#include <vector>

#include "foundation/events/kx_Event.h"
#include "foundation/update/kx_Behaviour.h"
#include "modes/IGameMode.h"
#include "platform/net/Player.h"

namespace engine {
class AudioClip;
}

namespace Vantor {

class kx_Gun;
class kx_GunManager;
class kx_GameManager;

class kx_GunRace : public kx_Behaviour, public IGameMode {
    KX_BEHAVIOUR(kx_GunRace)
public:
    // The gun race of the loaded scenes (searched once and cached), or null.
    static kx_GunRace* Instance();

    std::vector<int> GunOrderList;  // gun ids, in ladder order
    engine::Ref<engine::GameObject> Content;
    std::shared_ptr<engine::AudioClip> PointAudio;
    std::string ParticleEffects;  // the template spawned at a step up; empty: none
    int CurrentLocalGun = 0;
    engine::Ref<kx_GameManager> GameManager;
    engine::Ref<kx_GunManager> GunManager;
    std::vector<engine::net::PlayerPtr> PlayerList;
    bool isMatchOn = false;

    void Start() override;
    void OnDisable() override;

    // Moves the local player on by one step and hands it the gun; 0 at the wrap, and with an empty ladder.
    int GetNextGun();
    // The gun id of the local player's step, -1 with an empty ladder.
    int GetCurrentGun() const;
    // Gives every gun unlimited ammunition and answers the one of the current step, or null.
    kx_Gun* GetGunInfo(const std::vector<kx_Gun*>& guns);
    void SetGunManager(kx_GunManager* gunManager);
    // The room's player with most "Kills" (a stable sort: the first of equals stays first); null without players.
    engine::net::PlayerPtr GetWinnerPlayer();
    // Finishes the round once, naming the leader.
    void OnPlayerWon();
    void OnMatchStarted();
    void OnRoomPlayerPropertiesChanged(const engine::net::PlayerPtr& player, const engine::net::NetHashtable& changed);
    // "PLAYER WINNING: ..." over the leader; unchanged without a leader.
    void RefreshLeaderLabel();
    bool claimed() const { return claimed_; }

    void OnFinishTime(bool gameOver) override;
    void OnLocalPoint(int, Team) override {}
    void OnLocalPlayerKill() override {}
    void OnLocalPlayerDeath() override {}
    void OnOtherPlayerEnter(const engine::net::PlayerPtr&) override {}
    void OnOtherPlayerLeave(const engine::net::PlayerPtr&) override {}
    void OnRoomPropertiesUpdate(const engine::net::NetHashtable& changed) override;
    bool isLocalPlayerWinner() const override;

private:
    void OnGunManagerReady(engine::GameObject& owner);
    bool claimed_ = false;
    std::vector<kx_ListenerId> listeners_;
};

}  // namespace Vantor
