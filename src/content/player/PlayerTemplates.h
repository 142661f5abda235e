#pragma once
// The player templates "Player Team1" and "Player Team2": the object made by
// network instantiation for every player of a match, the same template for
// the local player and for the copies of the others.

#include "content/Layers.h"

namespace content::player {

inline constexpr const char* kPlayerTeam1 = "Player Team1";
inline constexpr const char* kPlayerTeam2 = "Player Team2";
// The heavy operator: more health, a slower walk, slower regeneration and a louder stealth walk.
inline constexpr const char* kPlayerHeavy = "Player Heavy";
// The match scene's aim assist.
inline constexpr const char* kAimAssist = "Aim Assist";

// The player objects' layers (all layers are listed in content/Layers.h;
// their masks are also in the game data's tagsAndLayersSettings).
inline constexpr int kLocalPlayerLayer = layers::kLocalPlayer;
inline constexpr int kRemotePlayerLayer = layers::kRemotePlayer;
inline constexpr int kHitBoxLayer = layers::kHitBox;  // "Player": the body's hit boxes
inline constexpr int kViewModelLayer = layers::kViewModel;  // first-person arms and weapons, drawn by the weapon camera

// Names the game's layers and registers the player templates and the aim
// assist's with the current client.
void RegisterTemplates();

}  // namespace content::player
