// Map files are outside input (bundles are downloaded): every malformed or
// out-of-bounds entry is refused naming the file and the entry.

#include <gtest/gtest.h>

#include <string>

#include "content/maps/MapFile.h"

using content::maps::ParseMapFile;

namespace {

// Builds the text of a version 1 map file from JSON fragments, so a test can spoil one section and
// keep the others plain. The fragments are pasted in without escaping or checking: Map("[3]")
// gives {"version": 1, "name": "Fixture", "static": [3], "spawns": []}. As extra lands right
// behind the spawns value, a non-empty one has to begin with a comma, and it must not close the
// outer object, since the last brace is added here.
std::string Map(const std::string& statics, const std::string& spawns = "[]", const std::string& extra = "") {
    return R"({"version": 1, "name": "Fixture", "static": )" + statics + R"(, "spawns": )" + spawns + extra + "}";
}
// One valid box for tests whose subject is another section. The text has to end in exactly }]
// because the 'size 0' case cuts off the last two characters and appends a second box; a trailing
// space would turn that case into broken JSON.
const std::string kFloor = R"([{"name": "Floor", "position": [0, -0.5, 0], "size": [10, 1, 10]}])";

// Follows values from the text into the parsed structure, where words become enums and flags:
// "obstacle" turns into NavRole::Obstacle and "Sequential" sets sequentialSpawns. agentHeight does
// not appear in the text, so the last check sees its default.
TEST(MapFileTest, ReadsEverySection) {
    std::string error;
    const auto map = ParseMapFile(
        Map(R"([{"name": "Ramp", "position": [1, 2, 3], "rotation": [0, 0, 20], "size": [4, 0.5, 2],
                 "surface": "Metal", "layer": "Environment", "navigation": "obstacle"}])",
            R"([{"team": "Team2", "position": [5, 0, 5], "shape": "Cube", "radius": 2, "randomRotation": true}])",
            R"(, "spawnMode": "Sequential", "spawnSelection": true,
                 "overview": {"position": [0, 30, -40], "rotation": [30, 0, 0]},
                 "navigation": {"layers": ["Environment", "Default"], "agentRadius": 0.3, "agentSlope": 40})"),
        "fixture.json", error);
    // The result tests as false when the file was refused, so the test has to stop here before
    // map-> is used; error then carries the reason.
    ASSERT_TRUE(map) << error;
    ASSERT_EQ(map->statics.size(), 1u);
    EXPECT_EQ(map->statics[0].surface, "Metal");
    EXPECT_EQ(map->statics[0].navigation, content::maps::NavRole::Obstacle);
    EXPECT_FLOAT_EQ(map->statics[0].rotation.z, 20);
    ASSERT_EQ(map->spawns.size(), 1u);
    EXPECT_EQ(map->spawns[0].team, Vantor::Team::Team2);
    EXPECT_EQ(map->spawns[0].shape, content::maps::SpawnShape::Cube);
    EXPECT_TRUE(map->spawns[0].randomRotation);
    EXPECT_TRUE(map->sequentialSpawns);
    EXPECT_TRUE(map->spawnSelection);
    EXPECT_FLOAT_EQ(map->overviewPosition.y, 30);
    // The two layer names become one mask with a bit per layer: Default gives bit 0, the 1 on the
    // right, and Environment the bit at kEnvironmentLayer.
    EXPECT_EQ(map->navigation.LayerMask(), (1 << content::maps::kEnvironmentLayer) | 1);
    EXPECT_FLOAT_EQ(map->navigation.agentRadius, 0.3f);
    EXPECT_FLOAT_EQ(map->navigation.agentHeight, 2.0f) << "an absent setting keeps its default";
}

