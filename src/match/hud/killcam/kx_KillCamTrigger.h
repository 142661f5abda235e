#pragma once
// Opens the kill camera on the local player's death. The camera's own object
// stays inactive while it does not show, so this listener sits on the HUD,
// which is active through the match.

#include "foundation/events/MatchFacts.h"
#include "foundation/update/kx_Behaviour.h"

namespace Vantor {

class kx_KillCamTrigger : public kx_Behaviour {
    KX_BEHAVIOUR(kx_KillCamTrigger)
public:
    void OnEnable() override;
    void OnDisable() override;

    void OnPlayerDied(const PlayerDied& death);
};

}  // namespace Vantor
