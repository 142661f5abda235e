#pragma once
// Throws a reward pickup at its start: up by the speed that reaches `height`
// under `gravity` and forward (the object's own forward) by `force` per unit
// mass, then an impulse of `force` along the world's forward axis.

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace engine {
class Rigidbody;
}

namespace Vantor {

class zt_ZMRewardParabolicLaunch : public engine::Behaviour {
public:
    float force = 5;
    float height = 2;
    float gravity = -9.8f;
    engine::Ref<engine::Rigidbody> rb;

    // The launch velocity in the object's own space for a body of `mass`.
    engine::Vector3 LocalLaunchVelocity(float mass) const;
    void Start() override;
};

}  // namespace Vantor
