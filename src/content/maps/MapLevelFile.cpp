/*
 * Reads the level pieces of a map file, from pickups and doors to vehicles, flags and the gun
 * race, into a MapLevel. ReadLevelSections looks up the sections in the root object and passes
 * their entries to one reader per kind of piece; those share small helpers for names, whole
 * numbers, lower limits, volumes and teams. A bad value ends the read through Refuse, so no partly
 * filled level is returned. The sets of used names live in ReadLevelSections for the length of one
 * call, because uniqueness spans the entries of a list.
 */
#include <cstdint>
#include <set>

#include "content/maps/MapReaders.h"

namespace content::maps::readers {

namespace {

// Counted in bytes, so a letter outside ASCII takes two or more of the 64 in UTF-8 text. The
// weapon names of the gun race keep to the same limit.
constexpr std::size_t kMaxNameLength = 64;
// Destructibles take scene view ids from a fixed range (see the level builder).
constexpr std::size_t kMaxDestructibles = 800;
// Vehicles take the scene view ids after the destructibles' range (see the vehicle content).
constexpr std::size_t kMaxVehicles = 99;

// Pass a set to demand unique names, or null where repeats are fine, as for doors. The set belongs
// to the caller and must be the same one for all entries of a list.
std::string Name(const Json& entry, const std::string& where, std::set<std::string>* seen) {
    const std::string name = Text(entry, "name", where, "");
    if (name.empty()) Refuse(where, "'name' is missing or empty");
    if (name.size() > kMaxNameLength) Refuse(where, "'name' is too long");
    // One insert both records the name and tells whether it was already there.
    if (seen && !seen->insert(name).second) Refuse(where, "the name '" + name + "' is used twice");
    return name;
}

// Both limits are inclusive. They apply to values from the file; a missing key returns the
// fallback untested, so callers must pass one that is in range. A value such as 12.0 is refused,
// since JSON reads it as a floating-point number.
int WholeNumber(const Json& entry, const char* key, const std::string& where, int fallback, int min, int max) {
    const Json* value = Field(entry, key);
    if (!value) return fallback;
    if (!value->is_number_integer()) Refuse(where, std::string("'") + key + "' is not a whole number");
    // Read as 64 bits so the range is tested before narrowing. As a 32-bit int, 4294967297 would
    // become 1 and pass as a valid health.
    const std::int64_t n = value->get<std::int64_t>();
    if (n < min || n > max)
        Refuse(where, std::string("'") + key + "' must be within " + std::to_string(min) + " and " +
                          std::to_string(max));
    return static_cast<int>(n);
}

// The minimum itself is accepted, and the fallback goes through the same test. There is no upper
// limit here; a caller that needs one tests the result, as ReadFlag does.
float AtLeast(const Json& entry, const char* key, const std::string& where, float fallback, float min) {
    const float v = Number(entry, key, where, fallback);
    if (v < min) Refuse(where, std::string("'") + key + "' must be at least " + std::to_string(min));
    return v;
}

// Does not test that the entry is an object; callers run Object on it first.
MapVolume Volume(const Json& entry, const std::string& where) {
    MapVolume v;
    v.position = Vector(entry, "position", where, Vector3::zero(), true);
    v.rotation = Vector(entry, "rotation", where, Vector3::zero(), false);
    v.size = Size(entry, where, Vector3::one(), true);
    return v;
}

// For pieces that must belong to one side: All and None are refused even though ParseTeam knows
// them. A missing team counts as Team1.
Vantor::Team PlayingTeam(const Json& entry, const std::string& where) {
    const std::string team = Text(entry, "team", where, "Team1");
    const auto parsed = Vantor::ParseTeam(team);
    if (!parsed || (*parsed != Vantor::Team::Team1 && *parsed != Vantor::Team::Team2))
        Refuse(where, "'team' must be Team1 or Team2, not '" + team + "'");
    return *parsed;
}

MapItem ReadItem(const Json& entry, const std::string& where, std::set<std::string>& names) {
    Object(entry, where);
    MapItem item;
    // The fallback is an empty text, which matches none of the templates listed, so there is no
    // default pickup.
    item.templateName = Choice<const char*>(
        entry, "template", where, "",
        {{kArmorKitTemplate, kArmorKitTemplate}, {kMedicalKitTemplate, kMedicalKitTemplate}, {kAmmoBoxTemplate, kAmmoBoxTemplate}},
        "item template");
    item.name = Name(entry, where, &names);
    item.position = Vector(entry, "position", where, Vector3::zero(), true);
    item.rotation = Vector(entry, "rotation", where, Vector3::zero(), false);
    item.authority = Choice<ItemAuthority>(entry, "authority", where, "All",
                                           {{"All", ItemAuthority::All},
                                            {"CreatorOnly", ItemAuthority::CreatorOnly},
                                            {"MasterClientOnly", ItemAuthority::MasterClientOnly}},
                                           "authority");
    item.autoRespawn = Flag(entry, "autoRespawn", where, true);
    // 0 is allowed and has a meaning of its own: the item manager's default delay applies.
    item.respawnAfter = AtLeast(entry, "respawnAfter", where, 0, 0);
    return item;
}

MapDoor ReadDoor(const Json& entry, const std::string& where) {
    Object(entry, where);
    MapDoor door;
    // No set is passed, so two doors may share a name; their place in the list is what identifies
    // them on the network.
    door.name = Name(entry, where, nullptr);
    door.pivot = Vector(entry, "pivot", where, Vector3::zero(), true);
    door.rotation = Vector(entry, "rotation", where, Vector3::zero(), false);
    // The fallback is the size already in the struct, 1 by 2 by 0.1, where boxes and volumes fall
    // back to a unit cube.
    door.size = Size(entry, where, door.size, false);
    door.settings = Text(entry, "settings", where, door.settings);
    if (door.settings.empty()) Refuse(where, "'settings' is empty");
    // Letters, digits, underscore and space are let through, so the setting stays a bare name:
    // "DoorStateSettings" passes, while a slash or a dot is refused and no path can be written
    // here. The ranges are spelled out so the result does not depend on the locale.
    for (char c : door.settings)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ' '))
            Refuse(where, "'settings' is not an asset name");
    return door;
}

