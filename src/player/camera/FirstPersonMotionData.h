#pragma once
// Recorded first-person head and arm motion (an authoring asset): one curve
// per axis for the head and for the arms.

#include <string>

#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector3.h"

namespace Vantor {

class FirstPersonMotionData {
public:
    class MotionCurves {
    public:
        engine::AnimationCurve X = engine::AnimationCurve::EaseInOut(0, 0, 1, 0);
        engine::AnimationCurve Y = engine::AnimationCurve::EaseInOut(0, 0, 1, 0);
        engine::AnimationCurve Z = engine::AnimationCurve::EaseInOut(0, 0, 1, 0);

        // Keys the vector's axes at that time.
        void ApplyFrame(const engine::Vector3& value, float time);
        // Replaces the value of the key at exactly that time (searched from the
        // last key back), or adds a key.
        static void SetKey(engine::AnimationCurve& curve, float time, float value);
    };

    std::string Name = "Motion Name";
    MotionCurves HeadAnimation;
    MotionCurves ArmsAnimation;
    float Duration = 2;

    void ApplyFrame(float time, const engine::Vector3& head, const engine::Vector3& arms);
};

}  // namespace Vantor
