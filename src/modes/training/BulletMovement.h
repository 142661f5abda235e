#pragma once
// Flies a plain projectile in a straight line and removes it after its lifetime.

#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"

namespace Vantor {

class BulletMovement : public engine::Behaviour {
public:
    engine::Vector3 moveDirection;  // unit vector (zero: the projectile stays put)
    float speed = 0;                // units per second

    // The direction is normalised (a direction of length 0.00001 or less leaves it still);
    // the projectile's object is destroyed `lifetime` seconds from now.
    void Initialize(const engine::Vector3& direction, float bulletSpeed, float lifetime);
    void Update() override;
};

}  // namespace Vantor
