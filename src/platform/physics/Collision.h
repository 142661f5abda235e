#pragma once
// Contact reports passed to OnCollisionEnter/Stay/Exit and the controller-hit
// report passed to OnControllerColliderHit.

#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;
class CharacterController;

struct ContactPoint {
    Vector3 point;
    // Points out of the other collider, towards this one.
    Vector3 normal;
    // Negative while the two shapes overlap.
    float separation = 0;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

// One side's view of a contact between two colliders: everything refers to the
// other side except `contacts[i].thisCollider`.
struct Collision {
    Collider* collider() const { return collider_.get(); }
    Rigidbody* rigidbody() const { return rigidbody_.get(); }
    // The other collider's object.
    GameObject* gameObject() const;
    // The other rigid body's transform when there is one, else the other collider's.
    Transform* transform() const;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }

    // This side's velocity minus the other side's, at the first contact.
    Vector3 relativeVelocity;
    // Total impulse the solver applied to separate the two, along the contact normals.
    Vector3 impulse;
    std::vector<ContactPoint> contacts;

    Ref<Collider> collider_;
    Ref<Rigidbody> rigidbody_;
};

struct ControllerColliderHit {
    CharacterController* controller() const { return controller_.get(); }
    Collider* collider() const { return collider_.get(); }
    Rigidbody* rigidbody() const;
    GameObject* gameObject() const;
    Transform* transform() const;

    Vector3 point;
    Vector3 normal;
    // Direction of the move that hit and how far it still had to go.
    Vector3 moveDirection;
    float moveLength = 0;

    Ref<CharacterController> controller_;
    Ref<Collider> collider_;
};

}  // namespace engine
