#pragma once
// Leaning: while a lean key is held the first-person camera and the weapon
// tilt and shift to that side, and the lean amount goes to the other
// machines through the player stream. Only the owner's copy leans.

#include "foundation/update/kx_Behaviour.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "player/lean/LeanState.h"
#include "player/lean/LeaningSettings.h"

namespace Vantor {

class kx_PlayerReferences;
class kx_FirstPersonController;

class kx_Leaning : public kx_Behaviour {
    KX_BEHAVIOUR(kx_Leaning)
public:
    LeaningSettings Info;
    engine::Vector3 targetPos;
    engine::Quaternion targetRot = engine::Quaternion::identity();
    float targetAmount = 0;
    LeanState State = LeanState::None;
    engine::Ref<engine::Transform> cameraPoint, weaponPoint;

    void Awake() override;
    void OnUpdate() override;

private:
    void SetUp();
    kx_PlayerReferences* Hub();
    kx_FirstPersonController* Controller();

    engine::Ref<kx_PlayerReferences> hub_;
    engine::Ref<kx_FirstPersonController> controller_;
    bool looked_ = false;
};

}  // namespace Vantor
