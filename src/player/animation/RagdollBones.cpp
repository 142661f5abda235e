/*
 * Frees a ragdoll's bones from each other: bodies that still exist move under the root, then
 * collisions between the given colliders are switched off.
 */
#include "player/animation/RagdollBones.h"

#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace Vantor::ragdoll_bones {

void Loosen(engine::Transform& root, const std::vector<engine::Ref<engine::Rigidbody>>& bones,
            const std::vector<engine::Collider*>& colliders) {
    for (const auto& bone : bones)
        if (engine::Rigidbody* body = bone.get()) body->transform()->SetParent(&root, true);
    // Starting k at i + 1 visits a pair once: three colliders give 0-1, 0-2 and 1-2.
    for (std::size_t i = 0; i < colliders.size(); ++i)
        for (std::size_t k = i + 1; k < colliders.size(); ++k)
            if (colliders[i] && colliders[k]) engine::Physics::IgnoreCollision(colliders[i], colliders[k], true);
}

}  // namespace Vantor::ragdoll_bones
