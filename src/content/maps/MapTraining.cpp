/*
 * Reads the "targets" and "drones" lists of a map into the caller's vectors. ReadTrainingSections
 * runs Section once for each list, with ReadTarget or ReadDrone turning one entry into one struct.
 * A bad value throws Refused, which passes straight through to the caller.
 */
#include "content/maps/MapTraining.h"

#include "content/maps/MapReaders.h"

namespace content::maps {

using engine::Json;
using engine::Vector3;
using namespace readers;

namespace {

MapTarget ReadTarget(const Json& entry, const std::string& where) {
    Object(entry, where);
    MapTarget target;
    // The letter becomes the index kept in MapTarget::axis, so "z" gives 2 and a missing axis
    // gives 0.
    target.axis = Choice<int>(entry, "axis", where, "x", {{"x", 0}, {"y", 1}, {"z", 2}}, "axis");
    target.nearestPoint = Number(entry, "nearestPoint", where, target.nearestPoint, true);
    target.farestPoint = Number(entry, "farestPoint", where, target.farestPoint, true);
    // Both ends are required, so the defaults of the struct are not used here. Equal ends are
    // refused, as the target would have no way to slide.
    if (target.nearestPoint >= target.farestPoint) Refuse(where, "'nearestPoint' must be below 'farestPoint'");
    target.position = Vector(entry, "position", where, Vector3::zero(), true);
    target.rotation = Vector(entry, "rotation", where, Vector3::zero(), false);
    return target;
}

MapDrone ReadDrone(const Json& entry, const std::string& where) {
    Object(entry, where);
    MapDrone drone;
    drone.position = Vector(entry, "position", where, Vector3::zero(), true);
    drone.rotation = Vector(entry, "rotation", where, Vector3::zero(), false);
    drone.fireRate = Number(entry, "fireRate", where, drone.fireRate);
    // Together with the lifetime limit this bounds the projectiles one drone has in flight: 20 a
    // second living 30 seconds make 600.
    if (drone.fireRate <= 0 || drone.fireRate > kMaxDroneFireRate)
        Refuse(where, "'fireRate' must be above 0 and at most " + std::to_string(int(kMaxDroneFireRate)) + " a second");
    drone.bulletSpeed = Number(entry, "bulletSpeed", where, drone.bulletSpeed);
    if (drone.bulletSpeed <= 0) Refuse(where, "'bulletSpeed' must be above 0");
    drone.bulletLifetime = Number(entry, "bulletLifetime", where, drone.bulletLifetime);
    if (drone.bulletLifetime <= 0 || drone.bulletLifetime > kMaxDroneBulletLifetime)
        Refuse(where, "'bulletLifetime' must be above 0 and at most " + std::to_string(int(kMaxDroneBulletLifetime)) +
                          " seconds");
    return drone;
}

}  // namespace

// Entries are appended, so vectors that are not empty keep what they hold. If a drone is refused,
// the targets have already been added.
void ReadTrainingSections(const Json& root, std::vector<MapTarget>& targets, std::vector<MapDrone>& drones) {
    Section(root, "targets", targets, ReadTarget);
    Section(root, "drones", drones, ReadDrone);
}

}  // namespace content::maps
