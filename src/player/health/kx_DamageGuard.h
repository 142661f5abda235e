#pragma once
// Bounds on the hits other machines report, checked where a hit is received
// ("SyncDamage" on a player, "RpcDoDamage" on a bot) before it is applied:
//
// - a weapon hit deals at most what the named weapon deals in one hit: its
//   catalogue damage times the head-shot multiplier; an explosion or a fire at
//   most the largest damage of the catalogue's explosive weapons; a source that
//   is no catalogue weapon at most the largest head shot of any weapon;
// - a shooter lands no more hits on one body than the weapon's fire rate allows
//   (a shotgun's pellets count as one shot; a little slack for frame and network
//   timing, never a sustained rate above the gun's);
// - fall, zone, self and vehicle damage come only from the body's own machine;
// - a blow of the master's computer fighters without a catalogue weapon (a
//   zombie's attack, cause Bot and no gun) at most the largest head shot, at
//   any rate (many zombies may strike one player at once);
// - the body's own machine may always hurt itself (a suicide is its own call).
//
// A refused hit changes nothing; the first refusal of each sender and reason on
// a body is logged, later ones are dropped quietly.

#include <cstdint>
#include <string>

#include "platform/net/Callbacks.h"
#include "platform/net/NetValue.h"
#include "foundation/types/DamageCause.h"

namespace engine::net {
class NetworkView;
}

namespace Vantor {

// A hit on the head box deals this many times the weapon's damage.
inline constexpr float kHeadShotDamageMultiplier = 5.0f;

class kx_DamageGuard {
public:
    struct Hit {
        const char* call = "";
        std::int32_t sender = 0;
        std::string attacker;        // the shooter the hit names (one machine drives many bots)
        bool fromBodyOwner = false;  // the sender's machine owns the hit body
        bool fromMaster = false;
        std::int32_t body = 0;       // view id of the hit body
        int damage = 0;
        DamageCause cause = DamageCause::Player;
        int gunID = -1;              // catalogue index, -1 for none
        bool customSource = false;   // no catalogue weapon (a kill-streak ability): the largest head shot
        bool masterStrike = false;   // the master's room fighter hitting without a weapon (a zombie's blow)
        double time = 0;             // server time of the hit
    };

    // True when the hit may be applied.
    static bool Accept(const Hit& hit, const std::string& bodyName);

    // The one-line guards of the two receive handlers: true for calls whose
    // arguments are not of the expected form (the handler refuses those itself).
    static bool AcceptSyncDamage(const engine::net::NetArray& args, const engine::net::MessageInfo& info,
                                 const engine::net::NetworkView* body, const std::string& bodyName);
    static bool AcceptDoDamage(const engine::net::NetArray& args, const engine::net::MessageInfo& info,
                               const engine::net::NetworkView* body, const std::string& bodyName);

    // The most one hit of this weapon and cause may deal (no bound: -1).
    static int MaxDamage(DamageCause cause, int gunID);
    static void Reset();
};

}  // namespace Vantor
