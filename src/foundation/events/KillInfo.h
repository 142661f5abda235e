#pragma once
// The payload records of the event bus.

#include <string>

#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"

namespace Vantor {

class VantorPlayer;

// One kill, carried by the local-kill event.
class KillInfo {
public:
    std::string Killer;
    std::string Killed;
    std::string KillMethod;
    bool byHeadShot = false;
    bool isZombie = false;
};

// The local player hit an enemy.
struct VantorHitData {
    std::string HitName;
    int Damage = 0;
    engine::Vector3 HitPosition;
    engine::Ref<engine::Transform> HitTransform;
};

// Flags of the match HUD's layers.
enum class RoomUILayers : int {
    TopScoreBoard = 1, WeaponData = 2, PlayerStats = 4, KillFeed = 8, Time = 16, Loadout = 32, Scoreboards = 64,
    Misc = 128
};

}  // namespace Vantor
