#pragma once
// Hand and foot goals placed from the animator's IK pass (hands on a steering
// wheel): each bone fades in towards its target and follows it.

#include <memory>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"

namespace Vantor {

class kx_BodyIKHandler {
public:
    class BodyBoneIK {
    public:
        engine::Ref<engine::Transform> Target;
        engine::AvatarIKGoal avatarIK = engine::AvatarIKGoal::LeftHand;
        float Weight = 1;
        bool DoPosition = true;
        bool DoRotation = true;
        float WeightTarget = 0;
        engine::Vector3 PositionOffset;
        // 1: target position; 2: plus the target's right times PositionOffset.x; 3: minus; else target position.
        int offsetType = 1;

        void SetRightOffset(float space, bool negative);
        engine::Vector3 GetPosition() const;
    };

    std::vector<std::shared_ptr<BodyBoneIK>> allBones;
    engine::Ref<engine::Animator> m_animator;
    std::shared_ptr<BodyBoneIK> bodyBone;

    void Initialize(engine::Animator* animator);
    std::shared_ptr<BodyBoneIK> AddBone(engine::Transform* target, engine::AvatarIKGoal goal, bool doPosition,
                                        bool doRotation, float weight, float fadeWeight);
    // Called from the animator's IK pass.
    void OnUpdate();
};

}  // namespace Vantor
