#pragma once
// The facts of a fight, raised once where they happen (the victim's health,
// a bot's health, the guns) and heard by the HUD, the modes, the bot manager
// and the game manager. Names are the room's nick names (a bot's name for a
// bot); views are network view ids (0 when unknown).

#include <string>

#include "foundation/types/DamageCause.h"
#include "foundation/types/KitEnums.h"
#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"
#include "platform/net/Player.h"

namespace Vantor {

// A player took a hit (applied on every machine).
struct PlayerDamaged {
    int victimView = 0;
    std::string victimName;
    bool victimLocal = false;  // the hit player is this machine's player
    std::string attackerName;
    bool byLocalPlayer = false;  // the hit was dealt by this machine's player (not a bot's)
    int damage = 0;
    DamageCause cause = DamageCause::Player;
    int gunID = -1;
    bool headShot = false;
    engine::Vector3 direction;  // the attacker's position when the shot was fired; zero when unknown
    engine::Ref<engine::Transform> victimBody;
};

// A player died (on every machine).
struct PlayerDied {
    int victimView = 0;
    std::string victim;
    bool local = false;  // the dead player is this machine's player
    std::string killer;
    engine::net::PlayerPtr killerPlayer;  // who sent the killing hit, when known
    bool byLocalPlayer = false;           // a remote player killed by this machine's player
    DamageCause cause = DamageCause::Player;
    int gunID = -1;
    std::string weaponName;  // the gun's name, or the cause's for falls, fire and the map
    bool headShot = false;
    bool explosion = false;
    Team victimTeam = Team::None;
    engine::Ref<engine::Transform> body;     // the player's body, where the death happened
    engine::Ref<engine::Transform> ragdoll;  // the ragdoll that replaced it, when there is one
};

// A bot died (on every machine).
struct BotDied {
    int botView = 0;
    std::string bot;
    Team botTeam = Team::None;
    std::string killer;  // the killing bot's name on the master ("Unknown" when it is gone), else empty
    int killerView = 0;
    bool byBot = false;
    bool byLocalPlayer = false;
    std::string weaponName;
    bool headShot = false;
    engine::Ref<engine::GameObject> body;
};

// A gun fired (a shot, a melee swing, a launched grenade).
struct ShotFired {
    int shooterView = 0;
    int gunID = -1;
    bool local = false;
};

// The equipped weapon changed; gunID -1 when nothing is equipped.
struct WeaponChanged {
    int ownerView = 0;
    int gunID = -1;
    bool local = false;
};

// A player's body came into the match.
struct PlayerSpawned {
    int view = 0;
    std::string name;
    Team team = Team::None;
    bool local = false;
    engine::Ref<engine::GameObject> body;
};

}  // namespace Vantor
