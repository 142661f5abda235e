/*
 * Repeats the player's body IK on the shadow's animator. Start copies the solver's weights and
 * offsets once, while the head target and the custom arms handler are read again on each IK pass
 * so that changes carry over. OnUpdate samples the weapon's grip, and the arms pass on layer 1
 * uses that sample.
 */
#include "player/animation/kx_PlayerShadowIK.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "player/animation/kx_BodyIKHandler.h"
#include "player/animation/kx_PlayerIK.h"
#include "player/animation/kx_PlayerLegs.h"
#include "player/kx_PlayerReferences.h"
#include "player/sync/kx_PlayerNetwork.h"
#include "weapons/guns/kx_NetworkGun.h"

namespace Vantor {

using engine::AvatarIKGoal;
using engine::Quaternion;
using engine::Vector3;

// Goes through the legs, so it finds nothing until SetupShadow has set playerLegs.
kx_PlayerReferences* kx_PlayerShadowIK::References() {
    if (!m_playerReferences)
        if (kx_PlayerLegs* legs = playerLegs.get()) m_playerReferences = legs->playerReferences();
    return m_playerReferences.get();
}

engine::Transform* kx_PlayerShadowIK::HeadLookTarget() {
    if (!m_headTarget) return Target.get();
    return m_headTarget.get();
}

void kx_PlayerShadowIK::SetHeadLookTarget(engine::Transform* target) { ChooseHeadTarget(target); }

void kx_PlayerShadowIK::Start() {
    kx_PlayerReferences* hub = References();
    if (!hub) return;
    // The cast gives null for another kind of body IK, and OnAnimatorIK then does nothing.
    playerIKSource = dynamic_cast<kx_PlayerIK*>(hub->playerIK());
    animator = GetComponent<engine::Animator>();
    if (engine::Animator* a = animator.get()) TakeBones(*a);
    if (kx_PlayerIK* source = playerIKSource.get()) {
        HandOffset = source->HandOffset;
        AimSightPosition = source->AimSightPosition;
        Weight = source->Weight;
        Body = source->Body;
        Head = source->Head;
        Clamp = source->Clamp;
        Target = source->Target.get();
    }
    // Comes after Target is copied, since that is the default to look at.
    if (!m_headTarget) SetHeadLookTarget(Target.get());
}

engine::Transform* kx_PlayerShadowIK::LeftHandTarget() {
    kx_PlayerLegs* legs = playerLegs.get();
    kx_NetworkGun* gun = legs ? legs->CurrentGun.get() : nullptr;
    return gun ? gun->LeftHandPosition.get() : nullptr;
}

void kx_PlayerShadowIK::OnUpdate() {
    // Cleared on each update, so changing to a weapon without a grip releases the hand instead of
    // holding the last pose.
    hasLeftHand_ = false;
    if (engine::Transform* grip = LeftHandTarget()) {
        leftHandPos = grip->position();
        leftHandRot = grip->rotation();
        hasLeftHand_ = true;
    }
}

// Layer 0 turns the head and layer 1 places the arms. Without a head target both are skipped.
void kx_PlayerShadowIK::OnAnimatorIK(int layerIndex) {
    kx_PlayerIK* source = playerIKSource.get();
    if (!source) return;
    SetHeadLookTarget(source->HeadLookTarget());
    CustomArmsIKHandler = source->CustomArmsIKHandler;
    engine::Animator* a = animator.get();
    engine::Transform* head = HeadLookTarget();
    if (!head || !a) return;
    deltaTime = engine::Time::deltaTime();
    if (layerIndex == 0) {
        SolveLookAt(*a, head->position());
    } else if (layerIndex == 1) {
        // A custom handler takes precedence over the weapon grip; with neither in use, the hands
        // are released to the animation.
        if (CustomArmsIKHandler) {
            CustomArmsIKHandler->OnUpdate();
        } else if (hasLeftHand_ && ControlArmsWithIK) {
            ArmsIK();
        } else {
            ReleaseHands(*a);
        }
    }
}

// Relies on OnAnimatorIK having checked the animator. The aim state comes from the network
// component, with Idle as the fallback.
void kx_PlayerShadowIK::ArmsIK() {
    kx_PlayerReferences* hub = References();
    kx_PlayerNetwork* sync = hub ? hub->playerNetwork.get() : nullptr;
    SolveArms(*animator.get(), sync ? sync->FPState : PlayerFPState::Idle, &leftHandPos, &leftHandRot);
}

}  // namespace Vantor
