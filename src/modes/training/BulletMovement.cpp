/*
 * Moves a projectile along a fixed unit direction, scaled by speed and frame time: at speed 20 a
 * frame of 0.05 seconds covers 1 unit.
 */
#include "modes/training/BulletMovement.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Vantor {

void BulletMovement::Initialize(const engine::Vector3& direction, float bulletSpeed, float lifetime) {
    moveDirection = direction.magnitude() > 0.00001f ? direction.normalized() : engine::Vector3::zero();
    speed = bulletSpeed;
    engine::Destroy(gameObject(), lifetime);
}

void BulletMovement::Update() {
    transform()->SetPosition(transform()->position() + moveDirection * speed * engine::Time::deltaTime());
}

}  // namespace Vantor
