#pragma once
// How the first-person camera moves (configuration asset "CameraMotionSettings").

#include <memory>

#include "platform/data/JsonRecord.h"
#include "platform/math/AnimationCurve.h"

namespace Vantor {

class kx_CameraMotionSettings {
public:
    static constexpr const char* kAssetName = "CameraMotionSettings";
    // The asset, or the defaults when it is missing.
    static std::shared_ptr<const kx_CameraMotionSettings> Instance();

    float smooth = 4;
    float tiltAngle = 6;
    float sideMoveEffector = 3;
    float aimMultiplier = 0.5f;
    float breatheAmplitude = 0.5f;
    float breathePeriod = 1;
    float downMotionDuration = 1;
    float DownAmount = 8;
    // The pitch of a landing dip over its duration: through (0, 0), (0.5, 1), (1, 0),
    // so the camera dips fully at mid-way and returns.
    engine::AnimationCurve downPitchMovement = DefaultDownPitch();

    static engine::AnimationCurve DefaultDownPitch();

    VANTOR_FIELDS(kx_CameraMotionSettings, smooth, tiltAngle, sideMoveEffector, aimMultiplier, breatheAmplitude,
                  breathePeriod, downMotionDuration, DownAmount)
};

}  // namespace Vantor
