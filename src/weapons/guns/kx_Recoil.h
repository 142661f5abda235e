#pragma once
// The camera's recoil: a pivot named "Recoil" inserted above the component's
// object kicks up with each shot and comes back when the trigger is released
// (or, without AutomaticallyComeBack, the kick stays in the aim).

#include "platform/math/Vector3.h"
#include "weapons/guns/kx_RecoilBase.h"

namespace Vantor {

class kx_PlayerReferences;

class kx_Recoil : public kx_RecoilBase {
    KX_BEHAVIOUR(kx_Recoil)
public:
    float MaxRecoil = 5;  // degrees
    bool AutomaticallyComeBack = true;
    engine::Ref<engine::Transform> m_Transform;  // the pivot
    engine::Vector3 RecoilRot;                   // the pivot's rest Euler angles
    float Recoil = 0;                            // degrees
    float RecoilSpeed = 2;
    bool wasFiring = false;
    float lerpRecoil = 0;
    engine::Ref<kx_PlayerReferences> playerReferences;

    void Awake() override;
    void OnUpdate() override;
    void SetRecoil(RecoilData data) override;

private:
    void ReturnToOrigin(float dt);
};

}  // namespace Vantor
