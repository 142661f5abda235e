// The zombie map Compound as its file says, and the zombie entries of the map
// format refused like the rest of a map file.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "content/maps/MapFile.h"

using content::maps::ParseMapFile;

namespace {

// A file that cannot be opened gives an empty text and no error here, so it first shows in what
// the parser makes of that text.
std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CompoundMap, ZombiesComeFromTheOuterWallPlayersStartInTheHouse) {
    std::string error;
    // The path starts from the source directory, so the test reads the game's own map whatever
    // directory it runs in.
    const auto map = ParseMapFile(Read(std::string(VANTOR_SOURCE_DIR) + "/data/maps/Compound.json"), "Compound.json", error);
    ASSERT_TRUE(map) << error;
    ASSERT_EQ(map->zombieSpawns.size(), 8u);
    // The larger of |x| and |z| has to reach 26, so a spawn may lie along any of the four walls:
    // (26, 3) passes, while (20, 20) fails though it is farther from the centre.
    for (const auto& spawn : map->zombieSpawns)
        EXPECT_GE(std::max(std::fabs(spawn.position.x), std::fabs(spawn.position.z)), 26.0f) << "by the yard's wall";
    ASSERT_EQ(map->spawns.size(), 8u);
    // Both coordinates are bounded, which keeps the spawns in a square 14 wide around the origin.
    for (const auto& spawn : map->spawns) {
        EXPECT_EQ(spawn.team, Vantor::Team::All);
        EXPECT_LT(std::fabs(spawn.position.x), 7.0f) << "inside the house's hall";
        EXPECT_LT(std::fabs(spawn.position.z), 7.0f);
    }
    EXPECT_EQ(map->zombieAnimationTriggers.size(), 4u) << "one per window gap";
    for (const auto& trigger : map->zombieAnimationTriggers) EXPECT_EQ(trigger.animation, "JumpOverBarricade");
    ASSERT_EQ(map->barricades.size(), 4u) << "one per window gap";
    for (const auto& barricade : map->barricades) {
        // Healths at which the parts break, from the top part down. The barricade tests rely on
        // these values and on this order.
        EXPECT_EQ(barricade.parts, (std::vector<float>{75, 50, 25, 0}));
        EXPECT_FLOAT_EQ(std::fabs(barricade.position.z), 7) << "in the house's long walls";
        // A jump trigger just outside each one.
        int before = 0;
        // A trigger belongs to a barricade when it has the same x within 0.1, lies on the same
        // side of the house (the product of the two z is positive) and is farther out. For a
        // barricade at z -7, a trigger at z -8 gives 56 and 8 > 7, so it counts; one at z 8 gives
        // -56 and does not.
        for (const auto& trigger : map->zombieAnimationTriggers)
            if (std::fabs(trigger.position.x - barricade.position.x) < 0.1f &&
                trigger.position.z * barricade.position.z > 0 && std::fabs(trigger.position.z) > std::fabs(barricade.position.z))
                ++before;
        // Exactly one, so neither a window without its trigger nor a doubled trigger passes.
        EXPECT_EQ(before, 1);
    }
    ASSERT_EQ(map->areas.size(), 2u) << "the side rooms";
    // Centred at x 7 or -7, where the hall used by the player spawns ends.
    for (const auto& area : map->areas) EXPECT_FLOAT_EQ(std::fabs(area.position.x), 7) << area.name;
}

TEST(CompoundMap, BadZombieEntriesRefuseTheFile) {
    // An object left open after its last comma: each case adds one section and the closing brace.
    // The rest is valid, so a refusal comes from the section.
    const std::string head = R"({"version": 1, "name": "Fixture", "static": [], "spawns": [], )";
    // A valid position and size for entries whose fault lies in another field, so that neither of
    // these can be what is reported.
    const std::string trigger = R"("position": [0, 1, 0], "size": [2, 2, 1])";
    // The expected text is a part of the message, and where it names an entry such as
    // "barricades[0]" it checks that the message points to the right place.
    struct Case {
        std::string section, expected;
    };
    // Different mistakes may share a message: a single number and a list holding a text both break
    // the rule for 'parts', and -5 and 2.5 both break the one for 'price'. A part of 600 is a
    // proper number but above the limit of 500.
    const Case cases[] = {
        {R"("zombieSpawns": {})", "'zombieSpawns' is not a list"},
        {R"("zombieSpawns": [{"rotation": [0, 0, 0]}])", "zombieSpawns[0]: 'position' is missing"},
        {R"("zombieSpawns": [{"position": [0, 0, 1e9]}])", "out of bounds"},
        {R"("zombieSpawns": [7])", "zombieSpawns[0]: not an object"},
        {R"("zombieAnimationTriggers": [{"position": [0, 1, 0]}])", "'size' is missing"},
        {R"("zombieAnimationTriggers": [{)" + trigger + R"(, "length": 0}])", "'length' must be above 0"},
        {R"("zombieAnimationTriggers": [{)" + trigger + R"(, "animation": ""}])", "'animation' is empty"},
        {R"("zombieAnimationTriggers": [{)" + trigger + R"(, "animation": 3}])", "'animation' is not a text"},
        {R"("zombieAnimationTriggers": [{)" + trigger + R"(, "lookDirection": [0, 0, 0]}])", "must not be zero"},
        {R"("zombieAnimationTriggers": [{"position": [0, 1, 0], "size": [2, -1, 1]}])", "above 0"},
        {R"("barricades": [{"position": [0, 1, 0], "parts": []}])", "barricades[0]: 'parts' is empty"},
        {R"("barricades": [{"position": [0, 1, 0], "parts": [75, "x"]}])", "'parts' is not a list of numbers"},
        {R"("barricades": [{"position": [0, 1, 0], "parts": 75}])", "'parts' is not a list of numbers"},
        {R"("barricades": [{"position": [0, 1, 0], "parts": [600]}])", "within -100 and 500"},
        {R"("barricades": [{"parts": [0]}])", "barricades[0]: 'position' is missing"},
        {R"("barricades": [{"position": [0, 1, 0], "size": [0, 1, 1]}])", "above 0"},
        {R"("areas": [{"position": [0, 1, 0]}])", "areas[0]: 'size' is missing"},
        {R"("areas": [{"position": [0, 1, 0], "size": [1, 1, 1], "price": -5}])", "'price' must be a whole number"},
        {R"("areas": [{"position": [0, 1, 0], "size": [1, 1, 1], "price": 2.5}])", "'price' must be a whole number"},
        {R"("areas": [{"position": [0, 1, 0], "size": [1, 1, 1], "name": ""}])", "'name' is empty"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by an earlier one cannot satisfy the checks.
        std::string error;
        EXPECT_FALSE(ParseMapFile(head + c.section + "}", "fixture.json", error)) << c.section;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_NE(error.find("fixture.json"), std::string::npos) << error;
    }
    std::string error;
    // The counterpart to the cases above: the same head and trigger with nothing wrong are
    // accepted, which shows that neither of them caused the refusals.
    const auto plain = ParseMapFile(head + R"("zombieAnimationTriggers": [{)" + trigger + "}]}", "fixture.json", error);
    ASSERT_TRUE(plain) << error;
    // Neither field was given, so these are the defaults: a length of 1.2 and a look direction
    // along positive z.
    EXPECT_FLOAT_EQ(plain->zombieAnimationTriggers[0].length, 1.2f);
    EXPECT_FLOAT_EQ(plain->zombieAnimationTriggers[0].lookDirection.z, 1);
}

}  // namespace