// Links are indexes into the same covers array, counted from 0, and may point forward: cover 0
// names covers 2 and 1, which stand after it, so an index has to be judged against the length of
// the whole list. They may also be one way: cover 0 links to cover 1, which has no links of its
// own, and the file is still accepted.
TEST(MapFileTest, CoversKeepTheirLinksInOrder) {
    std::string error;
    const auto map = ParseMapFile(Map(kFloor, "[]", R"(, "covers": [
        {"position": [1, 0, 2], "crouch": true, "neighbours": [2, 1]},
        {"position": [3, 0, 2]},
        {"position": [5, 0, 2], "neighbours": [0]}])"),
                                  "covers.json", error);
    ASSERT_TRUE(map) << error;
    ASSERT_EQ(map->covers.size(), 3u);
    EXPECT_TRUE(map->covers[0].crouch);
    EXPECT_FALSE(map->covers[1].crouch);
    // [2, 1] has to come back as written, not sorted to {1, 2}. The extra parentheses keep the
    // comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(map->covers[0].neighbours, (std::vector<int>{2, 1}));
    EXPECT_TRUE(map->covers[1].neighbours.empty());
    EXPECT_FLOAT_EQ(map->covers[2].position.x, 5);
    // Here the covers key is absent altogether, which is a different input from an empty list.
    const auto none = ParseMapFile(Map(kFloor), "plain.json", error);
    ASSERT_TRUE(none) << error;
    EXPECT_TRUE(none->covers.empty()) << "a map without covers is valid";
}

