#pragma once
// What both end-of-match screens read of the local player's match.

namespace Vantor::Addon::GameResumePro {

// The room "Kills" without the bot kills, unless bots count like real players (never below 0).
int StatisticsKills();
// The index in the game data's maps of the room's scene ("rLn"); -1 when it is none of them.
int RoomMapIndex();

}  // namespace Vantor::Addon::GameResumePro
