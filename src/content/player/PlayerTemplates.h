#pragma once
// The player templates "Player Team1" and "Player Team2": the object made by
// network instantiation for every player of a match, the same template for
// the local player and for the copies of the others.

namespace content::player {

inline constexpr const char* kPlayerTeam1 = "Player Team1";
inline constexpr const char* kPlayerTeam2 = "Player Team2";

// Physics layers of the player objects (named here, with their masks in
// the game data's tagsAndLayersSettings).
// Layer 8 is the maps' environment.
inline constexpr int kLocalPlayerLayer = 9;
inline constexpr int kRemotePlayerLayer = 10;
inline constexpr int kHitBoxLayer = 11;  // "Player": the body's hit boxes
inline constexpr int kViewModelLayer = 12;  // "ViewModel": first-person arms and weapons, drawn by the weapon camera

// Names the player layers and registers both templates with the current client.
void RegisterTemplates();

}  // namespace content::player
