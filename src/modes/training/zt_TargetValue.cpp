/*
 * Loads the range's settings and judges them as a whole: one bad value replaces the entire asset
 * with the defaults, not just that field.
 */
#include "modes/training/zt_TargetValue.h"

#include <cmath>

#include "platform/assets/AssetService.h"
#include "platform/core/Log.h"

namespace Vantor {

std::string zt_TargetValue::Problem() const {
    // The finiteness test is needed because NaN compares false with 0 and would pass the second
    // test. Checking stops at the first problem, so a warning names one field at a time.
    if (!std::isfinite(targetHeath) || targetHeath <= 0) return "'targetHeath' must be above 0";
    if (initialSpeed < 0) return "'initialSpeed' must not be negative";
    if (maxSpeed <= 0) return "'maxSpeed' must be above 0";
    if (speedIncreaseRate < 0) return "'speedIncreaseRate' must not be negative";
    if (targetRespawnSeconds < 0) return "'targetRespawnSeconds' must not be negative";
    return {};
}

std::shared_ptr<const zt_TargetValue> zt_TargetValue::Instance() {
    std::shared_ptr<const zt_TargetValue> asset = engine::Assets::LoadFresh<zt_TargetValue>(kAssetName);
    if (const std::string problem = asset->Problem(); !problem.empty()) {
        engine::Debug::LogWarning(std::string("Asset '") + kAssetName + "': " + problem + "; using its defaults.");
        return std::make_shared<const zt_TargetValue>();
    }
    return asset;
}

}  // namespace Vantor
