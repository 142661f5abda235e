#pragma once
// The body IK as the player's parts see it: arms placed by IK, a custom hand
// handler (vehicles), the head's look target.

#include <memory>

#include "foundation/update/kx_Behaviour.h"

namespace Vantor {

class kx_BodyIKHandler;

class kx_PlayerIKBase : public kx_Behaviour {
public:
    bool ControlArmsWithIK = true;
    std::shared_ptr<kx_BodyIKHandler> CustomArmsIKHandler;

    virtual engine::Transform* HeadLookTarget() const = 0;
    virtual void SetHeadLookTarget(engine::Transform* target) = 0;
    virtual void Init() = 0;
};

}  // namespace Vantor
