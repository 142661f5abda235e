/*
 * Records a head and an arm pose at one time by keying each vector's axes into three separate
 * curves. The default curves already hold keys at 0 and 1, so a frame at time 0 overwrites.
 */
#include "player/camera/FirstPersonMotionData.h"

namespace Vantor {

void FirstPersonMotionData::ApplyFrame(float time, const engine::Vector3& head, const engine::Vector3& arms) {
    HeadAnimation.ApplyFrame(head, time);
    ArmsAnimation.ApplyFrame(arms, time);
}

void FirstPersonMotionData::MotionCurves::ApplyFrame(const engine::Vector3& value, float time) {
    SetKey(X, time, value.x);
    SetKey(Y, time, value.y);
    SetKey(Z, time, value.z);
}

void FirstPersonMotionData::MotionCurves::SetKey(engine::AnimationCurve& curve, float time, float value) {
    for (int i = curve.length() - 1; i >= 0; --i) {
        if (curve[i].time != time) continue;
        // Copied whole, so that everything but the value goes back unchanged.
        engine::Keyframe key = curve[i];
        key.value = value;
        curve.MoveKey(i, key);
        return;
    }
    curve.AddKey(time, value);
}

}  // namespace Vantor