MapLadder ReadLadder(const Json& entry, const std::string& where) {
    Object(entry, where);
    MapLadder ladder;
    const Json& points = List(entry, "points", where);
    // The count has to be settled before the loop, which indexes the list three times without a
    // further check.
    if (points.size() != 3) Refuse(where, "'points' must hold three points (bottom, middle, top)");
    for (std::size_t i = 0; i < 3; ++i) {
        // Vector finds its value by key, but the points are bare array elements. Each is wrapped
        // in a small object under "p" so the usual checks apply; `where` still names the real
        // place, such as ".points[1]".
        const Json holder = Json{{"p", points[i]}};
        ladder.points[i] = Vector(holder, "p", where + ".points[" + std::to_string(i) + "]", Vector3::zero(), true);
    }
    const Json* bottom = Field(entry, "bottomTrigger");
    const Json* top = Field(entry, "topTrigger");
    // Both pointers are dereferenced below, so this test must stay ahead of the two Volume calls.
    if (!bottom || !top) Refuse(where, "a ladder needs 'bottomTrigger' and 'topTrigger'");
    ladder.bottomTrigger = Volume(Object(*bottom, where + ".bottomTrigger"), where + ".bottomTrigger");
    ladder.topTrigger = Volume(Object(*top, where + ".topTrigger"), where + ".topTrigger");
    return ladder;
}

MapAmbience ReadAmbience(const Json& entry, const std::string& where) {
    Object(entry, where);
    MapAmbience a;
    a.kind = Choice<AmbienceKind>(entry, "kind", where, "",
                                  {{"particles", AmbienceKind::Particles}, {"sounds", AmbienceKind::Sounds}},
                                  "ambience kind");
    a.position = Vector(entry, "position", where, Vector3::zero(), true);
    // The three intervals are read and checked for both kinds, so a bad "interval" refuses even a
    // sounds entry, which does not use it.
    a.interval = AtLeast(entry, "interval", where, a.interval, 0.1f);
    a.minInterval = AtLeast(entry, "minInterval", where, a.minInterval, 0.1f);
    a.maxInterval = AtLeast(entry, "maxInterval", where, a.maxInterval, 0.1f);
    // The defaults take part in this comparison. An entry that sets only "minInterval" to 20 is
    // refused, because "maxInterval" is still 15; such an entry must give both. Equal values are
    // accepted.
    if (a.maxInterval < a.minInterval) Refuse(where, "'maxInterval' is below 'minInterval'");
    return a;
}

MapDestructible ReadDestructible(const Json& entry, const std::string& where, std::set<std::string>& names) {
    Object(entry, where);
    MapDestructible d;
    d.name = Name(entry, where, &names);
    d.volume = Volume(entry, where);
    // Health starts at 1, so nothing is placed already destroyed, while a bullet damage limit of 0
    // and a respawn delay of 0 are allowed.
    d.health = WholeNumber(entry, "health", where, d.health, 1, 100000);
    d.maxBulletDamage = WholeNumber(entry, "maxBulletDamage", where, d.maxBulletDamage, 0, 100000);
    d.respawnAfter = WholeNumber(entry, "respawnAfter", where, d.respawnAfter, 0, 3600);
    return d;
}

