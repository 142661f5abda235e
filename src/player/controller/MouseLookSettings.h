#pragma once
// How the look smooths its input (configuration asset named by the game
// data's mouseLookSettings).

#include <memory>
#include <string>

#include "platform/data/JsonRecord.h"

namespace Vantor::Internal::Scriptables {

class MouseLookSettings {
public:
    enum class AimSensitivityAdjust : int { Relative = 0, Fixed = 1 };

    bool useSmoothing = true;
    float framesOfSmoothing = 5;
    bool lerpMovement = false;
    float smoothTime = 5;
    AimSensitivityAdjust aimSensitivityAdjust = AimSensitivityAdjust::Relative;
    // A desktop cursor image; phones have none.
    std::string customCursor;

    // The game data's asset; the coded defaults when it names none.
    static std::shared_ptr<const MouseLookSettings> Load();

    VANTOR_FIELDS(MouseLookSettings, useSmoothing, framesOfSmoothing, lerpMovement, smoothTime, aimSensitivityAdjust,
                  customCursor)
};

}  // namespace Vantor::Internal::Scriptables
