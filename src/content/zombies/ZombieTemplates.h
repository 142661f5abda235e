#pragma once
// The zombie templates: "Zombie", "Zombie Fast" and "Zombie Boss", each with
// its settings asset ("ZombieAI Base", "ZombieAI Fast", "ZombieAI Boss").

namespace content::zombies {

inline constexpr const char* kZombie = "Zombie";
inline constexpr const char* kZombieFast = "Zombie Fast";
inline constexpr const char* kZombieBoss = "Zombie Boss";

// Registers the three templates with the current client.
void RegisterTemplates();

}  // namespace content::zombies
