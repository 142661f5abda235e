#pragma once
// The pictures that loading screens show behind their progress: the asset
// "Backgrounds List", read anew on every access (the file may change while
// the game runs).

#include <memory>
#include <string>
#include <vector>

#include "platform/data/JsonRecord.h"

namespace Vantor {

class zt_BackgroundList {
public:
    static constexpr const char* kAssetName = "Backgrounds List";

    std::vector<std::string> background;  // sprite names

    // Never null: a missing or unreadable asset reads as an empty list.
    static std::shared_ptr<const zt_BackgroundList> Instance();

    VANTOR_FIELDS(zt_BackgroundList, background)
};

}  // namespace Vantor
