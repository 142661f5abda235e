#pragma once
// The zombie mode's entries of a map file: "zombieSpawns" (where zombies come
// from, facing the yard) and "zombieAnimationTriggers" (boxes that make a
// zombie walking in play an animation: its name, length and the direction
// the zombie faces meanwhile, in the box's own space).

#include <string>
#include <vector>

#include "platform/data/Json.h"
#include "platform/math/Vector3.h"

namespace content::maps {

struct MapZombieSpawn {
    engine::Vector3 position;
    engine::Vector3 rotation;  // Euler degrees
};

struct MapZombieAnimationTrigger {
    engine::Vector3 position;
    engine::Vector3 rotation;
    engine::Vector3 size{1, 1, 1};
    std::string animation = "JumpOverBarricade";
    float length = 1.2f;
    engine::Vector3 lookDirection{0, 0, 1};
};

// Reads both sections of the file's root; a bad entry refuses the file (readers::Refused).
void ReadZombieSections(const engine::Json& root, std::vector<MapZombieSpawn>& spawns,
                        std::vector<MapZombieAnimationTrigger>& triggers);

}  // namespace content::maps
