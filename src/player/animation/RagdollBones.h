#pragma once
// A ragdoll without joints: the bones of a bot's or a player's body fall each
// on its own once the animation lets go of them.

#include <vector>

#include "platform/core/Object.h"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace Vantor::ragdoll_bones {

// Lays every bone straight under `root` (keeping its world pose), so that no
// bone is carried along by the one above it, and makes `colliders` ignore each
// other where the bones meet.
void Loosen(engine::Transform& root, const std::vector<engine::Ref<engine::Rigidbody>>& bones,
            const std::vector<engine::Collider*>& colliders);

}  // namespace Vantor::ragdoll_bones
