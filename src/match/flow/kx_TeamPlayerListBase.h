#pragma once
// A mode's list of the players of the teams (the zombie-wave mode has one).

#include "foundation/update/kx_Behaviour.h"
#include "platform/net/Player.h"

namespace Vantor {

class kx_TeamPlayerListBase : public kx_Behaviour {
public:
    virtual void UpdateList(bool setAlive) = 0;
    virtual void OnPlayerDeath(const engine::net::PlayerPtr& player) = 0;
    virtual void RemovePlayer(int actor) = 0;
};

}  // namespace Vantor
