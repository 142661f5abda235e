#pragma once
// The base of an ability's executer: a copy made when the ability goes off,
// started with its user and the ability's working time.

#include <optional>

#include "foundation/update/kx_Behaviour.h"
#include "modes/killstreaks/kx_KillstreakAbilityInfo.h"
#include "platform/net/NetValue.h"
#include "platform/net/Player.h"

namespace Vantor::Addon::KillStreak {

class kx_KillStreakAbilityBase : public kx_Behaviour {
    KX_BEHAVIOUR(kx_KillStreakAbilityBase)
public:
    float aliveTime = 0;
    engine::net::PlayerPtr playerActor;                  // the user
    std::optional<engine::net::NetHashtable> Data;       // the event 109 payload that started it
    std::optional<kx_KillstreakAbilityInfo> AbilityInfo;  // its entry (a copy)

    virtual void Initialitate(float duration, const engine::net::PlayerPtr& actor);
    virtual bool CancelOperation() { return true; }

    // From event 109: the ability by "abilityID", the user by "actor" (none when absent).
    void SendData(const engine::net::NetHashtable& data);
    // On this machine only.
    void SendData(const engine::net::PlayerPtr& actor, const kx_KillstreakAbilityInfo& info);

    // The user plays on this machine.
    bool IsLocalUser() const;
    // The user's team as the room knows it (None without a user).
    Team UserTeam() const;
};

}  // namespace Vantor::Addon::KillStreak