// Runs a table of broken files through the parser. The first two rows are written out whole; the
// others start from Map and spoil one section. Several sit just past a limit: 1001 against 1000 m,
// 17 links against 16, or cover 2 in a list whose last index is 1. 1e999 does not fit a double and
// is expected to fail as a number overflow, without an entry name. JSON has no NaN literal, so
// that row uses a string where a number belongs.
TEST(MapFileTest, HostileFilesAreRefusedNamingFileAndEntry) {
    // Builds [{},{},...,{}] with a million empty objects, about 3 MB of text. The comma is left
    // out before the first entry only, so the text is valid JSON and the refusal has to come from
    // the checks on the static list.
    std::string million = "[";
    for (int i = 0; i < 1000000; ++i) million += i ? ",{}" : "{}";
    million += "]";
    const std::string spawnsOk = R"([{"team": "Team1", "position": [0, 0, 0]}])";
    // what labels the row in failure messages, text is the whole file, and entry is a fragment the
    // error has to contain. The fragment also fixes which check answers first: 'cover with 17
    // links' repeats link 1 seventeen times and expects "at most 16", so the count has to be
    // checked before duplicates, which would answer "linked twice". 'size 0' puts a good box first
    // and expects static[1], so the index must be that of the bad entry.
    struct Case {
        const char* what;
        std::string text;
        const char* entry;
    } cases[] = {
        {"not JSON", "{\"version\": 1, ", "not valid JSON"},
        {"another version", R"({"version": 2})", "version"},
        {"an infinite number", Map(R"([{"name": "Floor", "position": [0, 1e999, 0], "size": [1, 1, 1]}])"),
         "number overflow"},
        {"a number as text (NaN)", Map(R"([{"name": "Floor", "position": [0, "NaN", 0], "size": [1, 1, 1]}])"),
         "static[0] 'Floor'"},
        {"a million boxes", Map(million), "static"},
        {"size -1", Map(R"([{"name": "Floor", "position": [0, 0, 0], "size": [1, -1, 1]}])"), "static[0] 'Floor'"},
        {"size 0", Map(kFloor.substr(0, kFloor.size() - 2) + R"(}, {"name": "Flat", "position": [0, 0, 0], "size": [1, 0, 1]}])"),
         "static[1] 'Flat'"},
        {"over 1000 m", Map(R"([{"name": "Floor", "position": [0, 0, 0], "size": [1001, 1, 1]}])"), "static[0]"},
        {"far away", Map(R"([{"name": "Floor", "position": [5000, 0, 0], "size": [1, 1, 1]}])"), "static[0]"},
        {"unknown layer", Map(R"([{"name": "Floor", "position": [0, 0, 0], "size": [1, 1, 1], "layer": "Lava"}])"),
         "unknown layer 'Lava'"},
        {"unknown navigation", Map(R"([{"position": [0, 0, 0], "size": [1, 1, 1], "navigation": "maybe"}])"),
         "static[0]"},
        {"unknown team", Map(kFloor, R"([{"team": "Team3", "position": [0, 0, 0]}])"), "spawns[0]: unknown team"},
        {"team None", Map(kFloor, R"([{"team": "None", "position": [0, 0, 0]}])"), "spawns[0]"},
        {"unknown shape", Map(kFloor, R"([{"team": "Team1", "position": [0, 0, 0], "shape": "Star"}])"),
         "spawns[0]: unknown shape"},
        {"radius 0", Map(kFloor, R"([{"team": "Team1", "position": [0, 0, 0], "radius": 0}])"), "spawns[0]"},
        {"a box that is a number", Map("[3]"), "static[0]"},
        {"position of two numbers", Map(R"([{"position": [0, 0], "size": [1, 1, 1]}])"), "static[0]"},
        {"unknown spawn mode", Map(kFloor, spawnsOk, R"(, "spawnMode": "Chaos")"), "spawnMode"},
        {"navigation layer unknown", Map(kFloor, spawnsOk, R"(, "navigation": {"layers": ["Sky"]})"),
         "navigation.layers[0]"},
        {"slope 90", Map(kFloor, spawnsOk, R"(, "navigation": {"agentSlope": 90})"), "navigation"},
        {"covers not a list", Map(kFloor, spawnsOk, R"(, "covers": {"position": [0, 0, 0]})"), "covers"},
        {"a weapon pickup without gun", Map(kFloor, spawnsOk, R"(, "weaponPickups": [{"position": [0, 0, 0]}])"),
         "weaponPickups[0]: 'gun' is missing"},
        {"a weapon pickup far away",
         Map(kFloor, spawnsOk, R"(, "weaponPickups": [{"gun": "Pistol", "position": [0, 0, 5000]}])"),
         "weaponPickups[0]"},
        {"cover without position", Map(kFloor, spawnsOk, R"(, "covers": [{"crouch": true}])"), "covers[0]"},
        {"cover link out of the list", Map(kFloor, spawnsOk, R"(, "covers": [{"position": [0, 0, 0]},
             {"position": [2, 0, 0], "neighbours": [2]}])"), "covers[1].neighbours[0]: cover 2 does not exist"},
        {"cover link negative", Map(kFloor, spawnsOk, R"(, "covers": [{"position": [0, 0, 0], "neighbours": [-1]}])"),
         "covers[0].neighbours[0]"},
        {"cover link to itself", Map(kFloor, spawnsOk, R"(, "covers": [{"position": [0, 0, 0], "neighbours": [0]}])"),
         "own neighbour"},
        {"cover linked twice", Map(kFloor, spawnsOk, R"(, "covers": [{"position": [0, 0, 0], "neighbours": [1, 1]},
             {"position": [2, 0, 0]}])"), "linked twice"},
        {"cover link as text", Map(kFloor, spawnsOk, R"(, "covers": [{"position": [0, 0, 0], "neighbours": ["1"]},
             {"position": [2, 0, 0]}])"), "not a cover index"},
        {"cover link fractional", Map(kFloor, spawnsOk, R"(, "covers": [{"position": [0, 0, 0], "neighbours": [0.5]},
             {"position": [2, 0, 0]}])"), "not a cover index"},
        {"cover with 17 links", Map(kFloor, spawnsOk, R"(, "covers": [{"position": [0, 0, 0],
             "neighbours": [1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]}, {"position": [2, 0, 0]}])"), "at most 16"},
        {"cover crouch as number", Map(kFloor, spawnsOk, R"(, "covers": [{"position": [0, 0, 0], "crouch": 1}])"),
         "covers[0]"},
        {"cover far away", Map(kFloor, spawnsOk, R"(, "covers": [{"position": [0, 0, 9000]}])"), "covers[0]"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that each row starts with an empty message; text left from
        // the row before could otherwise satisfy the searches below.
        std::string error;
        EXPECT_FALSE(ParseMapFile(c.text, "hostile.json", error)) << c.what;
        // The parser has to work the name it was given into the message even when the text is not
        // JSON and no entry can be named.
        EXPECT_NE(error.find("hostile.json"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.entry), std::string::npos) << c.what << ": " << error;
    }
}

