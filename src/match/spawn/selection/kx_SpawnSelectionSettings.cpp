/*
 * Hands out one shared settings object per thread and turns lists of curve keys into easing
 * values. The first Instance() call loads the asset or, failing that, builds the defaults; later
 * calls return the same pointer until Override() replaces it.
 */
#include "match/spawn/selection/kx_SpawnSelectionSettings.h"

#include "platform/assets/AssetService.h"
#include "platform/math/AnimationCurve.h"

namespace Vantor::Addons::SpawmSelection {

namespace {
thread_local std::shared_ptr<const kx_SpawnSelectionSettings> t_settings;
}

std::shared_ptr<const kx_SpawnSelectionSettings> kx_SpawnSelectionSettings::Instance() {
    if (t_settings) return t_settings;
    if (engine::Assets::Exists(kAssetName)) t_settings = engine::Assets::Load<kx_SpawnSelectionSettings>(kAssetName);
    if (!t_settings) t_settings = std::make_shared<const kx_SpawnSelectionSettings>();
    return t_settings;
}

void kx_SpawnSelectionSettings::Override(std::shared_ptr<const kx_SpawnSelectionSettings> settings) {
    // A null pointer empties the cache, so the next Instance() call looks for the asset again.
    t_settings = std::move(settings);
}

float kx_SpawnSelectionSettings::Evaluate(const std::vector<CurveKey>& keys, float t) {
    if (keys.empty()) return engine::AnimationCurve::EaseInOut(0, 0, 1, 1).Evaluate(t);
    std::vector<engine::Keyframe> frames;
    for (const CurveKey& k : keys) frames.push_back(engine::Keyframe{k.time, k.value, 0, 0});
    // Straight segments between the keys.
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        const float dt = frames[i + 1].time - frames[i].time;
        // Keys (0, 0), (0.5, 0.8) and (1, 1) give slopes 1.6 and 0.4. Two keys at the same time
        // get slope 0 instead of a division by zero.
        const float slope = dt > 0 ? (frames[i + 1].value - frames[i].value) / dt : 0;
        frames[i].outTangent = slope;
        frames[i + 1].inTangent = slope;
    }
    return engine::AnimationCurve(std::move(frames)).Evaluate(t);
}

}  // namespace Vantor::Addons::SpawmSelection
