/*
 * Holds the two name tables that the header only declares, so a change to a name recompiles this
 * source alone, while a change in the number of names also touches the array size in the header.
 * The entries are views of string literals, which live as long as the program, so a name taken
 * from a table may be kept without copying its characters.
 */
#include "foundation/localization/kx_GameTexts.h"

namespace Vantor {

// The size is part of the type and must equal the number of names. One name too many does not
// compile, but one too few does: the last element is then an empty view, and a draw over the full
// size could return a blank nickname. Adding a name means raising 115 to 116 both here and in the
// header.
const std::array<std::string_view, 115> kx_GameTexts::RandomNames = {
    "Ace", "Blaze", "Viper", "Ghost", "Shadow", "Raven", "Falcon", "Hawk", "Wolf", "Cobra", "Titan", "Storm",
    "Bolt", "Frost", "Ember", "Nova", "Rogue", "Reaper", "Hunter", "Sniper", "Maverick", "Phantom", "Spectre",
    "Onyx", "Jinx", "Havoc", "Rebel", "Ranger", "Scout", "Tank", "Bruno", "Carlos", "Diego", "Elena", "Felix",
    "Greta", "Hugo", "Ivan", "Jonas", "Kira", "Leo", "Maya", "Nico", "Oscar", "Pablo", "Quinn", "Rosa", "Sami",
    "Tomas", "Uma", "Victor", "Wanda", "Xavi", "Yara", "Zane", "Alex", "Bianca", "Cyrus", "Dario", "Emil", "Fiona",
    "Gus", "Hana", "Igor", "Jade", "Kai", "Luca", "Mila", "Noah", "Olga", "Pete", "Rita", "Sven", "Tara", "Ugo",
    "Vera", "Wes", "Ximena", "Yuri", "Zoe", "NightOwl", "IronFist", "SilentBob", "QuickDraw", "LoneWolf",
    "DarkStar", "RedFox", "BlueJay", "GreyHound", "SteelRain", "ToxicByte", "PixelPunk", "CyberNinja",
    "NeonKnight", "MadDog", "WildCard", "HotShot", "DeadEye", "BigBoss", "LuckyStrike", "StormRider", "FireFly",
    "ColdSteel", "IceMan", "Blitz", "Dagger", "Rocket", "Outlaw", "Bandit", "Sarge", "Joker", "Drifter", "Voodoo",
    "Zulu", "Echo",
};

// The same size rule applies with 203 entries, valid indices being 0 to 202. Some entries contain
// a space, such as "Buenos Aires" and "New York", so code that builds or splits a room name cannot
// treat a city as a single word. Keep new cities in their sorted place.
const std::array<std::string_view, 203> kx_GameTexts::RandomRoomNames = {
    "Aachen", "Aberdeen", "Abuja", "Accra", "Adelaide", "Agra", "Albany", "Alexandria", "Algiers", "Almaty",
    "Amman", "Amsterdam", "Anchorage", "Ankara", "Antwerp", "Athens", "Atlanta", "Auckland", "Austin", "Baghdad",
    "Baku", "Bali", "Baltimore", "Bangkok", "Barcelona", "Basel", "Beijing", "Beirut", "Belfast", "Belgrade",
    "Bergen", "Berlin", "Bern", "Bilbao", "Birmingham", "Bogota", "Bologna", "Bordeaux", "Boston", "Bratislava",
    "Brisbane", "Bristol", "Brussels", "Bucharest", "Budapest", "Buenos Aires", "Cairo", "Calgary", "Cancun",
    "Cape Town", "Caracas", "Cardiff", "Casablanca", "Chicago", "Cologne", "Copenhagen", "Cordoba", "Cork",
    "Dakar", "Dallas", "Damascus", "Delhi", "Denver", "Detroit", "Dhaka", "Doha", "Dresden", "Dubai", "Dublin",
    "Durban", "Edinburgh", "Florence", "Frankfurt", "Geneva", "Genoa", "Glasgow", "Granada", "Graz", "Guadalajara",
    "Hamburg", "Hanoi", "Havana", "Helsinki", "Hong Kong", "Honolulu", "Houston", "Istanbul", "Jakarta", "Jeddah",
    "Johannesburg", "Kabul", "Karachi", "Kathmandu", "Kiev", "Kingston", "Kolkata", "Krakow", "Kyoto", "Lagos",
    "Lahore", "Las Vegas", "Leeds", "Leipzig", "Lille", "Lima", "Lisbon", "Liverpool", "Ljubljana", "London",
    "Los Angeles", "Luxembourg", "Lyon", "Madrid", "Malaga", "Manchester", "Manila", "Marseille", "Medellin",
    "Melbourne", "Memphis", "Mexico City", "Miami", "Milan", "Minsk", "Monaco", "Montevideo", "Montreal", "Moscow",
    "Mumbai", "Munich", "Nagoya", "Nairobi", "Nantes", "Naples", "Nashville", "New Orleans", "New York", "Nice",
    "Oaxaca", "Osaka", "Oslo", "Ottawa", "Palermo", "Panama", "Paris", "Perth", "Philadelphia", "Phoenix", "Porto",
    "Prague", "Pune", "Quebec", "Quito", "Rabat", "Reykjavik", "Riga", "Rio", "Riyadh", "Rome", "Rotterdam",
    "Salzburg", "San Diego", "San Francisco", "Santiago", "Sao Paulo", "Sapporo", "Sarajevo", "Seattle", "Seoul",
    "Seville", "Shanghai", "Singapore", "Sofia", "Stockholm", "Stuttgart", "Sydney", "Taipei", "Tallinn", "Tampa",
    "Tbilisi", "Tehran", "Tel Aviv", "Tijuana", "Tokyo", "Toronto", "Toulouse", "Tripoli", "Tunis", "Turin",
    "Utrecht", "Valencia", "Vancouver", "Venice", "Vienna", "Vilnius", "Warsaw", "Wellington", "Windhoek",
    "Yerevan", "Yokohama", "Zagreb", "Zaragoza", "Zurich",
};

}  // namespace Vantor