// Fills the level sections once and reads them back through map->level. Lists keep the order of
// the file, while dropDispatcher, minimap and gunRace are single objects whose presence is tested
// before use. Key spelling is part of the format: ReturnTime starts with a capital, unlike
// triggerRadius beside it.
TEST(MapFileTest, LevelSectionsAreReadInOrder) {
    std::string error;
    const auto map = ParseMapFile(Map(kFloor, "[]", R"(,
        "items": [{"template": "Medical Kit", "name": "Kit A", "position": [1, 0, 2], "authority": "MasterClientOnly",
                   "autoRespawn": false, "respawnAfter": 4}],
        "doors": [{"name": "D1", "pivot": [0, 0, 5]}, {"name": "D2", "pivot": [1, 0, 5], "rotation": [0, 180, 0]}],
        "ladders": [{"points": [[0, 0, 0], [0, 1, 0], [0, 2, 0]], "bottomTrigger": {"position": [0, 1, 0], "size": [1, 2, 1]},
                     "topTrigger": {"position": [0, 2, 0], "size": [1, 1, 1]}}],
        "jumpPads": [{"position": [3, 0, 3], "size": [2, 0.3, 2], "force": 16}],
        "destructibles": [{"name": "B1", "position": [2, 0.5, 2], "size": [1, 1, 1], "health": 50}],
        "forceFields": [{"team": "Team2", "colliders": [{"position": [0, 1, 9], "size": [4, 2, 0.2]}]}],
        "deathZones": [{"position": [0, 5, 0], "size": [10, 2, 10], "instaKill": true, "message": "Out! {0}"}],
        "compassMarks": [{"position": [0, 1, 4], "color": [1, 0, 0, 1], "activation": "OnEnter"}],
        "dropDispatcher": {"position": [0, 60, 0], "deliveryTime": 8},
        "minimap": {"levelName": "Fixture", "worldBounds": {"minX": -5, "minZ": -5, "maxX": 5, "maxZ": 5}},
        "flags": [{"team": "Team2", "position": [0, 0, 4], "ReturnTime": 9, "triggerRadius": 2},
                  {"team": "Team1", "position": [0, 0, -4]}],
        "gunRace": {"ladder": ["Pistol", "Shotgun"]})"),
                                  "level.json", error);
    ASSERT_TRUE(map) << error;
    const auto& level = map->level;
    ASSERT_EQ(level.items.size(), 1u);
    EXPECT_EQ(level.items[0].authority, content::maps::ItemAuthority::MasterClientOnly);
    EXPECT_FALSE(level.items[0].autoRespawn);
    ASSERT_EQ(level.doors.size(), 2u);
    EXPECT_EQ(level.doors[1].name, "D2") << "the order of the file is the doors' network order";
    // D1 names no settings in the file, so this is the default.
    EXPECT_EQ(level.doors[0].settings, "DoorStateSettings");
    // at(0) throws if the section came back empty, where [0] would be undefined, so the lists read
    // this way need no size check first.
    EXPECT_FLOAT_EQ(level.ladders.at(0).points[2].y, 2);
    EXPECT_FLOAT_EQ(level.jumpPads.at(0).force, 16);
    EXPECT_EQ(level.destructibles.at(0).health, 50);
    // The file gives this box a health but no respawnAfter, so 30 is the default.
    EXPECT_EQ(level.destructibles.at(0).respawnAfter, 30);
    EXPECT_EQ(level.forceFields.at(0).team, Vantor::Team::Team2);
    EXPECT_TRUE(level.deathZones.at(0).instaKill);
    // The message is optional; value_or turns an absent one into an empty string, which cannot
    // equal the expected text. The {0} has to come through unfilled.
    EXPECT_EQ(level.deathZones.at(0).message.value_or(""), "Out! {0}");
    EXPECT_TRUE(level.compassMarks.at(0).onEnter);
    ASSERT_TRUE(level.dropDispatcher && level.miniMap);
    EXPECT_FLOAT_EQ(level.dropDispatcher->deliveryTime, 8);
    EXPECT_EQ(level.miniMap->levelName, "Fixture");
    ASSERT_EQ(level.flags.size(), 2u);
    // Team2 stands first in the file and stays first: the flags are not sorted by team.
    EXPECT_EQ(level.flags[0].team, Vantor::Team::Team2);
    EXPECT_FLOAT_EQ(level.flags[0].returnTime, 9);
    EXPECT_FLOAT_EQ(level.flags[0].triggerRadius, 2);
    EXPECT_FLOAT_EQ(level.flags[1].returnTime, 15) << "the default";
    ASSERT_TRUE(level.gunRace);
    EXPECT_EQ(level.gunRace->ladder, (std::vector<std::string>{"Pistol", "Shotgun"}));
}

