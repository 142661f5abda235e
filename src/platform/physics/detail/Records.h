#pragma once
// The physics world's bookkeeping for colliders and bodies.

#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/ShapeDesc.h"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
class PhysicsWorld;
}  // namespace engine

namespace engine::physics_detail {

// Dimensions of a description once the object's scale is applied.
struct ScaledShape {
    ShapeType type = ShapeType::Box;
    Vector3 halfExtents;    // box
    float radius = 0;       // sphere, capsule
    float halfSegment = 0;  // capsule: half the distance between the cap centres
    int axis = 1;           // capsule
    Vector3 meshScale = Vector3::one();
};

enum class ObjectKind : std::uint8_t {
    Static,      // a collider without a body
    Body,        // a rigid body; its solid colliders are the children of a compound shape
    Attached,    // a trigger or mesh collider that follows a body
    Controller,  // a character controller's capsule
};

struct BodyRecord;
struct ColliderRecord;

// One object in the Bullet world; its user pointer points here.
struct WorldObject {
    ObjectKind kind = ObjectKind::Static;
    btCollisionObject* object = nullptr;
    // Body: the compound's children by child index; other kinds: the one collider.
    std::vector<ColliderRecord*> colliders;
    BodyRecord* body = nullptr;  // Body and Attached
    bool trigger = false;
    bool inWorld = false;
    bool detectCollisions = true;  // controllers can opt out of being collided with
    // The shape's own bounds at the dispatch pass `boundsPass` (see FilteredNearCallback).
    std::uint64_t boundsPass = 0;
    btVector3 boundsLo, boundsHi;

    bool Moving() const { return kind != ObjectKind::Static; }
    bool Dynamic() const;
    bool DetectsCollisions() const;
};

// Triangle data kept alive for a mesh shape.
struct MeshStorage {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btCollisionShape> base;  // the unscaled triangle mesh
};

struct ColliderRecord {
    PhysicsWorld* world = nullptr;
    Collider* collider = nullptr;  // the record is dropped before the collider goes
    Ref<Collider> ref;
    int instanceId = 0;
    ShapeDesc desc;
    bool trigger = false;
    bool controller = false;
    std::unique_ptr<btCollisionShape> shape;  // leaf shape, scale applied; user pointer = this
    MeshStorage mesh;
    Vector3 scale = Vector3::one();
    ScaledShape dims;

    WorldObject* owner = nullptr;
    // Static, Attached, Controller: the collider's own object.
    std::unique_ptr<btCollisionObject> ownObject;
    WorldObject own;
    // Body, Attached: the body and the pose relative to the body's object (world units).
    BodyRecord* body = nullptr;
    btTransform local = btTransform::getIdentity();
    int childIndex = -1;

    // Last pose pushed into the world.
    Vector3 lastPos;
    Quaternion lastRot;
    const Transform* lastParent = nullptr;
    const Transform* transform = nullptr;  // the collider's own; lives as long as the collider
    // The transform's change count when its pose, parent and scale were last
    // found to be the ones above (0: not yet): while it holds, the sync skips it.
    std::uint32_t seenChanges = 0;
    std::size_t listIndex = 0;
    // The hooks the Behaviours on the collider's object and its body's object
    // override, as found at the world's listener epoch `hooksEpoch`.
    std::uint64_t hooksEpoch = 0;
    std::uint32_t hooks = 0;
};

struct BodyRecord {
    PhysicsWorld* world = nullptr;
    // The record is dropped as the body is disabled, before it can go (see
    // Rigidbody::OnDisable): while the record is listed, `rb` is live, and
    // the step's walks of the body list read it rather than the handle.
    Rigidbody* rb = nullptr;
    Ref<Rigidbody> ref;
    std::unique_ptr<btRigidBody> body;
    // What the sync of a body nothing moved reads, together at the front.
    // The body's object's transform (it lives as long as the body), taken at its first sync.
    const Transform* transform = nullptr;
    // The transform's change count when its pose was last found to be
    // lastPos/lastRot (0: not yet): while it holds, the sync does not read the pose.
    std::uint32_t seenChanges = 0;
    bool hasMoveTarget = false;
    bool hasRotateTarget = false;
    // The body's isKinematic() as its settings were last applied: a change
    // marks the shape to be built again, which applies them before the next
    // step, so the step's walks read this rather than the component.
    bool kinematic = false;
    // Every collider of the body is on the body's own object, fixed to it (most
    // bodies): none can move relative to the body. Worked out with the shape.
    bool childrenOnBody = false;
    // A kinematic body with nothing in the broadphase beside it (no dynamic
    // body, no trigger): asleep for Bullet, which then neither updates its
    // bounds nor derives its velocity each step; its bounds are padded so that
    // the broadphase rarely moves it. Animated bones far from any corpse.
    bool idle = false;
    std::vector<ColliderRecord*> attached;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    WorldObject object;
    Vector3 com;  // centre of mass in the body's frame
    std::vector<ColliderRecord*> children;
    // Every collider whose shape is built for the body object's scale (those on
    // that object) was last found built at `builtScale`; a collider added or
    // the body's shape built again makes this unknown.
    bool scaleKnown = false;
    Vector3 builtScale;
    bool shapeDirty = true;
    // The body's shape is its only collider's leaf shape rather than the compound.
    bool direct = false;
    // The centre and half size of the shape's own bounds in the body's frame
    // (its bounds at the identity pose) and their half diagonal, which bound
    // its bounds at any pose (see InsidePadding); worked out as the body first
    // goes idle with the shape, and known until the shape changes.
    btVector3 padCentre{0, 0, 0};
    btVector3 padHalf{0, 0, 0};
    btScalar padReach = 0;
    bool padKnown = false;
    std::uint64_t inWorldSince = 0;  // the step count when it last entered the world
    Vector3 lastPos;
    Quaternion lastRot;
    Vector3 moveTarget;
    Quaternion rotateTarget;
    // Velocities as the step began, for contact reports.
    btVector3 stepLinear{0, 0, 0};
    btVector3 stepAngular{0, 0, 0};
    bool stepAwake = false;  // and whether Bullet simulated it
    std::size_t listIndex = 0;
};

}  // namespace engine::physics_detail
