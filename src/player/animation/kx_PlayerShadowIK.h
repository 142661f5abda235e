#pragma once
// The first-person shadow's look and arms: the same head target, look-at
// weights and hand placement as the player's body IK, on the shadow's own
// animator, with the left hand on the shadow's weapon.

#include <memory>

#include "foundation/update/kx_Behaviour.h"
#include "player/animation/kx_BodyIKSolver.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {
class Animator;
}

namespace Vantor {

class kx_BodyIKHandler;
class kx_PlayerIK;
class kx_PlayerLegs;
class kx_PlayerReferences;

class kx_PlayerShadowIK : public kx_Behaviour, public kx_BodyIKSolver {
    KX_BEHAVIOUR(kx_PlayerShadowIK)
public:
    std::shared_ptr<kx_BodyIKHandler> CustomArmsIKHandler;
    bool ControlArmsWithIK = true;
    engine::Ref<kx_PlayerLegs> playerLegs;
    engine::Ref<kx_PlayerIK> playerIKSource;
    engine::Vector3 leftHandPos;
    engine::Quaternion leftHandRot = engine::Quaternion::identity();

    engine::Transform* HeadLookTarget();
    void SetHeadLookTarget(engine::Transform* target);

    void Start() override;
    void OnUpdate() override;
    void OnAnimatorIK(int layerIndex) override;

private:
    kx_PlayerReferences* References();
    engine::Transform* LeftHandTarget();
    void ArmsIK();

    engine::Ref<kx_PlayerReferences> m_playerReferences;
    bool hasLeftHand_ = false;
};

}  // namespace Vantor
