#pragma once
// How the aim assist works (configuration asset "AimAssistSettings").

#include <memory>
#include <string>

#include "platform/data/JsonRecord.h"
#include "player/aim/AimAssistLevelPreset.h"
#include "player/aim/kx_AimAssist.h"

namespace Vantor {

class kx_AimAssistSettings {
public:
    static constexpr const char* kAssetName = "AimAssistSettings";
    // The asset, loaded on first use (the defaults when it is missing).
    static std::shared_ptr<const kx_AimAssistSettings> Instance();
    // In a match scene (a game manager exists), without an aim assist yet
    // and with the assist active: makes the aim assist from its template.
    static void OnInit();

    bool Active = true;
    kx_AimAssist::AssistDirection assistDirection = kx_AimAssist::AssistDirection::ToObjectCenter;
    int detectMask = 0;       // layers of targets (players' and bots' hit boxes)
    int nonPlayerLayer = 0;   // layers that block the line of sight
    bool extrapolate = true;  // passed to the look's turn
    AimAssistLevelPreset assistLayers;
    std::string aimAssistTemplate = "Aim Assist";

    VANTOR_FIELDS(kx_AimAssistSettings, Active, assistDirection, detectMask, nonPlayerLayer, extrapolate, assistLayers,
                  aimAssistTemplate)
};

}  // namespace Vantor
