/*
 * Chooses where and facing which way a player appears at this point. A spot is taken from the
 * shape, a sphere cast then sets it on the ground, and the rotation is the point's own or a random
 * turn about the vertical axis.
 */
#include "match/spawn/kx_SpawnPoint.h"

#include "foundation/config/kx_GameData.h"
#include "platform/math/Random.h"
#include "platform/physics/Physics.h"

namespace Vantor {

using engine::Quaternion;
using engine::Vector3;

void kx_SpawnPoint::OnEnable() { Initialize(); }

void kx_SpawnPoint::GetSpawnPosition(Vector3& position, Quaternion& rotation) {
    GetSpawnPosition(position, rotation, SpawnSpace);
}

void kx_SpawnPoint::GetSpawnPosition(Vector3& position, Quaternion& rotation, float radius) {
    engine::Transform* t = transform();
    Vector3 spot = t->position();
    if (shape == Shape::Cube) {
        const Vector3 scale = t->localScale();
        // Reaches 45% of the scale to either side: a scale of 10 gives -4.5 to 4.5. The scale is
        // multiplied in here because TransformDirection only rotates.
        const Vector3 local{engine::Random::Range(-0.45f, 0.45f) * scale.x, 0,
                            engine::Random::Range(-0.45f, 0.45f) * scale.z};
        const Vector3 world = t->TransformDirection(local);
        spot.x += world.x;
        spot.z += world.z;
    } else if (shape == Shape::Dome) {
        const Vector3 offset = engine::Random::insideUnitSphere() * radius;
        spot.x += offset.x;
        spot.z += offset.z;
        spot.y += BASE_VERTICAL_THRESHOLD;
    }

    int environment = 0;
    if (const auto* layers = kx_GameData::TagsAndLayerSettings()) environment = layers->EnvironmentOnly;
    // With a limit of 1.5 the cast starts 1.5 above the spot and travels 3 down. If it hits
    // nothing, the height stays as it was.
    const Vector3 from = spot + Vector3::up() * groundSnapLimit;
    if (engine::Physics::SphereCast(from, 0.1f, Vector3::down(), hitInfo, groundSnapLimit * 2, environment) &&
        hitInfo.collider())
        spot.y = hitInfo.point.y + BASE_VERTICAL_THRESHOLD;
    position = spot;

    rotation = randomRotation ? Quaternion::Euler(0, engine::Random::Range(0.0f, 360.0f), 0) : t->rotation();
}

}  // namespace Vantor
