#pragma once
// Something a zombie attacks instead of a player (a barricade): whether it
// still stands, where a zombie stands to attack it, and the damage it takes.

#include "platform/math/Vector3.h"

namespace Vantor {

class IZombieDamageable {
public:
    virtual ~IZombieDamageable() = default;
    virtual bool IsAlive() = 0;
    virtual engine::Vector3 GetAttackPosition() = 0;
    virtual void ApplyDamage(int damage) = 0;
};

}  // namespace Vantor
