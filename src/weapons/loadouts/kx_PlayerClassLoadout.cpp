/*
 * Converts a loadout to and from text and resolves its ids to gun infos. Parsing fills a temporary
 * array and assigns the members only once the parts are read, so a failure leaves the loadout as
 * it was. ToString writes the ids in the order FromString reads them, so the two must change
 * together.
 */
#include "weapons/loadouts/kx_PlayerClassLoadout.h"

#include <charconv>
#include <vector>

#include "foundation/config/kx_GameData.h"
#include "platform/core/Log.h"
#include "platform/text/Split.h"

namespace Vantor {

namespace {
using engine::Split;

// The whole text must be consumed: "12" gives 12, while "12a", " 12", "+12", empty text and
// numbers too large for int are refused and leave into unchanged.
bool ReadInt(const std::string& text, int& into) {
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (text.empty() || ec != std::errc() || ptr != last) return false;
    into = value;
    return true;
}

const kx_GunInfo& Weapon(int id) {
    // Static, so a valid reference can be returned even without game data.
    static const kx_GunInfo kNone;
    const kx_GameData* data = kx_GameData::Instance();
    return data ? data->GetWeapon(id) : kNone;
}
}  // namespace

bool kx_PlayerClassLoadout::FromString(const std::string& text) {
    const std::vector<std::string> parts = Split(text, '&');
    // Starting from the current ids lets a short text change only its part: "7&8" on 0&1&2&3 gives
    // 7&8&2&3. Parts after the fourth are ignored.
    int values[] = {Primary, Secondary, Perks, Letal};
    for (std::size_t i = 0; i < parts.size() && i < 4; ++i) {
        if (!ReadInt(parts[i], values[i])) {
            engine::Debug::LogWarning("The loadout \"" + text + "\" is not four ids joined by '&'; it is ignored.");
            return false;
        }
    }
    Primary = values[0];
    Secondary = values[1];
    Perks = values[2];
    Letal = values[3];
    return true;
}

bool kx_PlayerClassLoadout::FromString(const std::string& all, int slot) {
    const std::vector<std::string> parts = Split(all, ',');
    if (slot < 0 || slot >= static_cast<int>(parts.size())) return false;
    return FromString(parts[static_cast<std::size_t>(slot)]);
}

std::string kx_PlayerClassLoadout::ToString() const {
    return std::to_string(Primary) + "&" + std::to_string(Secondary) + "&" + std::to_string(Perks) + "&" +
           std::to_string(Letal);
}

const kx_GunInfo& kx_PlayerClassLoadout::GetPrimaryGunInfo() const { return Weapon(Primary); }
const kx_GunInfo& kx_PlayerClassLoadout::GetSecondaryGunInfo() const { return Weapon(Secondary); }
const kx_GunInfo& kx_PlayerClassLoadout::GetPerksGunInfo() const { return Weapon(Perks); }
const kx_GunInfo& kx_PlayerClassLoadout::GetLetalGunInfo() const { return Weapon(Letal); }

}  // namespace Vantor
