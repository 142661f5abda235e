#pragma once
// The level pieces of a map file: pickups, doors, ladders, jump pads,
// camera-ray zones, ambience, destructibles, force fields, death zones,
// compass marks, the supply drop dispatcher and the minimap. Like the static
// geometry, every value is checked when the file is read.

#include <optional>
#include <string>
#include <vector>

#include "foundation/types/KitEnums.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace content::maps {

// The pickup templates a map may place (registered by the level content).
inline constexpr const char* kArmorKitTemplate = "Armor Kit";
inline constexpr const char* kMedicalKitTemplate = "Medical Kit";
inline constexpr const char* kAmmoBoxTemplate = "Ammo Box";
// The vehicle templates a map may place (registered by the vehicle content).
inline constexpr const char* kCarTemplate = "Car";
inline constexpr const char* kTankTemplate = "Tank";

enum class ItemAuthority { All = 0, CreatorOnly = 1, MasterClientOnly = 2 };

struct MapItem {
    std::string templateName;
    std::string name;  // the item's key on every client: unique in the file
    engine::Vector3 position;
    engine::Vector3 rotation;
    ItemAuthority authority = ItemAuthority::All;
    bool autoRespawn = true;
    float respawnAfter = 0;  // 0: the item manager's default
};

// A box volume.
struct MapVolume {
    engine::Vector3 position;
    engine::Vector3 rotation;
    engine::Vector3 size{1, 1, 1};
};

struct MapDoor {
    std::string name;
    engine::Vector3 pivot;     // the hinge
    engine::Vector3 rotation;  // of the door frame
    engine::Vector3 size{1, 2, 0.1f};  // of the leaf, which starts at the hinge along the frame's x
    std::string settings = "DoorStateSettings";  // the data asset with rotations and timing
};

struct MapLadder {
    engine::Vector3 points[3];  // bottom, middle, top
    MapVolume bottomTrigger, topTrigger;
};

struct MapJumpPad {
    MapVolume volume;
    float force = 15;
};

enum class AmbienceKind { Particles, Sounds };
struct MapAmbience {
    AmbienceKind kind = AmbienceKind::Particles;
    engine::Vector3 position;
    float interval = 10;  // particles
    float minInterval = 5, maxInterval = 15;  // sounds
};

struct MapDestructible {
    std::string name;
    MapVolume volume;
    int health = 100;
    int maxBulletDamage = 5;
    int respawnAfter = 30;  // seconds the burst model stays hidden
};

struct MapForceField {
    Vantor::Team team = Vantor::Team::Team1;
    bool disableOnFFAModes = true;
    std::vector<MapVolume> colliders;
};

struct MapDeathZone {
    MapVolume volume;
    bool instaKill = false;
    int countDown = 5;
    std::optional<std::string> message;  // the zone's own text; none: the built-in one
};

struct MapCompassMark {
    engine::Vector3 position;
    engine::Color color = engine::Color::white();
    bool onEnter = false;  // registers when a player enters its trigger, else at start
};

struct MapDropDispatcher {
    engine::Vector3 position;
    float deliveryTime = 10;
};

struct MapMiniMap {
    std::string levelName;
    float minX = -50, minZ = -50, maxX = 50, maxZ = 50;  // world bounds
    std::string picture;  // a PNG beside the map file; empty: a live camera image
};

// A drivable vehicle: a registered vehicle template placed under a unique name.
struct MapVehicle {
    std::string templateName;
    std::string name;
    engine::Vector3 position;
    engine::Vector3 rotation;
};

// A capture-the-flag flag at a team's base.
struct MapFlag {
    Vantor::Team team = Vantor::Team::Team1;
    engine::Vector3 position;
    engine::Vector3 rotation;
    float returnTime = 15;    // seconds a dropped flag lies before it goes home
    float triggerRadius = 1.5f;
};

// The gun race's ladder: catalogue weapon names, in order.
struct MapGunRace {
    std::vector<std::string> ladder;
};

struct MapLevel {
    std::vector<MapFlag> flags;  // at most one per team
    std::optional<MapGunRace> gunRace;
    std::vector<MapItem> items;
    std::vector<MapDoor> doors;  // in order: a door's index is its network id
    std::vector<MapLadder> ladders;
    std::vector<MapJumpPad> jumpPads;
    std::vector<MapVolume> cameraRayZones;
    std::vector<MapAmbience> ambience;
    std::vector<MapDestructible> destructibles;
    std::vector<MapForceField> forceFields;
    std::vector<MapDeathZone> deathZones;
    std::vector<MapCompassMark> compassMarks;
    std::optional<MapDropDispatcher> dropDispatcher;
    std::optional<MapMiniMap> miniMap;
    std::vector<MapVehicle> vehicles;  // in order: a vehicle's index gives its view id
};

}  // namespace content::maps
