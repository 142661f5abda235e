/*
 * Gathers the inputs that describe a player's motion and weapon state, plus the calls for one-off
 * events, so that callers need not know the concrete animation component.
 */
#pragma once
// The third-person body's animation as the player's other parts drive it.

#include "foundation/types/KitEnums.h"
#include "foundation/types/PlayerFPState.h"
#include "foundation/update/kx_Behaviour.h"
#include "platform/math/Vector3.h"

namespace engine {
class Animator;
}

namespace Vantor {

class kx_NetworkGun;

class kx_PlayerAnimationsBase : public kx_Behaviour {
public:
    engine::Ref<engine::Animator> Animator;
    PlayerState BodyState = PlayerState::Idle;
    PlayerFPState FPState = PlayerFPState::Idle;
    float Leaning = 0;
    bool IsGrounded = true;
    engine::Vector3 Velocity;
    // A result, not an input: kx_PlayerAnimations derives it from Velocity, and kx_PlayerIK reads
    // it to tell whether the body stands still.
    engine::Vector3 LocalVelocity;

    virtual void SetNetworkGun(GunType type, kx_NetworkGun* gun) = 0;
    virtual void PlayFireAnimation(GunType type) = 0;
    virtual void UpdateAnimatorParameters() = 0;
    virtual void OnGetHit() = 0;
    virtual void BlockWeapons(int blockType) = 0;
};

}  // namespace Vantor
