#pragma once
// The zombie mode's defences in a map file: "barricades" (a frame across a
// window gap that players cannot pass, its parts' health thresholds from the
// top part down, and where a zombie stands to hit it, in the frame's own
// space) and "areas" (a doorway closed by a blocker until a player opens it;
// the blocker's box is also closed to zombies on the navigation mesh).

#include <string>
#include <vector>

#include "platform/data/Json.h"
#include "platform/math/Vector3.h"

namespace content::maps {

struct MapBarricade {
    engine::Vector3 position;
    engine::Vector3 rotation;  // Euler degrees; local +z points out of the window
    engine::Vector3 size{2, 1.6f, 0.3f};
    std::vector<float> parts{75, 50, 25, 0};
    engine::Vector3 attackPositionOffset{0, 0, 1};
};

struct MapArea {
    std::string name;
    engine::Vector3 position;
    engine::Vector3 rotation;
    engine::Vector3 size;  // the blocker
    int price = 0;
};

// Reads both sections of the file's root; a bad entry refuses the file (readers::Refused).
void ReadZombieDefences(const engine::Json& root, std::vector<MapBarricade>& barricades, std::vector<MapArea>& areas);

}  // namespace content::maps
