#pragma once
// The inverse-kinematics targets an animator records for a layer: goals for
// hands and feet, hints for knees and elbows, and the look-at target. They
// are reset at the start of each layer's IK pass (weights 0), then written
// by the OnAnimatorIK callbacks.

#include <array>
#include <cstdint>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

struct AnimatorIKGoalState {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
};

struct AnimatorIKHintState {
    Vector3 position;
    float positionWeight = 0.0f;
};

struct AnimatorLookAtState {
    Vector3 position;
    float weight = 0.0f;
    float bodyWeight = 0.0f;
    float headWeight = 1.0f;
    float eyesWeight = 0.0f;
    float clampWeight = 0.5f;
};

struct AnimatorIKFrame {
    std::array<AnimatorIKGoalState, 4> goals{};  // by AvatarIKGoal
    std::array<AnimatorIKHintState, 4> hints{};  // by AvatarIKHint
    AnimatorLookAtState lookAt;
    // The frame of the latest IK pass of the layer (-1 before any).
    std::int64_t frame = -1;
    int passes = 0;
};

}  // namespace engine
