#pragma once
// The local player's first-person legs model ("Player Legs"): the body's
// bones with their boxes, upper body collapsed by the legs' model
// preparation; its first-person shadow is a second copy of it.

namespace content::player {

inline constexpr const char* kPlayerLegs = "Player Legs";

void RegisterLegsTemplate();

}  // namespace content::player
