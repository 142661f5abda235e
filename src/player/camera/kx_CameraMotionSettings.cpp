/*
 * Supplies the camera motion settings, from the asset or as a new default object.
 */
#include "player/camera/kx_CameraMotionSettings.h"

#include "platform/assets/AssetService.h"

namespace Vantor {

std::shared_ptr<const kx_CameraMotionSettings> kx_CameraMotionSettings::Instance() {
    if (!engine::Assets::Exists(kAssetName)) return std::make_shared<const kx_CameraMotionSettings>();
    return engine::Assets::Load<kx_CameraMotionSettings>(kAssetName);
}

engine::AnimationCurve kx_CameraMotionSettings::DefaultDownPitch() {
    // Time is the fraction of the dip done, and the value a fraction of DownAmount.
    engine::AnimationCurve curve;
    curve.AddKey(0, 0);
    curve.AddKey(0.5f, 1);
    curve.AddKey(1, 0);
    return curve;
}

}  // namespace Vantor
