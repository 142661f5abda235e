/*
 * Declares the calls and the death data through which a body is turned into a ragdoll, apart from
 * the physics behind them.
 */
#pragma once
// The body's ragdoll as the health and network parts drive it.

#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"

namespace engine {
class Collider;
}

namespace Vantor {

class kx_PlayerRagdollBase : public engine::Behaviour {
public:
    struct RagdollInfo {
        // Read only when IsFromExplosion is set.
        engine::Vector3 ForcePosition;
        // Zero counts as not given, and the animator's velocity is used.
        engine::Vector3 Velocity;
        bool IsFromExplosion = false;
        // Also skips settling the pose before the fall.
        bool AutoDestroy = false;
        // Empty when no weapon goes with the hand.
        engine::Ref<engine::Transform> RightHandChild;
    };

    virtual void Ragdolled(const RagdollInfo& info) = 0;
    virtual void SetLocalRagdoll(const RagdollInfo& info) = 0;
    virtual void SetActiveRagdollPhysics(bool active) = 0;
    virtual void IgnoreColliders(const std::vector<engine::Collider*>& colliders, bool ignore) = 0;
    virtual void IgnorePlayerCollider() = 0;
};

}  // namespace Vantor
