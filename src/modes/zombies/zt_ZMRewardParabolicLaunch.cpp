/*
 * Turns a wished height and a push into a body's starting velocity, once, in Start; without a
 * rigidbody nothing is thrown.
 */
#include "modes/zombies/zt_ZMRewardParabolicLaunch.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"

namespace Vantor {

engine::Vector3 zt_ZMRewardParabolicLaunch::LocalLaunchVelocity(float mass) const {
    // From v² = 2gh: gravity -9.8 and height 2 give about 6.26. Clamping keeps a negative product
    // from becoming NaN.
    const float up = std::sqrt(std::max(0.0f, -2 * gravity * height));
    return {0, up, mass > 0 ? force / mass : 0};
}

void zt_ZMRewardParabolicLaunch::Start() {
    rb = GetComponent<engine::Rigidbody>();
    engine::Rigidbody* body = rb.get();
    if (!body) return;
    body->SetVelocity(transform()->TransformDirection(LocalLaunchVelocity(body->mass())));
    body->AddForce(engine::Vector3(0, 0, 1) * force, engine::ForceMode::Impulse);
}

}  // namespace Vantor
