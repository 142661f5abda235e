#pragma once
// The movement controller as the rest of the player sees it. The concrete
// controller lives in this folder too and is found once on the same object.

#include "foundation/update/kx_Behaviour.h"
#include "platform/math/Vector3.h"

namespace Vantor {

namespace PlayerController {
class MouseLook;
}
class kx_Footstep;

enum class PlayerRunToAimBehave : int { BlockAim = 0, StopRunning = 1, AimWhileRunning = 2 };

class kx_FirstPersonControllerBase : public kx_Behaviour {
public:
    PlayerState State = PlayerState::Idle;

    // The concrete controller on the same object (looked up once), or null.
    kx_FirstPersonControllerBase* VantorController();

    virtual engine::Vector3 Velocity() const = 0;
    virtual void SetVelocity(const engine::Vector3& value) = 0;
    virtual float VelocityMagnitude() const = 0;
    virtual void SetVelocityMagnitude(float value) = 0;
    virtual bool isControlable() const = 0;
    virtual void SetIsControlable(bool value) = 0;
    virtual bool isGrounded() const = 0;
    virtual void DoJump() = 0;
    virtual void DoSlide() = 0;
    virtual void DoDrop() = 0;
    virtual void DoGliding() = 0;
    virtual void PlatformJump(float force) = 0;
    virtual void UpdateMouseLook() = 0;
    virtual void PlayFootStepSound() = 0;
    virtual PlayerController::MouseLook* GetMouseLook() = 0;
    virtual kx_Footstep* GetFootStep() = 0;
    virtual float GetSpeedOnState(PlayerState state, bool includeModifiers) = 0;
    virtual float GetCurrentSpeed() = 0;
    virtual PlayerRunToAimBehave GetRunToAimBehave() = 0;
    virtual float GetHeadBobMagnitudes(bool vertical) = 0;
    virtual float GetSprintFov() = 0;

private:
    engine::Ref<kx_FirstPersonControllerBase> m_controller;
    bool m_controllerLooked = false;
};

}  // namespace Vantor
