#pragma once
// The local player's kill-streak abilities.

#include "foundation/update/kx_Behaviour.h"

namespace Vantor {

class kx_KillStreakHandler : public kx_Behaviour {
    KX_BEHAVIOUR(kx_KillStreakHandler)
public:
    // The handler of the loaded scenes, or null.
    static kx_KillStreakHandler* Instance();

    // Counts the local player's adrenaline shots.
    void OnEnable() override;
    void OnDisable() override;

    int totalAdrenalineShot = 0;  // adrenaline shots used in this life
    int activeAUVs = 0;           // running UAV abilities
    int currentStreak = 0;        // the streak count the kill-streak manager last reported
};

}  // namespace Vantor
