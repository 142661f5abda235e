#pragma once
// Keeps its object's world rotation at the identity every frame.

#include "foundation/update/kx_Behaviour.h"

namespace Vantor {

class kx_ForceRotationToZero : public kx_Behaviour {
    KX_BEHAVIOUR(kx_ForceRotationToZero)
public:
    void Awake() override;
    void OnUpdate() override;

    engine::Ref<engine::Transform> m_Transform;
};

}  // namespace Vantor
