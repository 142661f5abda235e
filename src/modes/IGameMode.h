#pragma once
// What the match asks of the one game mode that claims it.

#include <cstdint>

#include "foundation/types/KitEnums.h"
#include "platform/net/NetValue.h"
#include "platform/net/Player.h"

namespace Vantor {

class IGameMode {
public:
    virtual ~IGameMode() = default;
    virtual void OnFinishTime(bool gameOver) = 0;
    virtual void OnLocalPoint(int points, Team team) = 0;
    virtual void OnLocalPlayerKill() = 0;
    virtual void OnLocalPlayerDeath() = 0;
    virtual void OnOtherPlayerEnter(const engine::net::PlayerPtr& player) = 0;
    virtual void OnOtherPlayerLeave(const engine::net::PlayerPtr& player) = 0;
    virtual void OnRoomPropertiesUpdate(const engine::net::NetHashtable& changed) = 0;
    virtual bool isLocalPlayerWinner() const = 0;
    // Whether the local player's death opens the kill camera now (a mode may hold it back).
    virtual bool ShowKillCamOnLocalDeath() const { return true; }
};

}  // namespace Vantor
