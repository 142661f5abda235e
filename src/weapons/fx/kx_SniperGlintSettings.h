/*
 * Holds the distances and sizes that tune a scope glint, with defaults that serve when no asset is
 * loaded.
 */
#pragma once
// How a scope glint shows (configuration asset "SniperGlintSettings").

#include <memory>

#include "platform/data/JsonRecord.h"

namespace Vantor {

class kx_SniperGlintSettings {
public:
    static constexpr const char* kAssetName = "SniperGlintSettings";

    float maxVisibleDistance = 100;
    float minVisibleDistance = 5;
    // The distance at which the glint's size equals scaleFactor when the viewer isn't zoomed.
    float baseDistance = 10;
    float scaleFactor = 1;
    // Radius of the sphere swept along the owner's aim.
    float detectionArea = 3;
    float maxScaleSize = 5;

    static std::shared_ptr<const kx_SniperGlintSettings> Load();

    VANTOR_FIELDS(kx_SniperGlintSettings, maxVisibleDistance, minVisibleDistance, baseDistance, scaleFactor,
                  detectionArea, maxScaleSize)
};

}  // namespace Vantor
