#pragma once
// The drivable vehicles' templates and their placement from a map's "vehicles" section.

#include <vector>

namespace content::maps {
struct MapVehicle;
}

namespace content::vehicles {

inline constexpr const char* kCar = "Car";
// Vehicles take scene view ids from here on (after the destructibles' range).
inline constexpr int kFirstVehicleViewId = 900;
inline constexpr int kMaxVehicles = 99;

void RegisterVehicleTemplates();
bool IsVehicleTemplate(const char* name);
// Places the map's vehicles, the map's vehicle list and the vehicle camera; how many were placed.
int BuildVehicles(const std::vector<content::maps::MapVehicle>& vehicles);

}  // namespace content::vehicles
