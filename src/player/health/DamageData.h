#pragma once
// One hit on anything damageable. Bullets, explosions, melee and area damage
// build it and hand it to what they hit; objects synchronised through
// hashtables carry it in a fixed network form.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/math/Vector3.h"
#include "platform/net/NetValue.h"
#include "platform/net/Player.h"
#include "foundation/types/DamageCause.h"

namespace Vantor {

class VantorPlayer;

class DamageData {
public:
    std::int32_t Damage = 10;
    std::string From;
    DamageCause Cause = DamageCause::Player;
    // The attacker's position when the shot was fired; zero when unknown.
    engine::Vector3 Direction;
    bool isHeadShot = false;
    std::int32_t GunID = 0;  // 103 marks fall damage
    engine::net::PlayerPtr Actor;
    std::shared_ptr<VantorPlayer> VantorActor;
    std::int32_t ActorViewID = 0;

    DamageData() = default;

    // The network form: "d", "gi", "vi", "c", "f", and "dr" only for a
    // non-zero direction. Actor, VantorActor and isHeadShot do not travel.
    engine::net::NetHashtable GetAsHashtable() const;

    // Reads the network form from a peer: "d", "gi", "vi" (ints) and "c" (a
    // damage cause) are required with exactly those types, "f" (text) and
    // "dr" (vector) are optional; a negative damage is refused. On failure
    // returns nothing and says why in `error`. VantorActor is the game
    // manager's record of the attacker's view, when there is one.
    static std::optional<DamageData> FromHashtable(const engine::net::NetHashtable& table,
                                                   std::string* error = nullptr);
};

}  // namespace Vantor
