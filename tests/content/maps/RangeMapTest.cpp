// The training map Range as its file says, and the range entries of the map
// format ("targets", "drones") refused like the rest of a map file.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "content/maps/MapFile.h"

using content::maps::ParseMapFile;

namespace {

// Feeds ParseMapFile with the shipped Range.json and with small documents put together in the
// test, and checks what it accepts and what it refuses. Read hands the first test the whole file
// as text, or empty text when the file cannot be opened. That test measures the layout from the
// single spawn point. The second joins a shared head, one faulty section and a closing brace, and
// expects a refusal whose message names both the fault and the file. It ends with a well-formed
// document, which shows that the shared pieces are not what gets refused.
std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RangeMap, ThreeLanesOfTargetsBeforeTheFiringLineAndTwoDronesAboveTheFarWall) {
    std::string error;
    const auto map = ParseMapFile(Read(std::string(VANTOR_SOURCE_DIR) + "/data/maps/Range.json"), "Range.json", error);
    ASSERT_TRUE(map) << error;
    ASSERT_EQ(map->spawns.size(), 1u);
    // Lane distances count from the z of the only spawn, so moving the spawn in the file shifts
    // the places where the targets are expected.
    const float line = map->spawns[0].position.z;
    ASSERT_EQ(map->targets.size(), 3u);
    const float lanes[] = {8, 14, 20};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& t = map->targets[i];
        EXPECT_EQ(t.axis, 0) << "lanes run across the hall on x";
        // The tolerance allows one unit either way: with the spawn at z 0 the first target may
        // stand between about 7 and 9. The ranges of the three lanes do not overlap, so the file
        // must list its targets from near to far.
        EXPECT_NEAR(t.position.z - line, lanes[i], 1.01f) << "lane " << i;
        EXPECT_GE(t.position.x, t.nearestPoint);
        EXPECT_LE(t.position.x, t.farestPoint);
        EXPECT_LT(t.position.y + 1, 12.0f) << "below the height a hidden target goes to";
    }
    ASSERT_EQ(map->drones.size(), 2u);
    for (const auto& d : map->drones) {
        // The last list entry counts as the farthest lane, which holds because the loop above
        // expects rising distances.
        EXPECT_GT(d.position.z, map->targets.back().position.z) << "beyond the last lane";
        EXPECT_GT(d.position.y, 3.0f) << "above the targets";
        // Speed times lifetime is how far a bullet flies; the defaults checked at the end of the
        // next test, 20 and 5, give 100.
        EXPECT_GT(d.bulletSpeed * d.bulletLifetime, 20.0f) << "across the hall";
    }
}

TEST(RangeMap, BadRangeEntriesRefuseTheFile) {
    // The head leaves its object open, so a section and a closing brace must follow.
    const std::string head = R"({"version": 1, "name": "Fixture", "static": [], "spawns": [], )";
    const std::string target = R"("nearestPoint": -6, "farestPoint": 6, "position": [0, 1, 8])";
    const std::string drone = R"("position": [0, 5, 20])";
    struct Case {
        std::string section, expected;
    };
    // Equal bounds (6 and 6) are refused just like reversed ones (7 and 6), so the comparison is
    // strict.
    const Case cases[] = {
        {R"("targets": [{"axis": "w", )" + target + "}]", "targets[0]: unknown axis 'w'"},
        {R"("targets": [{"nearestPoint": 6, "farestPoint": 6, "position": [0, 1, 8]}])", "'nearestPoint' must be below 'farestPoint'"},
        {R"("targets": [{"nearestPoint": 7, "farestPoint": 6, "position": [0, 1, 8]}])", "'nearestPoint' must be below 'farestPoint'"},
        {R"("targets": [{"nearestPoint": -6, "position": [0, 1, 8]}])", "'farestPoint' is missing"},
        {R"("targets": [{"nearestPoint": -6, "farestPoint": 6}])", "'position' is missing"},
        {R"("targets": [{"nearestPoint": -6, "farestPoint": 1e6, "position": [0, 1, 8]}])", "out of bounds"},
        {R"("targets": [{)" + target + R"(, "rotation": [0, 1e9, 0]}])", "out of bounds"},
        {R"("drones": [{)" + drone + R"(, "bulletSpeed": 0}])", "drones[0]: 'bulletSpeed' must be above 0"},
        {R"("drones": [{)" + drone + R"(, "bulletSpeed": -3}])", "'bulletSpeed' must be above 0"},
        {R"("drones": [{)" + drone + R"(, "bulletLifetime": 0}])", "'bulletLifetime' must be above 0"},
        {R"("drones": [{)" + drone + R"(, "fireRate": 0}])", "'fireRate' must be above 0"},
        {R"("drones": [{)" + drone + R"(, "fireRate": "fast"}])", "'fireRate' is not a number"},
        {R"("drones": [{"position": [0, 5000, 20]}])", "out of bounds"},
        {R"("drones": {})", "'drones' is not a list"},
    };
    for (const Case& c : cases) {
        // A fresh string per case keeps an earlier message from satisfying the searches below.
        std::string error;
        EXPECT_FALSE(ParseMapFile(head + c.section + "}", "fixture.json", error)) << c.section;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_NE(error.find("fixture.json"), std::string::npos) << error;
    }
    std::string error;
    const auto plain = ParseMapFile(head + R"("targets": [{"axis": "z", )" + target + R"(}], "drones": [{)" + drone + "}]}",
                                    "fixture.json", error);
    ASSERT_TRUE(plain) << error;
    // Axis z reads as 2, where the lanes of Range along x read as 0. The drone gives only a
    // position, so its other three values are the parser's defaults.
    EXPECT_EQ(plain->targets[0].axis, 2);
    EXPECT_FLOAT_EQ(plain->drones[0].fireRate, 1);
    EXPECT_FLOAT_EQ(plain->drones[0].bulletSpeed, 20);
    EXPECT_FLOAT_EQ(plain->drones[0].bulletLifetime, 5);
}

}  // namespace
