/*
 * Looks up the banner settings: a streak count or special key gives a copy of its entry, and an
 * empty optional means nothing matched.
 */
#include "match/hud/killcam/kx_KillNotifierData.h"

#include <algorithm>

#include "platform/assets/AssetService.h"

namespace Vantor {

const kx_KillNotifierData* kx_KillNotifierData::Instance() {
    auto& assets = engine::Engine::Current().GetService<engine::AssetService>();
    if (!assets.Exists("KillNotifierData")) return nullptr;
    return assets.Load<kx_KillNotifierData>("KillNotifierData").get();
}

std::optional<KillStreakInfo> kx_KillNotifierData::GetKillStreakInfo(int streak) const {
    if (streak < 1 || KillsStreaks.empty()) return std::nullopt;
    // A streak past the end keeps the last entry: with 5 entries, streak 3 reads index 2 and
    // streak 9 reads index 4.
    const std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(streak), KillsStreaks.size()) - 1;
    return KillsStreaks[index];
}

std::optional<KillStreakInfo> kx_KillNotifierData::GetSpecial(const std::string& key) const {
    for (const SpecialKillNotifier& special : specialNotifications)
        if (special.key == key) return special.info;
    return std::nullopt;
}

std::string kx_KillNotifierData::Ordinal(int number) {
    if (number <= 0) return std::to_string(number);
    const char* suffix = "th";
    const int lastTwo = number % 100;
    // 11 to 13 take "th" despite their last digit: 112 leaves 12 and gives "112th", 122 leaves 22
    // and gives "122nd".
    if (lastTwo < 11 || lastTwo > 13) {
        switch (number % 10) {
            case 1: suffix = "st"; break;
            case 2: suffix = "nd"; break;
            case 3: suffix = "rd"; break;
            default: break;
        }
    }
    return std::to_string(number) + suffix;
}

}  // namespace Vantor
