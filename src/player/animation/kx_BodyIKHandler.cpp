/*
 * Keeps a list of limb goals and writes each one's weight, position and rotation to the animator.
 * Initialize() must supply the animator before OnUpdate() has any effect.
 */
#include "player/animation/kx_BodyIKHandler.h"

#include <algorithm>

namespace Vantor {

void kx_BodyIKHandler::BodyBoneIK::SetRightOffset(float space, bool negative) {
    // The side is stored in the type and the distance in x, so GetPosition() can follow the target
    // as it turns.
    offsetType = negative ? 3 : 2;
    PositionOffset.x = space;
}

engine::Vector3 kx_BodyIKHandler::BodyBoneIK::GetPosition() const {
    engine::Transform* t = Target.get();
    if (!t) return {};
    switch (offsetType) {
        case 2: return t->position() + t->right() * PositionOffset.x;
        case 3: return t->position() - t->right() * PositionOffset.x;
        default: return t->position();
    }
}

void kx_BodyIKHandler::Initialize(engine::Animator* animator) { m_animator = animator; }

std::shared_ptr<kx_BodyIKHandler::BodyBoneIK> kx_BodyIKHandler::AddBone(engine::Transform* target,
                                                                          engine::AvatarIKGoal goal, bool doPosition,
                                                                          bool doRotation, float weight,
                                                                          float fadeWeight) {
    // The caller shares this object with the list, so later changes to it show in the next pass.
    auto bone = std::make_shared<BodyBoneIK>();
    bone->Target = target;
    bone->avatarIK = goal;
    bone->DoPosition = doPosition;
    bone->DoRotation = doRotation;
    bone->Weight = weight;
    bone->WeightTarget = fadeWeight;
    allBones.push_back(bone);
    return bone;
}

void kx_BodyIKHandler::OnUpdate() {
    engine::Animator* animator = m_animator.get();
    if (!animator) return;
    const float dt = engine::Time::deltaTime();
    for (const auto& entry : allBones) {
        bodyBone = entry;
        BodyBoneIK& b = *entry;
        // WeightTarget only switches the fade on; its size does not matter. Weight grows by the
        // frame time up to 1, so from 0.25 it takes 0.75 seconds, and the switch is then cleared.
        if (b.WeightTarget > 0) {
            b.Weight = std::min(1.0f, b.Weight + dt);
            if (b.Weight >= 1) b.WeightTarget = 0;
        }
        if (b.DoPosition) {
            animator->SetIKPositionWeight(b.avatarIK, b.Weight);
            animator->SetIKPosition(b.avatarIK, b.GetPosition());
        }
        if (b.DoRotation && b.Target) {
            animator->SetIKRotationWeight(b.avatarIK, b.Weight);
            animator->SetIKRotation(b.avatarIK, b.Target.get()->rotation());
        }
    }
    // Set only during the loop, to the bone being handled.
    bodyBone.reset();
}

}  // namespace Vantor
