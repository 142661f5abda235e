/*
 * Turns the text of a map file into a checked MapFile, or into one error string. ParseMapFile
 * parses the JSON, then walks the root section by section and hands the entries to the Read
 * functions. A reader that meets a bad value calls Refuse, which ends the read through the Refused
 * exception that ParseMapFile catches, so code after a check can rely on the value. Readers carry
 * a `where` string such as "covers[2]" that places the error in the file. No state is kept between
 * calls.
 */
#include "content/maps/MapFile.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "content/maps/MapReaders.h"
#include "platform/data/Json.h"
#include "platform/physics/PhysicsTypes.h"

namespace content::maps {

using engine::Json;
using engine::Vector3;

using namespace readers;

namespace {

// An entry without a layer goes to Environment. The -1 of MapLayerByName covers both an unknown
// name and a layer that maps may not use, so both give the same message.
int Layer(const Json& object, const std::string& where) {
    const std::string name = Text(object, "layer", where, "Environment");
    const int layer = MapLayerByName(name);
    if (layer < 0) Refuse(where, "unknown layer '" + name + "'");
    return layer;
}

MapBox ReadBox(const Json& entry, const std::string& where) {
    Object(entry, where);
    MapBox box;
    box.name = Text(entry, "name", where, "Box");
    box.position = Vector(entry, "position", where, Vector3::zero(), true);
    box.rotation = Vector(entry, "rotation", where, Vector3::zero(), false);
    box.size = Size(entry, where, Vector3::one(), true);
    box.surface = Text(entry, "surface", where, "Untagged");
    box.layer = Layer(entry, where);
    box.navigation = Choice<NavRole>(
        entry, "navigation", where, "walkable",
        {{"walkable", NavRole::Walkable}, {"obstacle", NavRole::Obstacle}, {"none", NavRole::None}}, "navigation");
    return box;
}

MapSpawn ReadSpawn(const Json& entry, const std::string& where) {
    Object(entry, where);
    MapSpawn spawn;
    const std::string team = Text(entry, "team", where, "All");
    const auto parsed = Vantor::ParseTeam(team);
    // ParseTeam can succeed with Team::None, which is no owner for a spawn point, so a successful
    // parse alone is not enough. The test for an empty result has to come first, since the second
    // half dereferences it.
    if (!parsed || *parsed == Vantor::Team::None) Refuse(where, "unknown team '" + team + "'");
    spawn.team = *parsed;
    spawn.position = Vector(entry, "position", where, Vector3::zero(), true);
    spawn.rotation = Vector(entry, "rotation", where, Vector3::zero(), false);
    spawn.shape = Choice<SpawnShape>(entry, "shape", where, "Dome", {{"Dome", SpawnShape::Dome}, {"Cube", SpawnShape::Cube}},
                                     "shape");
    spawn.radius = Number(entry, "radius", where, 3);
    if (spawn.radius <= 0) Refuse(where, "'radius' must be above 0");
    spawn.randomRotation = Flag(entry, "randomRotation", where, false);
    return spawn;
}

// `count` is the length of the whole cover list, not of the part read so far, so a cover may link
// forward: cover 0 can name cover 5 before that one is read. Links are stored as written; a link
// from 0 to 5 neither needs nor creates one from 5 to 0.
MapCover ReadCover(const Json& entry, const std::string& where, std::size_t index, std::size_t count) {
    Object(entry, where);
    MapCover cover;
    cover.position = Vector(entry, "position", where, Vector3::zero(), true);
    cover.crouch = Flag(entry, "crouch", where, false);
    const Json& links = List(entry, "neighbours", where);
    // Checked before the loop because the search for duplicates below compares a link with all
    // earlier ones; with 16 links that stays at 120 comparisons at most.
    if (links.size() > kMaxCoverNeighbours)
        Refuse(where, "'neighbours' has " + std::to_string(links.size()) + " entries (at most " +
                          std::to_string(kMaxCoverNeighbours) + ")");
    for (std::size_t i = 0; i < links.size(); ++i) {
        const std::string at = where + ".neighbours[" + std::to_string(i) + "]";
        if (!links[i].is_number_integer()) Refuse(at, "not a cover index");
        const std::int64_t link = links[i].get<std::int64_t>();
        // Indices start at 0: in a list of 3 covers, 0 to 2 are accepted and 3 is refused. The
        // test runs on the 64-bit value, before the narrowing to int, so a huge number cannot wrap
        // into a valid index.
        if (link < 0 || static_cast<std::uint64_t>(link) >= count)
            Refuse(at, "cover " + std::to_string(link) + " does not exist");
        if (static_cast<std::size_t>(link) == index) Refuse(at, "a cover cannot be its own neighbour");
        const int n = static_cast<int>(link);
        for (int earlier : cover.neighbours)
            if (earlier == n) Refuse(at, "cover " + std::to_string(n) + " is linked twice");
        cover.neighbours.push_back(n);
    }
    return cover;
}

MapWeaponPickup ReadWeaponPickup(const Json& entry, const std::string& where) {
    Object(entry, where);
    MapWeaponPickup pickup;
    pickup.gun = Text(entry, "gun", where, "");
    // The name only has to be present here; whether the catalogue knows the gun is not checked by
    // this reader.
    if (pickup.gun.empty()) Refuse(where, "'gun' is missing");
    pickup.position = Vector(entry, "position", where, Vector3::zero(), true);
    return pickup;
}

MapNavigation ReadNavigation(const Json& root) {
    MapNavigation nav;
    const Json* section = Field(root, "navigation");
    if (!section) {
        // MapNavigation starts with an empty layer list, so the default has to be put in here;
        // without it LayerMask would give 0 and select no colliders.
        nav.layers = {kEnvironmentLayer};
        return nav;
    }
    const std::string where = "navigation";
    Object(*section, where);
    const Json& layers = List(*section, "layers", where);
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const std::string at = where + ".layers[" + std::to_string(i) + "]";
        if (!layers[i].is_string()) Refuse(at, "not a layer name");
        const int layer = MapLayerByName(layers[i].get<std::string>());
        if (layer < 0) Refuse(at, "unknown layer '" + layers[i].get<std::string>() + "'");
        nav.layers.push_back(layer);
    }
    // Asks whether the key is missing, not whether the list is empty: a file that writes "layers":
    // [] keeps an empty list and so a mask of 0.
    if (!Field(*section, "layers")) nav.layers = {kEnvironmentLayer};
    // The current member values serve as fallbacks, so the defaults of the agent are set in one
    // place, the MapNavigation struct.
    nav.agentRadius = Number(*section, "agentRadius", where, nav.agentRadius);
    nav.agentHeight = Number(*section, "agentHeight", where, nav.agentHeight);
    nav.agentClimb = Number(*section, "agentClimb", where, nav.agentClimb);
    nav.agentSlope = Number(*section, "agentSlope", where, nav.agentSlope);
    if (nav.agentRadius <= 0 || nav.agentHeight <= 0 || nav.agentClimb < 0) Refuse(where, "agent sizes must be above 0");
    // Both ends are excluded: 0 and 90 are refused, 89.5 passes.
    if (nav.agentSlope <= 0 || nav.agentSlope >= 90) Refuse(where, "'agentSlope' must be within 0 and 90 degrees");
    return nav;
}

}  // namespace

