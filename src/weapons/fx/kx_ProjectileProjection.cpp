/*
 * Predicts the flight of the gun's grenade by moving a sphere step by step under gravity and drag,
 * and draws the positions as a line. Setup gathers the gun, the line, the grenade's physics and
 * the layer mask; Update then feeds the muzzle position and LaunchVelocity into Simulate while the
 * line is enabled. On firing, Update hides line and marker, and wasFired holds off a repeat until
 * the delayed Active shows the line again.
 */
#include "weapons/fx/kx_ProjectileProjection.h"

#include "foundation/config/kx_GameData.h"
#include "platform/core/LayerMask.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "player/kx_PlayerReferences.h"
#include "weapons/guns/kx_Gun.h"

namespace Vantor {

void kx_ProjectileProjection::Setup() {
    if (setUp_) return;
    setUp_ = true;
    if (!weapon) weapon = GetComponentInParent<kx_Gun>(true);
    if (!lineRenderer) lineRenderer = GetComponent<engine::LineRenderer>();
    RegisterMethod("Active", [this] { Active(); });
    // The thrown grenade's body and size, from one look at its template.
    if (kx_Gun* gun = weapon.get(); gun && !gun->grenade.empty() && engine::Templates::Has(gun->grenade)) {
        // The copy exists just to be read: it is switched off at once and destroyed after its
        // values are taken. Without a template, mass, drag and sphereRadius keep their field
        // defaults.
        if (engine::GameObject* sample = engine::Templates::Instantiate(gun->grenade)) {
            sample->SetActive(false);
            if (auto* body = sample->GetComponent<engine::Rigidbody>()) {
                mass = body->mass();
                drag = body->drag();
            }
            // The sweep uses half the collider's radius: 0.08 on the template gives 0.04.
            if (auto* sphere = sample->GetComponent<engine::SphereCollider>()) sphereRadius = sphere->radius() * 0.5f;
            engine::Destroy(sample);
        }
    }
    // Everything but the local player's own layers and hit boxes.
    layerMask_ = engine::Layers::DefaultRaycastLayers;
    // LocalPlayerRootLayer is already a mask and is cleared directly, while NameToLayer gives a
    // layer index that Bit must turn into a mask. A negative index is skipped, as it can't be
    // shifted.
    if (const auto* tags = kx_GameData::TagsAndLayerSettings()) layerMask_ &= ~tags->LocalPlayerRootLayer;
    const int hitBoxes = engine::LayerMask::NameToLayer("Player");
    if (hitBoxes >= 0) layerMask_ &= ~engine::Layers::Bit(hitBoxes);
    if (engine::LineRenderer* line = lineRenderer.get()) line->SetPositionCount(numSteps > 0 ? numSteps : 0);
    if (engine::Transform* marker = collisionIndicator.get()) marker->gameObject()->SetActive(false);
}

engine::Vector3 kx_ProjectileProjection::LaunchVelocity() const {
    const kx_Gun* gun = weapon.get();
    if (!gun) return {};
    engine::Vector3 forward = engine::Vector3::forward();
    // The gun's own camera comes first, then the player's; with neither, the world's forward axis
    // stands.
    if (engine::Camera* cam = gun->PlayerCamera.get()) forward = cam->transform()->forward();
    else if (kx_PlayerReferences* hub = const_cast<kx_Gun*>(gun)->PlayerReferences())
        if (engine::Camera* player = hub->playerCamera.get()) forward = player->transform()->forward();
    const engine::Transform* parent = gun->transform()->parent();
    const engine::Vector3 up = parent ? parent->up() : engine::Vector3::up();
    const engine::Vector3 v = forward * (gun->BulletSpeed() * 22) + up * (gun->bulletDropFactor * 33);
    // With a BulletSpeed of 1, a drop factor of 0 and a mass of 2, the launch speed is 1 * 22 / 2
    // = 11. A mass of zero or less skips the division.
    return mass > 0 ? v / mass : v;
}

void kx_ProjectileProjection::Simulate(const engine::Vector3& start, const engine::Vector3& velocity) {
    Setup();
    engine::LineRenderer* line = lineRenderer.get();
    if (!line || numSteps <= 0) return;
    engine::Transform* marker = collisionIndicator.get();
    if (marker) marker->gameObject()->SetActive(false);
    const float step = engine::Time::fixedDeltaTime();
    const float h = simulationSpeed * step;
    const engine::Vector3 gravity = engine::Physics::gravity();
    engine::Vector3 position = start;
    engine::Vector3 v = velocity;
    int contacts = 0;
    bool contact = false;
    int drawn = numSteps;
    for (int i = 0; i < numSteps; ++i) {
        if (!contact) {
            const float speed = v.magnitude();
            // A nearly still grenade has no usable direction, so the division and the cast below
            // are both skipped.
            const engine::Vector3 direction = speed > 1e-5f ? v / speed : engine::Vector3{};
            engine::RaycastHit hit;
            if (speed > 1e-5f && engine::Physics::SphereCast(position, sphereRadius, direction, hit, speed * step,
                                                             layerMask_, engine::QueryTriggerInteraction::Ignore)) {
                if (marker) {
                    // Lifted slightly along the normal so that the marker doesn't sink into the
                    // surface or flicker against it.
                    marker->SetPosition(hit.point + hit.normal * 0.01f);
                    marker->SetRotation(engine::Quaternion::LookRotation(hit.normal));
                    marker->gameObject()->SetActive(true);
                }
                // Mirrors the velocity about the surface without loss: (3, -4, 0) on a floor with
                // normal (0, 1, 0) has a dot product of -4 and becomes (3, 4, 0).
                v = v - 2 * engine::Vector3::Dot(v, hit.normal) * hit.normal;
                position = hit.point;
                contacts += 1;
                contact = true;
            }
        } else {
            contacts += 1;
        }
        // The touch counts as one contact and each later step adds another, which ends the line
        // shortly after the bounce. A touch at step 10 reaches 4 at step 13, so drawn is 13 and
        // points 10 to 12 show the rebound.
        if (contacts >= 4) {
            drawn = i;
            break;
        }
        // The previous run may have cut the line short, so the count grows again before the point
        // is written.
        if (line->positionCount() <= i) line->SetPositionCount(i + 1);
        line->SetPosition(i, position);
        // Velocity changes first and the position then moves by the new value; swapping the two
        // lines would alter the curve.
        v += (gravity - drag * v) * h;
        position += v * h;
    }
    line->SetPositionCount(drawn);
}

void kx_ProjectileProjection::Update() {
    Setup();
    kx_Gun* gun = weapon.get();
    if (!gun) return;
    // The line's enabled flag also pauses the simulation, so a hidden line costs no casts.
    if (engine::LineRenderer* line = lineRenderer.get(); line && line->enabled()) {
        const engine::Vector3 start = gun->muzzlePoint ? gun->muzzlePoint->position() : gun->transform()->position();
        Simulate(start, LaunchVelocity());
    }
    // isFiring may stay true over several frames; wasFired keeps those frames from queuing more
    // than one Invoke.
    if (gun->isFiring && !wasFired) {
        if (engine::LineRenderer* line = lineRenderer.get()) line->SetEnabled(false);
        if (engine::Transform* marker = collisionIndicator.get()) marker->gameObject()->SetActive(false);
        wasFired = true;
        Invoke("Active", 1.8f);
    }
}

void kx_ProjectileProjection::Active() {
    wasFired = false;
    if (engine::LineRenderer* line = lineRenderer.get()) line->SetEnabled(true);
}

}  // namespace Vantor
