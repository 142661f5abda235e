#pragma once
// The shooting range's entries of a map file: "targets" (each slides on one
// world axis, "x", "y" or "z", between "nearestPoint" and "farestPoint",
// starting at its pose) and "drones" (each fires harmless projectiles
// straight ahead from its pose: "fireRate" shots a second at "bulletSpeed",
// each living "bulletLifetime" seconds). A map with targets gets the range
// object over them.

#include <vector>

#include "platform/data/Json.h"
#include "platform/math/Vector3.h"

namespace content::maps {

struct MapTarget {
    int axis = 0;  // 0 x, 1 y, 2 z
    float nearestPoint = 0;
    float farestPoint = 14.8f;
    engine::Vector3 position;
    engine::Vector3 rotation;  // Euler degrees
};

struct MapDrone {
    engine::Vector3 position;
    engine::Vector3 rotation;  // the drone fires along its forward
    float fireRate = 1;
    float bulletSpeed = 20;
    float bulletLifetime = 5;
};

inline constexpr float kMaxDroneFireRate = 20;       // shots a second
inline constexpr float kMaxDroneBulletLifetime = 30;  // seconds

// Reads both sections of the file's root; a bad entry refuses the file (readers::Refused).
void ReadTrainingSections(const engine::Json& root, std::vector<MapTarget>& targets, std::vector<MapDrone>& drones);

}  // namespace content::maps
