#pragma once
// The weapon model's sprint pose: while the player sprints (and the gun
// neither fires nor aims) the model swings to a lowered pose, another one
// while reloading, and back to rest afterwards.

#include "foundation/update/kx_Behaviour.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Vantor {

class kx_Gun;
class kx_FirstPersonControllerBase;

class kx_WeaponMovements : public kx_Behaviour {
    KX_BEHAVIOUR(kx_WeaponMovements)
public:
    engine::Vector3 moveTo, rotateTo;              // sprint pose: local position, Euler angles
    engine::Vector3 moveToReload, rotateToReload;  // sprint pose while reloading
    float accelerationMultiplier = 2.5f;
    float InSpeed = 15;
    float OutSpeed = 12;
    float rotationSpeedMultiplier = 1;
    engine::AnimationCurve accelerationCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float _previewWeight = 0;  // authoring only
    float vel = 0;
    engine::Quaternion DefaultRot = engine::Quaternion::identity();
    engine::Quaternion sprintRot = engine::Quaternion::identity();
    engine::Quaternion sprintReloadRot = engine::Quaternion::identity();
    engine::Vector3 DefaultPos;
    engine::Ref<kx_Gun> Gun;
    engine::Ref<kx_FirstPersonControllerBase> controller;
    float acceleration = 1;
    bool defaultState = true;

    void Awake() override;
    void OnLateUpdate() override;

private:
    kx_FirstPersonControllerBase* Controller();
};

}  // namespace Vantor
