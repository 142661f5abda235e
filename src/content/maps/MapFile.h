#pragma once
// A map as data: static boxes with surface tags, layers and a navigation role,
// spawn points, the spawn mode, the overview camera, the navigation settings
// and whether players pick their spawn point. Map files come from the data
// folder or from downloaded bundles, so everything in them is checked before
// a scene is built from it.
// Cover points ("covers") name their neighbours by index; a link out of the
// list, to the point itself or twice to one point refuses the file.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/Layers.h"
#include "content/maps/MapJetpacks.h"
#include "content/maps/MapLevel.h"
#include "content/maps/MapTraining.h"
#include "content/maps/MapTutorial.h"
#include "content/maps/MapZombieDefences.h"
#include "content/maps/MapZombies.h"
#include "foundation/types/KitEnums.h"
#include "platform/math/Vector3.h"

namespace content::maps {

inline constexpr int kMapFormatVersion = 1;
inline constexpr float kMaxMapSize = 1000.0f;     // metres, on any axis and any position
inline constexpr std::size_t kMaxMapEntries = 10000;  // per list

enum class NavRole { Walkable, Obstacle, None };
enum class SpawnShape { Cube = 0, Dome = 1 };

struct MapBox {
    std::string name;
    engine::Vector3 position;
    engine::Vector3 rotation;  // Euler degrees
    engine::Vector3 size;
    std::string surface;  // the object's tag
    int layer = 0;
    NavRole navigation = NavRole::Walkable;
};

struct MapSpawn {
    Vantor::Team team = Vantor::Team::All;
    engine::Vector3 position;
    engine::Vector3 rotation;
    SpawnShape shape = SpawnShape::Dome;
    float radius = 3;
    bool randomRotation = false;
};

// A place where bots take cover, with links (indices into the map's cover list)
// to nearby alternatives.
struct MapCover {
    engine::Vector3 position;
    bool crouch = false;
    std::vector<int> neighbours;
};
inline constexpr std::size_t kMaxCoverNeighbours = 16;

// A weapon lying in the level from the start: the catalogue name of the gun.
struct MapWeaponPickup {
    std::string gun;
    engine::Vector3 position;
};

struct MapNavigation {
    std::vector<int> layers;  // the layers whose colliders make the navigation mesh
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentSlope = 45.0f;

    int LayerMask() const;
};

struct MapFile {
    int version = kMapFormatVersion;
    std::string name;
    std::vector<MapBox> statics;
    std::vector<MapSpawn> spawns;
    bool sequentialSpawns = false;  // "spawnMode": "Random" or "Sequential"
    engine::Vector3 overviewPosition;
    engine::Vector3 overviewRotation;
    MapNavigation navigation;
    bool spawnSelection = false;
    std::vector<MapCover> covers;
    std::vector<MapJetpackPoint> jetpackPoints;
    std::vector<MapWeaponPickup> weaponPickups;
    bool simpleEndScreen = false;  // "endScreen": "Full" (the default) or "Simple"
    MapLevel level;
    std::vector<MapZombieSpawn> zombieSpawns;
    std::vector<MapZombieAnimationTrigger> zombieAnimationTriggers;
    std::vector<MapBarricade> barricades;
    std::vector<MapArea> areas;
    std::vector<MapTarget> targets;
    std::vector<MapDrone> drones;
    std::optional<MapTutorial> tutorial;
};

// Reads a map from its JSON text. Nothing, and `error` naming the file and the
// entry, for anything malformed or out of bounds.
std::optional<MapFile> ParseMapFile(std::string_view text, const std::string& fileName, std::string& error);

// The physics layer of a map layer name, or -1.
int MapLayerByName(std::string_view name);
// The layer the environment's colliders take ("Environment").
inline constexpr int kEnvironmentLayer = layers::kEnvironment;

}  // namespace content::maps
