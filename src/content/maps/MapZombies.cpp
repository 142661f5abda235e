/*
 * Reads the "zombieSpawns" and "zombieAnimationTriggers" lists of a map into the caller's vectors.
 * ReadZombieSections gives each list to Section, and a bad entry ends the reading with Refused.
 */
#include "content/maps/MapZombies.h"

#include "content/maps/MapReaders.h"

namespace content::maps {

using engine::Json;
using engine::Vector3;
using namespace readers;

namespace {

MapZombieSpawn ReadSpawn(const Json& entry, const std::string& where) {
    Object(entry, where);
    MapZombieSpawn spawn;
    spawn.position = Vector(entry, "position", where, Vector3::zero(), true);
    spawn.rotation = Vector(entry, "rotation", where, Vector3::zero(), false);
    return spawn;
}

MapZombieAnimationTrigger ReadTrigger(const Json& entry, const std::string& where) {
    Object(entry, where);
    MapZombieAnimationTrigger trigger;
    trigger.position = Vector(entry, "position", where, Vector3::zero(), true);
    trigger.rotation = Vector(entry, "rotation", where, Vector3::zero(), false);
    trigger.size = Size(entry, where, Vector3::one(), true);
    // The struct's defaults serve as fallbacks for the animation, its length and the look
    // direction, so a trigger needs only a position and a size.
    trigger.animation = Text(entry, "animation", where, trigger.animation);
    if (trigger.animation.empty()) Refuse(where, "'animation' is empty");
    trigger.length = Number(entry, "length", where, trigger.length);
    if (trigger.length <= 0 || trigger.length > 60) Refuse(where, "'length' must be above 0 and at most 60 seconds");
    trigger.lookDirection = Vector(entry, "lookDirection", where, trigger.lookDirection, false);
    // Compares the squared length, so directions shorter than 0.001 are refused; they are too
    // short to give a dependable heading. Longer ones are stored as given, not scaled to length 1.
    if (trigger.lookDirection.sqrMagnitude() < 1e-6f) Refuse(where, "'lookDirection' must not be zero");
    return trigger;
}

}  // namespace

void ReadZombieSections(const Json& root, std::vector<MapZombieSpawn>& spawns,
                        std::vector<MapZombieAnimationTrigger>& triggers) {
    // Spawns are read first and appended, so they are already in the caller's vector if a trigger
    // is then refused.
    Section(root, "zombieSpawns", spawns, ReadSpawn);
    Section(root, "zombieAnimationTriggers", triggers, ReadTrigger);
}

}  // namespace content::maps
