#include "platform/physics/detail/Filters.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace engine::physics_detail {

bool WorldObject::Dynamic() const { return kind == ObjectKind::Body && body && body->rb && !body->rb->isKinematic(); }

bool WorldObject::DetectsCollisions() const {
    if (!detectCollisions) return false;
    if (body && body->rb && !body->rb->detectCollisions()) return false;
    return true;
}

bool StructuralPair(const WorldObject& a, const WorldObject& b) {
    if (a.body && a.body == b.body) return false;
    if (a.trigger || b.trigger) return a.Moving() || b.Moving();
    return a.Dynamic() || b.Dynamic();
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const WorldObject* a = ObjectOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const WorldObject* b = ObjectOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return true;  // query objects
    // Pairs that cannot touch stay out of the pair cache: Bullet also joins
    // the bodies of every cached pair into one island that sleeps and wakes
    // as a whole, so a corpse's boxes that ignore each other would keep each
    // other awake. A pair is offered again each step while either side moves.
    return StructuralPair(*a, *b) && a->DetectsCollisions() && b->DetectsCollisions() && ObjectsInteract(*a, *b);
}

namespace {

bool Interact(const ColliderRecord* a, const ColliderRecord* b) {
    if (!a || !b || !a->world) return true;
    return a->world->CollidersInteract(*a, *b);
}

bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    return Interact(RecordOfShape(s0), RecordOfShape(s1));
}

}  // namespace

bool ObjectsInteract(const WorldObject& a, const WorldObject& b) {
    // A body's compound of one child is that collider: filtering the pair here
    // spares the compound algorithm that would reject its only child pair
    // each step (the boxes of one ragdoll ignore each other).
    if (a.colliders.size() != 1 || b.colliders.size() != 1) return true;
    return Interact(a.colliders[0], b.colliders[0]);
}

bool FilteringDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    const WorldObject* wa = ObjectOf(a);
    const WorldObject* wb = ObjectOf(b);
    if (wa && wb) {
        if (!StructuralPair(*wa, *wb)) return false;
        if (!wa->DetectsCollisions() || !wb->DetectsCollisions()) return false;
        if (!ObjectsInteract(*wa, *wb)) return false;
    }
    return btCollisionDispatcher::needsCollision(a, b);
}

namespace {
// Bullet's child-pair hooks are process globals; they are set once while the
// program loads (before any client thread runs) and only read afterwards.
bool SetChildFilters() {
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
    return true;
}
[[maybe_unused]] const bool kChildFiltersInstalled = SetChildFilters();
}  // namespace

bool ChildFiltersInstalled() { return kChildFiltersInstalled; }

}  // namespace engine::physics_detail