int MapNavigation::LayerMask() const {
    int mask = 0;
    // OR rather than addition, so a layer listed twice in the file leaves the mask unchanged.
    for (int layer : layers) mask |= engine::Layers::Bit(layer);
    return mask;
}

// The comparison is exact, including case: "environment" does not find "Environment".
int MapLayerByName(std::string_view name) {
    // A map's objects take the engine's layers or the environment's, never the players' or the HUD's.
    for (const layers::Layer& l : layers::kAll)
        if ((l.engines || l.number == layers::kEnvironment) && name == l.name) return l.number;
    return -1;
}

std::optional<MapFile> ParseMapFile(std::string_view text, const std::string& fileName, std::string& error) {
    const engine::JsonParseResult parsed = engine::JsonParse(text);
    if (!parsed) {
        error = "Map file " + fileName + ": not valid JSON at byte " + std::to_string(parsed.position) + " (" +
                parsed.error + ")";
        return std::nullopt;
    }
    const Json& root = parsed.value;
    try {
        Object(root, "the file");
        MapFile map;
        const Json* version = Field(root, "version");
        // The version must be present, unlike most settings, which have defaults. The integer test
        // comes before get because get would turn 1.5 into 1 and accept it; 1.0 is refused as
        // well, since it parses as a floating-point number.
        if (!version || !version->is_number_integer() || version->get<std::int64_t>() != kMapFormatVersion)
            Refuse("version", "format version " + std::to_string(kMapFormatVersion) + " is expected");
        map.name = Text(root, "name", "name", "");
        const Json& statics = List(root, "static", "static");
        map.statics.reserve(statics.size());
        for (std::size_t i = 0; i < statics.size(); ++i) {
            std::string where = "static[" + std::to_string(i) + "]";
            // ReadBox has not checked the entry yet, so its type is tested before the name is
            // looked up. The name only improves the message, as in "static[3] 'Wall'"; one longer
            // than 64 bytes is left out of it and does not refuse the file here.
            if (statics[i].is_object())
                if (const Json* n = Field(statics[i], "name"); n && n->is_string() && n->get_ref<const std::string&>().size() <= 64)
                    where += " '" + n->get<std::string>() + "'";
            map.statics.push_back(ReadBox(statics[i], where));
        }
        Section(root, "spawns", map.spawns, ReadSpawn);
        map.sequentialSpawns =
            Choice<bool>(root, "spawnMode", "spawnMode", "Random", {{"Random", false}, {"Sequential", true}}, "spawn mode");
        if (const Json* overview = Field(root, "overview")) {
            Object(*overview, "overview");
            map.overviewPosition = Vector(*overview, "position", "overview", Vector3::zero(), false);
            map.overviewRotation = Vector(*overview, "rotation", "overview", Vector3::zero(), false);
        }
        map.navigation = ReadNavigation(root);
        map.spawnSelection = Flag(root, "spawnSelection", "spawnSelection", false);
        map.simpleEndScreen =
            Choice<bool>(root, "endScreen", "endScreen", "Full", {{"Full", false}, {"Simple", true}}, "end screen");
        const Json& covers = List(root, "covers", "covers");
        map.covers.reserve(covers.size());
        // Written as a loop because ReadCover also needs the entry's index and the list's length,
        // which the callbacks given to Section do not receive.
        for (std::size_t i = 0; i < covers.size(); ++i)
            map.covers.push_back(ReadCover(covers[i], "covers[" + std::to_string(i) + "]", i, covers.size()));
        // This reader reports failure by its return value and `why`. Throwing Refused turns that
        // into the same path as the other sections, so the message gets the file name in front.
        if (std::string why; !ReadJetpackPoints(root, map.jetpackPoints, why)) throw Refused(why);
        Section(root, "weaponPickups", map.weaponPickups, ReadWeaponPickup);
        map.level = ReadLevelSections(root);
        ReadZombieSections(root, map.zombieSpawns, map.zombieAnimationTriggers);
        ReadZombieDefences(root, map.barricades, map.areas);
        ReadTrainingSections(root, map.targets, map.drones);
        map.tutorial = ReadTutorialSection(root);
        return map;
    } catch (const Refused& refused) {
        // The half-filled map is local to the try block and is gone by now, so a caller gets a
        // complete map or nothing.
        error = "Map file " + fileName + ": " + refused.what();
        return std::nullopt;
    } catch (const Json::exception& e) {
        // Catches what the JSON library itself throws, such as a value read as the wrong type.
        // Exceptions of other kinds, such as running out of memory, go on to the caller.
        error = "Map file " + fileName + ": " + e.what();
        return std::nullopt;
    }
}

}  // namespace content::maps