MapForceField ReadForceField(const Json& entry, const std::string& where) {
    Object(entry, where);
    MapForceField f;
    f.team = PlayingTeam(entry, where);
    f.disableOnFFAModes = Flag(entry, "disableOnFFAModes", where, true);
    const Json& colliders = List(entry, "colliders", where);
    // Catches a missing "colliders" key as well as an empty list.
    if (colliders.empty()) Refuse(where, "a force field needs at least one collider");
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        const std::string at = where + ".colliders[" + std::to_string(i) + "]";
        f.colliders.push_back(Volume(Object(colliders[i], at), at));
    }
    return f;
}

MapDeathZone ReadDeathZone(const Json& entry, const std::string& where) {
    Object(entry, where);
    MapDeathZone z;
    z.volume = Volume(entry, where);
    z.instaKill = Flag(entry, "instaKill", where, false);
    z.countDown = WholeNumber(entry, "countDown", where, z.countDown, 1, 600);
    // Set only when the key is there, which keeps two cases apart: without the key the built-in
    // text is used, while an empty string in the file counts as the zone's own text.
    if (Field(entry, "message")) z.message = Text(entry, "message", where, "");
    return z;
}

MapCompassMark ReadCompassMark(const Json& entry, const std::string& where) {
    Object(entry, where);
    MapCompassMark m;
    m.position = Vector(entry, "position", where, Vector3::zero(), true);
    if (const Json* color = Field(entry, "color")) {
        // The alpha value is not optional: three numbers are refused. Without a "color" key the
        // mark stays white.
        if (!color->is_array() || color->size() != 4) Refuse(where, "'color' is not four numbers");
        float c[4];
        for (std::size_t i = 0; i < 4; ++i) {
            const Json& n = (*color)[i];
            if (!n.is_number()) Refuse(where, "'color' is not four numbers");
            const double d = n.get<double>();
            // Tested as a double, before the conversion to float: 1.00000001 is refused although
            // it would round to 1 as a float.
            if (!(d >= 0 && d <= 1)) Refuse(where, "'color' values must be within 0 and 1");
            c[i] = static_cast<float>(d);
        }
        m.color = engine::Color(c[0], c[1], c[2], c[3]);
    }
    m.onEnter = Choice<bool>(entry, "activation", where, "AtStart", {{"AtStart", false}, {"OnEnter", true}}, "activation");
    return m;
}

MapMiniMap ReadMiniMap(const Json& section) {
    const std::string where = "minimap";
    Object(section, where);
    MapMiniMap m;
    m.levelName = Text(section, "levelName", where, "");
    const Json* bounds = Field(section, "worldBounds");
    if (!bounds) Refuse(where, "'worldBounds' is missing");
    Object(*bounds, where + ".worldBounds");
    // The four bounds have no usable default in the file format: the -50 to 50 of the struct are
    // overwritten here.
    m.minX = Number(*bounds, "minX", where + ".worldBounds", 0, true);
    m.minZ = Number(*bounds, "minZ", where + ".worldBounds", 0, true);
    m.maxX = Number(*bounds, "maxX", where + ".worldBounds", 0, true);
    m.maxZ = Number(*bounds, "maxZ", where + ".worldBounds", 0, true);
    // Equal limits are refused too, so a map that is read has a width and a depth above 0.
    if (m.maxX <= m.minX || m.maxZ <= m.minZ) Refuse(where + ".worldBounds", "the bounds are empty");
    m.picture = Text(section, "picture", where, "");
    // An empty name skips the loop and is accepted; it selects the live camera image. Otherwise
    // the name must be a file beside the map: "map-1.png" passes, "a/b.png" fails on the slash,
    // and "a..png" fails because two dots in a row are refused wherever they stand.
    for (char c : m.picture)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '.') ||
            m.picture.find("..") != std::string::npos)
            Refuse(where, "'picture' is not a plain file name");
    return m;
}

// The vehicle names have their own set, so a vehicle and an item may share a name, but two
// vehicles may not.
MapVehicle ReadVehicle(const Json& entry, const std::string& where, std::set<std::string>& names) {
    Object(entry, where);
    MapVehicle v;
    v.templateName = Choice<const char*>(entry, "template", where, "", {{kCarTemplate, kCarTemplate}, {kTankTemplate, kTankTemplate}}, "vehicle template");
    v.name = Name(entry, where, &names);
    v.position = Vector(entry, "position", where, Vector3::zero(), true);
    v.rotation = Vector(entry, "rotation", where, Vector3::zero(), false);
    return v;
}

