#pragma once
// What the local player is credited with for a kill it made, whether the
// victim was a player or a bot: the kill line in the local team's colour, the
// kill and its score (with the head shot's bonus and the match's head shot
// count), and the local kill event.

#include <string>

namespace Vantor {

struct LocalKillCredit {
    std::string victim;      // the victim as the kill event names it
    std::string lineVictim;  // the victim as the kill line names it
    std::string killMethod;  // the weapon's name (or the cause's)
    int gunID = -1;          // the kill line's icon
    bool headShot = false;
    bool countsKill = true;   // adds one to the local player's kills
    bool countsScore = true;  // adds the kill's score, a head shot's bonus and the match's head shot count
};

void CreditLocalKill(const LocalKillCredit& credit);

}  // namespace Vantor
