#pragma once
// What the weapon bob and the scope ask of the first-person camera motion.

#include "foundation/update/kx_Behaviour.h"
#include "platform/math/Quaternion.h"

namespace Vantor {

class kx_CameraMotionBase : public kx_Behaviour {
public:
    virtual void AddCameraRotation(const engine::Quaternion& rotation) = 0;
    virtual void SetActiveBreathing(bool active, float amplitude) = 0;
};

}  // namespace Vantor