MapFlag ReadFlag(const Json& entry, const std::string& where) {
    Object(entry, where);
    MapFlag f;
    f.team = PlayingTeam(entry, where);
    f.position = Vector(entry, "position", where, Vector3::zero(), true);
    f.rotation = Vector(entry, "rotation", where, Vector3::zero(), false);
    f.returnTime = AtLeast(entry, "ReturnTime", where, f.returnTime, 0);
    if (f.returnTime > 3600) Refuse(where, "'ReturnTime' must be at most 3600");
    // The radius ends up between 0.1 and 50, both included; AtLeast covers the lower end and the
    // next line the upper.
    f.triggerRadius = AtLeast(entry, "triggerRadius", where, f.triggerRadius, 0.1f);
    if (f.triggerRadius > 50) Refuse(where, "'triggerRadius' must be at most 50");
    return f;
}

MapGunRace ReadGunRace(const Json& section) {
    const std::string where = "gunRace";
    Object(section, where);
    MapGunRace race;
    // The order of the list is the order of the race. Repeated guns and an empty ladder are
    // accepted, and names are not compared with the catalogue here.
    const Json& ladder = List(section, "ladder", where);
    if (ladder.size() > 64) Refuse(where, "'ladder' holds more than 64 guns");
    for (std::size_t i = 0; i < ladder.size(); ++i) {
        const std::string at = where + ".ladder[" + std::to_string(i) + "]";
        // The type test must come first: get would throw on a number, and the message would then
        // lose the place of the entry.
        if (!ladder[i].is_string() || ladder[i].get<std::string>().empty()) Refuse(at, "is not a weapon name");
        if (ladder[i].get<std::string>().size() > kMaxNameLength) Refuse(at, "the name is too long");
        race.ladder.push_back(ladder[i].get<std::string>());
    }
    return race;
}

}  // namespace

MapLevel ReadLevelSections(const Json& root) {
    MapLevel level;
    std::set<std::string> itemNames;
    // Section passes an entry and its place; the lambda adds the set by reference, so the names
    // seen in earlier entries are still known when the next one is read.
    Section(root, "items", level.items,
            [&](const Json& e, const std::string& w) { return ReadItem(e, w, itemNames); });
    // The list order matters here and for vehicles, whose index gives the view id, so entries must
    // not be sorted or skipped.
    Section(root, "doors", level.doors, ReadDoor);
    Section(root, "ladders", level.ladders, ReadLadder);
    Section(root, "jumpPads", level.jumpPads, [](const Json& e, const std::string& w) {
        MapJumpPad pad;
        pad.volume = Volume(Object(e, w), w);
        pad.force = AtLeast(e, "force", w, pad.force, 0);
        return pad;
    });
    Section(root, "cameraRayZones", level.cameraRayZones,
            [](const Json& e, const std::string& w) { return Volume(Object(e, w), w); });
    Section(root, "ambience", level.ambience, ReadAmbience);
    std::set<std::string> destructibleNames;
    Section(root, "destructibles", level.destructibles,
            [&](const Json& e, const std::string& w) { return ReadDestructible(e, w, destructibleNames); });
    // Tested on the finished list: 800 entries pass, 801 refuse the file. More would leave the
    // range of view ids set aside for destructibles.
    if (level.destructibles.size() > kMaxDestructibles)
        Refuse("destructibles", "at most " + std::to_string(kMaxDestructibles) + " entries");
    Section(root, "forceFields", level.forceFields, ReadForceField);
    Section(root, "deathZones", level.deathZones, ReadDeathZone);
    Section(root, "compassMarks", level.compassMarks, ReadCompassMark);
    // Without this section the optional stays empty, which is how later code can tell that the map
    // has no dispatcher.
    if (const Json* dispatcher = Field(root, "dropDispatcher")) {
        Object(*dispatcher, "dropDispatcher");
        MapDropDispatcher d;
        d.position = Vector(*dispatcher, "position", "dropDispatcher", Vector3::zero(), true);
        d.deliveryTime = AtLeast(*dispatcher, "deliveryTime", "dropDispatcher", d.deliveryTime, 0.1f);
        level.dropDispatcher = d;
    }
    if (const Json* minimap = Field(root, "minimap")) level.miniMap = ReadMiniMap(*minimap);
    std::set<std::string> vehicleNames;
    Section(root, "vehicles", level.vehicles,
            [&](const Json& e, const std::string& w) { return ReadVehicle(e, w, vehicleNames); });
    if (level.vehicles.size() > kMaxVehicles) Refuse("vehicles", "at most " + std::to_string(kMaxVehicles) + " entries");
    Section(root, "flags", level.flags, ReadFlag);
    // PlayingTeam lets only two teams through, so a third flag must repeat one. With two flags the
    // teams are compared; two entries that both leave out "team" count as Team1 twice and are
    // refused.
    if (level.flags.size() > 2 || (level.flags.size() == 2 && level.flags[0].team == level.flags[1].team))
        Refuse("flags", "at most one flag per team");
    if (const Json* race = Field(root, "gunRace")) level.gunRace = ReadGunRace(*race);
    return level;
}

}  // namespace content::maps::readers
