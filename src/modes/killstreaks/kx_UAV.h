#pragma once
// The UAV: for its working time the user's team sees every tracked enemy's
// minimap marker; the other team only hears of it.

#include "modes/killstreaks/kx_KillStreakAbilityBase.h"

namespace Vantor::Addon::KillStreak {

class kx_UAV : public kx_KillStreakAbilityBase {
    KX_BEHAVIOUR(kx_UAV)
public:
    bool isActiveForLocal = false;  // the local player is on the user's team

    void Initialitate(float duration, const engine::net::PlayerPtr& actor) override;
    void ShowEnemysInMiniMap(bool show);
    void OnFinish();

private:
    bool finished_ = false;
};

}  // namespace Vantor::Addon::KillStreak
