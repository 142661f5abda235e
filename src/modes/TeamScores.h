#pragma once
// The room's two team scores as the team modes keep them (team deathmatch,
// capture the flag, the tutorial's test match).

#include "foundation/types/KitEnums.h"
#include "platform/net/NetValue.h"

namespace Vantor::TeamScores {

// The team with more points in the current room; None on a draw or without a room.
Team Leader();
// One point to `team` in the current room.
void AddPoint(Team team);
// Whether a room property change carries either team's score.
bool Touched(const engine::net::NetHashtable& changed);
// Both scores of the current room.
void Read(int& team1, int& team2);

}  // namespace Vantor::TeamScores
