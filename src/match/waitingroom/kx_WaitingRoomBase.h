#pragma once
// The pre-match waiting room as its screen and buttons see it, and the screen
// as the waiting room drives it.

#include "foundation/net/kx_NetworkHelper.h"
#include "foundation/types/KitEnums.h"
#include "platform/net/Player.h"

namespace Vantor {

class kx_WaitingRoomBase : public kx_NetworkHelper {
public:
    // The waiting room of the loaded scenes (searched once and cached), or null.
    static kx_WaitingRoomBase* Instance();

    virtual void StartGame() = 0;
    virtual void JoinToTeam(Team team) = 0;
    virtual void SetLocalPlayerReady() = 0;
    virtual bool IsPlayerReady(const engine::net::PlayerPtr& player) const = 0;
    virtual bool IsLocalReady() const = 0;
};

class kx_WaitingRoomUIBase : public kx_NetworkHelper {
public:
    // The waiting-room screen of the loaded scenes (searched once and cached), or null.
    static kx_WaitingRoomUIBase* Instance();

    // The local player chose the Spectator team.
    bool isSpectator = false;

    // Every player row's ready mark.
    virtual void UpdateAllPlayersStates() = 0;
    virtual void ShowLoadingScreen(bool show) = 0;
    virtual void SetActive(bool active) = 0;
    virtual void UpdatePlayerCount() = 0;
    virtual void InstancePlayerList() = 0;
    virtual void UpdateRoomInfoUI() = 0;
    // Opens the screen for a room just entered.
    virtual void Show() = 0;
    // The child objects of the spectator list (its header and one row per spectator).
    virtual int SpectatorListChildCount() const = 0;
};

}  // namespace Vantor
