#pragma once
// Whether the local player's full body casts its shadow in first person
// (configuration asset "FPLegsSettings", loaded once and cached; the
// defaults when it is missing).

#include <memory>

#include "platform/data/JsonRecord.h"

namespace Vantor {

class kx_FPLegsSettings {
public:
    static constexpr const char* kAssetName = "FPLegsSettings";
    static std::shared_ptr<const kx_FPLegsSettings> Instance();

    bool drawFPShadow = true;

    VANTOR_FIELDS(kx_FPLegsSettings, drawFPShadow)
};

}  // namespace Vantor