// Works like the hostile table, but the floor and the empty spawn list stay valid, so the fault
// lies in the row's own section. Among the rules held here: flags and force fields refuse team
// All, item names are unique, door settings and the minimap picture may not climb out with "../",
// and the minimap bounds need a width, as minX 5 and maxX 5 leave 0.
TEST(MapFileTest, BadLevelValuesAreRefusedNamingTheEntry) {
    // One valid item, used twice in the 'two items of one name' row. The error has to name
    // items[1], the entry that repeats the name, and not the first copy.
    const std::string item = R"({"template": "Armor Kit", "name": "A", "position": [0, 0, 0]})";
    // A row holds only the extra text with its leading comma; the loop wraps it in Map. A bad list
    // entry is expected with its index, such as doors[0], while minimap and dropDispatcher are
    // single objects and appear without one.
    struct Case {
        const char* what;
        std::string extra;
        const char* entry;
    } cases[] = {
        {"unknown item template", R"(, "items": [{"template": "Rocket", "name": "R", "position": [0, 0, 0]}])", "items[0]"},
        {"item without name", R"(, "items": [{"template": "Ammo Box", "position": [0, 0, 0]}])", "items[0]"},
        {"two items of one name", ", \"items\": [" + item + ", " + item + "]", "items[1]"},
        {"unknown authority", R"(, "items": [{"template": "Ammo Box", "name": "B", "position": [0, 0, 0], "authority": "Me"}])",
         "items[0]"},
        {"negative respawn", R"(, "items": [{"template": "Ammo Box", "name": "B", "position": [0, 0, 0], "respawnAfter": -1}])",
         "items[0]"},
        {"door settings as a path", R"(, "doors": [{"name": "D", "pivot": [0, 0, 0], "settings": "../secret"}])", "doors[0]"},
        {"door without pivot", R"(, "doors": [{"name": "D"}])", "doors[0]"},
        {"ladder of two points", R"(, "ladders": [{"points": [[0, 0, 0], [0, 1, 0]]}])", "ladders[0]"},
        {"ladder without triggers", R"(, "ladders": [{"points": [[0, 0, 0], [0, 1, 0], [0, 2, 0]]}])", "ladders[0]"},
        {"jump pad of size 0", R"(, "jumpPads": [{"position": [0, 0, 0], "size": [0, 1, 1]}])", "jumpPads[0]"},
        {"destructible health 0", R"(, "destructibles": [{"name": "B", "position": [0, 0, 0], "size": [1, 1, 1], "health": 0}])",
         "destructibles[0]"},
        {"force field of team All", R"(, "forceFields": [{"team": "All", "colliders": [{"position": [0, 0, 0], "size": [1, 1, 1]}]}])",
         "forceFields[0]"},
        {"force field without colliders", R"(, "forceFields": [{"team": "Team1", "colliders": []}])", "forceFields[0]"},
        {"death zone countdown 0", R"(, "deathZones": [{"position": [0, 0, 0], "size": [1, 1, 1], "countDown": 0}])",
         "deathZones[0]"},
        {"compass colour above 1", R"(, "compassMarks": [{"position": [0, 0, 0], "color": [2, 0, 0, 1]}])", "compassMarks[0]"},
        {"unknown ambience", R"(, "ambience": [{"kind": "music", "position": [0, 0, 0]}])", "ambience[0]"},
        {"empty minimap bounds", R"(, "minimap": {"worldBounds": {"minX": 5, "minZ": 0, "maxX": 5, "maxZ": 1}})", "minimap"},
        {"minimap picture outside the folder", R"(, "minimap": {"picture": "../x.png", "worldBounds": {"minX": 0, "minZ": 0, "maxX": 5, "maxZ": 1}})",
         "minimap"},
        {"dispatcher far away", R"(, "dropDispatcher": {"position": [0, 5000, 0]})", "dropDispatcher"},
        {"flag of team All", R"(, "flags": [{"team": "All", "position": [0, 0, 0]}])", "flags[0]"},
        {"flag without a position", R"(, "flags": [{"team": "Team1"}])", "flags[0]"},
        {"flag returning in -1 s", R"(, "flags": [{"team": "Team1", "position": [0, 0, 0], "ReturnTime": -1}])", "flags[0]"},
        {"flag with a trigger of 0", R"(, "flags": [{"team": "Team1", "position": [0, 0, 0], "triggerRadius": 0}])",
         "flags[0]"},
        {"two flags of one team", R"(, "flags": [{"team": "Team1", "position": [0, 0, 0]}, {"team": "Team1", "position": [1, 0, 0]}])",
         "flags"},
        {"ladder of numbers", R"(, "gunRace": {"ladder": [1, 2]})", "gunRace.ladder[0]"},
        {"ladder that is no list", R"(, "gunRace": {"ladder": "Pistol"})", "gunRace"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseMapFile(Map(kFloor, "[]", c.extra), "level.json", error)) << c.what;
        EXPECT_NE(error.find(c.entry), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace

namespace {

// Checks one section from both sides: two good points first, then a table of bad ones. Unlike for
// flags and force fields, team All is valid here, while None and Spectator are refused.
TEST(MapFileTest, JetpackPointsAreReadAndBadOnesRefusedNamingTheEntry) {
    const std::string spawnsOk = R"([{"team": "Team1", "position": [0, 0, 0]}])";
    // Takes the bare value of jetpackPoints and adds the key and the leading comma, so the good
    // and the bad files differ in that value alone.
    auto with = [&](const std::string& points) { return Map(kFloor, spawnsOk, R"(, "jetpackPoints": )" + points); };
    std::string error;
    const auto map = ParseMapFile(with(R"([{"team": "Team2", "position": [1, 0, 2], "rotation": [0, 90, 0]},
                                          {"team": "All", "position": [3, 0, 4]}])"),
                                  "jetpacks.json", error);
    ASSERT_TRUE(map) << error;
    ASSERT_EQ(map->jetpackPoints.size(), 2u);
    EXPECT_EQ(map->jetpackPoints[0].team, Vantor::Team::Team2);
    EXPECT_EQ(map->jetpackPoints[0].rotation.y, 90);
    EXPECT_EQ(map->jetpackPoints[1].team, Vantor::Team::All);
    EXPECT_EQ(map->jetpackPoints[1].position.z, 4);

    // Beyond the first two rows, the fragments name the field as well as the entry, as in
    // jetpackPoints[0]: 'team'. The Spectator row puts a good point first, so index 1 has to be
    // reported.
    const struct {
        const char* what;
        std::string points;
        const char* entry;
    } cases[] = {
        {"not a list", R"({"team": "All"})", "jetpackPoints: not a list"},
        {"an entry that is a number", "[3]", "jetpackPoints[0]: not an object"},
        {"no team", R"([{"position": [0, 0, 0]}])", "jetpackPoints[0]: 'team'"},
        {"team None", R"([{"team": "None", "position": [0, 0, 0]}])", "jetpackPoints[0]: 'team'"},
        {"team Spectator", R"([{"team": "All", "position": [0, 0, 0]}, {"team": "Spectator", "position": [0, 0, 0]}])",
         "jetpackPoints[1]: 'team'"},
        {"no position", R"([{"team": "All"}])", "jetpackPoints[0]: 'position' is missing"},
        {"position of two numbers", R"([{"team": "All", "position": [0, 0]}])", "jetpackPoints[0]: 'position'"},
        {"position as text", R"([{"team": "All", "position": [0, "NaN", 0]}])", "jetpackPoints[0]: 'position'"},
        {"far away", R"([{"team": "All", "position": [0, 0, 5000]}])", "jetpackPoints[0]: 'position'"},
        {"bad rotation", R"([{"team": "All", "position": [0, 0, 0], "rotation": "up"}])", "jetpackPoints[0]: 'rotation'"},
    };
    for (const auto& c : cases) {
        // error is declared outside the loop here, so it is emptied by hand; a message left from
        // the row before could otherwise pass the searches.
        error.clear();
        EXPECT_FALSE(ParseMapFile(with(c.points), "hostile.json", error)) << c.what;
        EXPECT_NE(error.find("hostile.json"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.entry), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
