#pragma once
// What a ray or shape cast hit.

#include "platform/core/Object.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    // Triangle of a mesh collider that was hit, -1 for other shapes.
    int triangleIndex = -1;
    Vector3 barycentricCoordinate;

    Collider* collider() const { return collider_.get(); }
    // The rigid body the collider is attached to, or null.
    Rigidbody* rigidbody() const;
    // The rigid body's transform when there is one, else the collider's.
    Transform* transform() const;
    GameObject* gameObject() const;

    Ref<Collider> collider_;
};

}  // namespace engine
