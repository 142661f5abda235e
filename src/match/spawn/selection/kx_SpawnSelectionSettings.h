#pragma once
// Settings of the spawn selection (configuration asset "SpawnSelectionSettings").

#include <memory>
#include <vector>

#include "platform/data/JsonRecord.h"


namespace Vantor::Addons::SpawmSelection {

struct CurveKey {
    float time = 0;
    float value = 0;
    VANTOR_FIELDS(CurveKey, time, value)
};

class kx_SpawnSelectionSettings {
public:
    enum class ShowSpawnSelectionMode : int { FirstSpawnOnly = 0, EverySpawn = 1 };
    enum class PointClickAction : int { ClickToSpawn = 0, ClickToSelect = 1 };

    static constexpr const char* kAssetName = "SpawnSelectionSettings";
    // The asset, loaded once and cached; the defaults when it is missing.
    static std::shared_ptr<const kx_SpawnSelectionSettings> Instance();
    // Drops the cached asset (tests change it).
    static void Override(std::shared_ptr<const kx_SpawnSelectionSettings> settings);

    ShowSpawnSelectionMode showSpawnSelection = ShowSpawnSelectionMode::EverySpawn;
    PointClickAction pointClickAction = PointClickAction::ClickToSelect;
    bool spawnCameraTransition = true;
    float cameraTransitionDuration = 1.4f;
    // Easing curves over 0..1 as keys; an empty list eases in and out.
    std::vector<CurveKey> transitionPositionCurve;
    std::vector<CurveKey> transitionRotationCurve;

    float PositionAt(float t) const { return Evaluate(transitionPositionCurve, t); }
    float RotationAt(float t) const { return Evaluate(transitionRotationCurve, t); }

    VANTOR_FIELDS(kx_SpawnSelectionSettings, showSpawnSelection, pointClickAction, spawnCameraTransition,
                  cameraTransitionDuration, transitionPositionCurve, transitionRotationCurve)

private:
    static float Evaluate(const std::vector<CurveKey>& keys, float t);
};

}  // namespace Vantor::Addons::SpawmSelection
