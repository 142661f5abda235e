#pragma once
// Base of every collider: a shape on a game object that takes part in the
// physics world while the component is enabled and its object is active.
// Colliders below a Rigidbody move with it; the others are static.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Bounds.h"
#include "platform/math/Ray.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/ShapeDesc.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;

namespace physics_detail {
struct ColliderRecord;
}

class Collider : public Behaviour {
public:
    Collider() = default;
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);

    const PhysicMaterial& material() const { return material_; }
    void SetMaterial(const PhysicMaterial& m);

    // The rigid body this collider moves with (the nearest one in its parents), or null.
    Rigidbody* attachedRigidbody() const;

    // World-space axis-aligned box around the collider.
    Bounds bounds() const;
    // The point of the collider nearest to `position` (the position itself when inside).
    Vector3 ClosestPoint(const Vector3& position) const;
    // Casts a ray against this collider only.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    // The shape in local space (scale not applied).
    virtual ShapeDesc Describe() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Called by subclasses when the shape changed.
    void ShapeChanged();

private:
    bool isTrigger_ = false;
    PhysicMaterial material_;
    // Set by the physics world while the collider is registered there.
    friend class PhysicsWorld;
    physics_detail::ColliderRecord* record_ = nullptr;
    // The colliders this one's contacts with are ignored (IgnoreCollision),
    // on both sides of each pair: the filters read the shorter list rather
    // than the world's set of pairs (a ragdoll's bones ignore each other, and
    // overlap step after step). Empty for most colliders.
    struct IgnoredPartner {
        int id = 0;
        Ref<Collider> collider;
    };
    mutable std::vector<IgnoredPartner> ignoredWith_;
    // The last answer of attachedRigidbody when it was the body on the
    // collider's own object. That body is the first live one there (one in
    // front of it destroyed then stays destroyed; new ones join behind), so
    // the answer holds, however the hierarchy changes, while it stays live,
    // enabled and active.
    mutable Ref<Rigidbody> ownBody_;
};

}  // namespace engine
