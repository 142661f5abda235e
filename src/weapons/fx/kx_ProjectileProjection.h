#pragma once
// The grenade in the local player's hand draws its predicted flight with one
// bounce and marks where it first touches a surface; a throw hides the line
// for 1.8 s.

#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"

namespace engine {
class LineRenderer;
}

namespace Vantor {

class kx_Gun;

class kx_ProjectileProjection : public engine::Behaviour {
public:
    float simulationSpeed = 1;
    int numSteps = 50;
    engine::Ref<engine::Transform> collisionIndicator;
    engine::Ref<kx_Gun> weapon;
    engine::Ref<engine::LineRenderer> lineRenderer;
    // The grenade template's body and collider, read when set up.
    float mass = 1;
    float drag = 0;
    float sphereRadius = 0.04f;
    bool wasFired = false;

    void Start() override { Setup(); }
    void Update() override;
    // The gun, the line, the grenade's body and collider (once; also on first use).
    void Setup();

    // Draws the path from a start point with a launch velocity.
    void Simulate(const engine::Vector3& start, const engine::Vector3& velocity);
    // The gun's launch: forward along the player camera plus the drop factor
    // along the gun's parent's up, over the grenade's mass.
    engine::Vector3 LaunchVelocity() const;
    void Active();

private:
    int layerMask_ = 0;
    bool setUp_ = false;
};

}  // namespace Vantor
