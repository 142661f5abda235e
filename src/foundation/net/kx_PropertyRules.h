#pragma once
// Who may write each match-state property, and the gate that holds every
// client to it.
//
// The room service stores any player's write of any property and names the
// writer. Every client passes each reported write through Gate before its copy
// takes it: a key written by anyone but its rightful writer is dropped (no copy,
// no callback, one log line per write) and the rightful writer puts its own value
// back, so the service, the lobby listing and late joiners read it again.
//
//   room settings and match clock ("rGm", "rTr", "rG", "rTs", "RoomTime", ...): the master client;
//   a player's counters ("Kills", "Deaths", "Score"): that player's client, or the master client;
//   team scores ("rTs1", "rTs2" and their writer marks): the master client, or a player raising
//     its own team's score by no more than the kills it added to its own "Kills" and has not yet
//     spent on a team point (each kill is worth one point).
//
// The team-score rule checks each increment against the kill behind it rather than
// summing the players' counters: a team's score keeps the points of players who
// left or changed team. Every client sees the same writes in the same order, so
// every client takes the same increments; a player's kill is posted before its point.

#include <cstdint>
#include <string>

#include "platform/net/NetworkService.h"

namespace Vantor {

class kx_PropertyRules {
public:
    enum class Writer { Anyone, Master, OwnerOrMaster, CreditedKiller };

    static Writer RoomKey(const std::string& key);
    static Writer PlayerKey(const std::string& key);

    // Puts the gate on (or takes it off) this client's room service.
    static void Install();
    static void Uninstall();
    // Removes from `properties` what `writer` may not write on `actor` (0: the room).
    static void Gate(std::int32_t actor, std::int32_t writer, engine::net::NetHashtable& properties);

    // One more kill to the credit of the player with this actor number (the gate counts each raise of a
    // player's own "Kills" itself).
    static void SawKill(std::int32_t killerActor);
    static int KillCredits(std::int32_t actor);
    static void Reset();
};

}  // namespace Vantor
