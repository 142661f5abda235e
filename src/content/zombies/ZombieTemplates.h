#pragma once
// The zombie templates: "Zombie", "Zombie Fast" and "Zombie Boss", each with
// its settings asset ("ZombieAI Base", "ZombieAI Fast", "ZombieAI Boss"), and
// the reward pickups "Reward Ammo" and "Reward Health".

namespace content::zombies {

inline constexpr const char* kZombie = "Zombie";
inline constexpr const char* kZombieFast = "Zombie Fast";
inline constexpr const char* kZombieBoss = "Zombie Boss";
inline constexpr const char* kRewardAmmo = "Reward Ammo";
inline constexpr const char* kRewardHealth = "Reward Health";

// Registers the templates with the current client.
void RegisterTemplates();

}  // namespace content::zombies
