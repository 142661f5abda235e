/*
 * Reads the "barricades" and "areas" lists of a map into the caller's vectors, one struct per
 * entry. ReadZombieDefences hands each list to Section with its reader, and the first bad value
 * leaves through Refused.
 */
#include "content/maps/MapZombieDefences.h"

#include "content/maps/MapReaders.h"

namespace content::maps {

using engine::Json;
using engine::Vector3;
using namespace readers;

namespace {

// A barricade's health runs from its settings' maximum (100 by default) down; thresholds outside
// this range would leave a part always broken or never.
constexpr float kLowestThreshold = -100, kHighestThreshold = 500;

MapBarricade ReadBarricade(const Json& entry, const std::string& where) {
    Object(entry, where);
    MapBarricade barricade;
    barricade.position = Vector(entry, "position", where, Vector3::zero(), true);
    barricade.rotation = Vector(entry, "rotation", where, Vector3::zero(), false);
    barricade.size = Size(entry, where, barricade.size, false);
    if (const Json* parts = Field(entry, "parts")) {
        if (!parts->is_array()) Refuse(where, "'parts' is not a list of numbers");
        if (parts->empty()) Refuse(where, "'parts' is empty: a barricade needs at least one part");
        // The struct starts with the thresholds 75, 50, 25 and 0. They must go before the given
        // ones are added, or a list of two would yield six parts. Without "parts" the four
        // defaults stay.
        barricade.parts.clear();
        for (const Json& part : *parts) {
            const float threshold = Coordinate(part, "parts", where, "a list of numbers");
            // Both limits are allowed values. The message spells them out as text, so it has to
            // change along with the constants.
            if (threshold < kLowestThreshold || threshold > kHighestThreshold)
                Refuse(where, "a part's threshold must lie within -100 and 500");
            barricade.parts.push_back(threshold);
        }
    }
    barricade.attackPositionOffset =
        Vector(entry, "attackPositionOffset", where, barricade.attackPositionOffset, false);
    return barricade;
}

MapArea ReadArea(const Json& entry, const std::string& where) {
    Object(entry, where);
    MapArea area;
    // A missing name becomes "Area", while one given as empty is refused. Names are not compared
    // between areas.
    area.name = Text(entry, "name", where, "Area");
    if (area.name.empty()) Refuse(where, "'name' is empty");
    area.position = Vector(entry, "position", where, Vector3::zero(), true);
    area.rotation = Vector(entry, "rotation", where, Vector3::zero(), false);
    area.size = Size(entry, where, Vector3::one(), true);
    const float price = Number(entry, "price", where, 0);
    // The round trip through int finds fractions: 2.5 becomes 2 and no longer matches, while 750
    // does. Negative whole numbers survive it and need their own test. Coordinate has already
    // limited the price to kMaxMapSize.
    if (price < 0 || price != static_cast<float>(static_cast<int>(price)))
        Refuse(where, "'price' must be a whole number of 0 or more");
    area.price = static_cast<int>(price);
    return area;
}

}  // namespace

void ReadZombieDefences(const Json& root, std::vector<MapBarricade>& barricades, std::vector<MapArea>& areas) {
    Section(root, "barricades", barricades, ReadBarricade);
    Section(root, "areas", areas, ReadArea);
}

}  // namespace content::maps
