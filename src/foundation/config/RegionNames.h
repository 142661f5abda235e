#pragma once
// The realtime service's region codes by name: a region is always sent to the service as its member name.

#include <optional>
#include <string>

#include "foundation/config/kx_GameData.h"

namespace Vantor {

inline constexpr const char* kSeverRegionNames[] = {"asia", "eu", "us", "sa",  "none", "za",  "in",
                                                    "jp",   "au", "cae", "kr", "ru",   "rue", "usw"};

inline std::string RegionName(SeverRegionCode code) {
    const int index = static_cast<int>(code);
    return index >= 0 && index < 14 ? kSeverRegionNames[index] : "none";
}

// The code value of a member name, in value order; nothing for an unknown name.
inline std::optional<int> RegionIndex(const std::string& name) {
    for (int i = 0; i < 14; ++i)
        if (name == kSeverRegionNames[i]) return i;
    return std::nullopt;
}

}  // namespace Vantor
