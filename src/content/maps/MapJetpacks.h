#pragma once
// The map format's jetpack section: the points where jetpack pickups can
// stand, each in a group (Team1, Team2 or All):
//   "jetpackPoints": [ {"team": "All", "position": [x, y, z], "rotation": [x, y, z]} ]

#include <string>
#include <vector>

#include "foundation/types/KitEnums.h"
#include "platform/data/Json.h"
#include "platform/math/Vector3.h"

namespace content::maps {

struct MapJetpackPoint {
    Vantor::Team team = Vantor::Team::All;
    engine::Vector3 position;
    engine::Vector3 rotation;
};

// Reads the section (none is fine). False, with `error` naming the entry,
// for anything malformed or out of bounds.
bool ReadJetpackPoints(const engine::Json& root, std::vector<MapJetpackPoint>& points, std::string& error);

// The jetpack pickups manager (a scene object with the fixed network view
// kJetpackManagerViewId) and one pickup point object per entry.
void BuildJetpackPoints(const std::vector<MapJetpackPoint>& points);

inline constexpr int kJetpackManagerViewId = 20;
inline constexpr const char* kJetpackPickup = "Jetpack Pickup";
// Registers the pickup template with the current client.
void RegisterJetpackTemplates();

}  // namespace content::maps
