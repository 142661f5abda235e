#pragma once
// What a shooting-range target (a collider tagged "Target") takes from the
// weapons: a bullet hands over its damage, an explosion takes the target down
// whatever health it has left. The target decides what either means.

namespace Vantor {

class ITargetDamageable {
public:
    virtual ~ITargetDamageable() = default;
    virtual void TakeDamage(float damage) = 0;
    virtual void TakeDown() = 0;
};

}  // namespace Vantor
