/*
 * Turns the root's optional "tutorial" object into a MapTutorial. ReadTutorialSection reads the
 * room and the target count, then hands each list entry to its reader with a path such as
 * "tutorial.zones[1]" for the messages. A malformed value throws Refused out of the whole read, so
 * a partly filled tutorial is not returned. Fields that may be left out keep the struct's default
 * or the fallback given to the reader.
 */
#include "content/maps/MapTutorial.h"

#include <cstdint>

#include "content/maps/MapReaders.h"
#include "platform/core/Log.h"

namespace content::maps {

using engine::Json;
using engine::Vector3;
using namespace readers;

namespace {

// Lenient only about unknown names: Text still refuses a value that is not a text or is longer
// than 256 characters. A missing field reads as "None" and takes the same path as a written one.
Vantor::DialogKey Key(const Json& entry, const char* field, const std::string& where) {
    const std::string name = Text(entry, field, where, "None");
    if (auto key = Vantor::ParseDialogKey(name)) return *key;
    engine::Debug::LogWarning("Map " + where + ": '" + name + "' is not a tutorial step; the step is skipped.");
    return Vantor::DialogKey::None;
}

MapTutorialDialog ReadDialog(const Json& entry, const std::string& where) {
    // Checked first because the reads below treat a key they cannot find as left out and would
    // fill in defaults.
    Object(entry, where);
    MapTutorialDialog dialog;
    dialog.key = Key(entry, "key", where);
    dialog.text = Text(entry, "text", where, "");
    dialog.control = Text(entry, "control", where, "");
    dialog.highlight = Flag(entry, "highlight", where, false);
    dialog.item = Text(entry, "item", where, "");
    return dialog;
}

// Zones and touches share this reader, and `zone` picks which fields are read. The others keep
// their defaults: a zone has an empty control, a touch keeps the size 2, 2, 2.
MapTutorialStep ReadStep(const Json& entry, const std::string& where, bool zone) {
    Object(entry, where);
    MapTutorialStep step;
    step.name = Text(entry, "name", where, zone ? "Zone" : "Touch");
    if (zone) {
        step.position = Vector(entry, "position", where, Vector3::zero(), true);
        step.size = Size(entry, where, step.size, true);
    } else {
        step.control = Text(entry, "control", where, "");
        // Text gives "" for a missing field, so a missing control and an empty one are both
        // refused here.
        if (step.control.empty()) Refuse(where, "'control' is missing");
    }
    step.onEnd = Key(entry, "onEnd", where);
    step.onNextStart = Key(entry, "onNextStart", where);
    step.delay = Number(entry, "delay", where, step.delay);
    // Both ends are allowed: 60 passes, 60.5 is refused. NaN would slip through these comparisons,
    // but Number has already refused it.
    if (step.delay < 0 || step.delay > 60) Refuse(where, "'delay' must be within 0 and 60 seconds");
    return step;
}

MapTutorialTarget ReadTarget(const Json& entry, const std::string& where) {
    Object(entry, where);
    MapTutorialTarget target;
    target.position = Vector(entry, "position", where, Vector3::zero(), true);
    target.rotation = Vector(entry, "rotation", where, Vector3::zero(), false);
    return target;
}

// Both bounds are inclusive. The fallback is returned without a range check, so a default has to
// lie within them by itself.
int Whole(const Json& object, const char* key, const std::string& where, int fallback, int low, int high) {
    const Json* value = Field(object, key);
    if (!value) return fallback;
    if (!value->is_number_integer()) Refuse(where, std::string("'") + key + "' is not a whole number");
    const std::int64_t n = value->get<std::int64_t>();
    // Compared in 64 bits before narrowing: 4294967297 cut to a 32-bit int would be 1 and pass a
    // range of 1 to 16.
    if (n < low || n > high)
        Refuse(where, std::string("'") + key + "' must be within " + std::to_string(low) + " and " + std::to_string(high));
    return static_cast<int>(n);
}

}  // namespace

std::optional<MapTutorial> ReadTutorialSection(const Json& root) {
    const Json* section = Field(root, "tutorial");
    // Only a missing key gives nullopt; an empty object goes on and yields a tutorial of defaults
    // with empty lists.
    if (!section) return std::nullopt;
    const std::string where = "tutorial";
    Object(*section, where);
    MapTutorial tutorial;
    if (const Json* room = Field(*section, "room")) {
        const std::string at = "tutorial.room";
        Object(*room, at);
        const std::string mode = Text(*room, "gameMode", at, "Tutorial");
        const auto parsed = Vantor::ParseGameMode(mode);
        // Unlike an unknown step name, an unknown mode refuses the file.
        if (!parsed) Refuse(at, "unknown game mode '" + mode + "'");
        tutorial.room.gameMode = *parsed;
        tutorial.room.maxPlayers = Whole(*room, "maxPlayers", at, tutorial.room.maxPlayers, 1, 16);
        tutorial.room.guideTime = Whole(*room, "guideTime", at, tutorial.room.guideTime, 10, 99999);
        tutorial.room.matchTime = Whole(*room, "matchTime", at, tutorial.room.matchTime, 10, 3600);
        tutorial.room.goal = Whole(*room, "goal", at, tutorial.room.goal, 0, 1000);
        tutorial.room.withBots = Flag(*room, "withBots", at, false);
    }
    tutorial.totalTargetToHit = Whole(*section, "totalTargetToHit", where, tutorial.totalTargetToHit, 1, 100);
    // `reader` is generic so that plain functions and lambdas both fit. A missing list arrives
    // from List as an empty one, and the loop adds nothing.
    const auto read = [](const Json& list, const std::string& name, auto reader, auto& out) {
        for (std::size_t i = 0; i < list.size(); ++i) out.push_back(reader(list[i], name + "[" + std::to_string(i) + "]"));
    };
    read(List(*section, "dialogs", where), "tutorial.dialogs", ReadDialog, tutorial.dialogs);
    // The lambda fixes ReadStep's third argument, since `read` passes only the entry and its path.
    read(List(*section, "zones", where), "tutorial.zones",
         [](const Json& e, const std::string& w) { return ReadStep(e, w, true); }, tutorial.zones);
    read(List(*section, "touches", where), "tutorial.touches",
         [](const Json& e, const std::string& w) { return ReadStep(e, w, false); }, tutorial.touches);
    read(List(*section, "targets", where), "tutorial.targets", ReadTarget, tutorial.targets);
    return tutorial;
}

}  // namespace content::maps
