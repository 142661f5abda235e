#pragma once
// The driver's controls of a tank, enabled only while the local player drives:
// the movement axes drive the tank every physics step, "Fire" fires the
// cannon, "SwitchView" switches to the interior camera and back, and "Aim"
// zooms the vehicle camera while held. On phones only the touch controls
// drive it (the vehicle direction, the fire button, the aim button).

#include "foundation/update/kx_Behaviour.h"
#include "platform/math/Vector2.h"
#include "player/input/FPSMobileButton.h"

namespace Vantor::Runtime::Vehicles {

class kx_TankCannon;
class kx_TankController;
class kx_TankTurret;

class kx_TankInput : public kx_Behaviour {
    KX_BEHAVIOUR(kx_TankInput)
public:
    engine::Ref<kx_TankController> tankController;
    engine::Ref<kx_TankTurret> tankTurret;
    engine::Ref<kx_TankCannon> tankCannon;
    float horizontal = 0, vertical = 0;
    float xAxisAcceleration = 0, yAxisAcceleration = 0;
    bool isAiming = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;

    float YAxisAcceleration();
    float XAxisAcceleration();
    void OnFireInput();
    void OnMobileButton(Mobile::FPSMobileButton button);
    void OnMobileDirection(engine::Vector2 direction);

private:
    void StartAim();
    void StopAim();
};

}  // namespace Vantor::Runtime::Vehicles
