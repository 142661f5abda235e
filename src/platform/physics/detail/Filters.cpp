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
    // Objects without a body both hold null here, so the null test keeps two unrelated ones from
    // counting as parts of one body.
    if (a.body && a.body == b.body) return false;
    if (a.trigger || b.trigger) return a.Moving() || b.Moving();
    return a.Dynamic() || b.Dynamic();
}

namespace {
// Kinds of objects, as filter groups above Bullet's own.
constexpr int kStaticSolid = 1 << 8;
constexpr int kMovingSolid = 1 << 9;  // kinematic bodies, controllers, meshes following a body
constexpr int kDynamicSolid = 1 << 10;
constexpr int kStaticTrigger = 1 << 11;
constexpr int kMovingTrigger = 1 << 12;
constexpr int kAllKinds = kStaticSolid | kMovingSolid | kDynamicSolid | kStaticTrigger | kMovingTrigger;
}  // namespace

int MovingSolidGroup() { return kMovingSolid; }

ClassBits ClassBitsOf(const WorldObject& wo) {
    ClassBits bits;
    if (wo.trigger) {
        bits.group = wo.Moving() ? kMovingTrigger : kStaticTrigger;
    } else {
        bits.group = wo.Dynamic() ? kDynamicSolid : wo.Moving() ? kMovingSolid : kStaticSolid;
    }
    // What each kind meets: solids need a dynamic side, triggers a moving one.
    switch (bits.group) {
        case kStaticSolid: bits.mask = kDynamicSolid | kMovingTrigger; break;
        case kMovingSolid: bits.mask = kDynamicSolid | kStaticTrigger | kMovingTrigger; break;
        case kStaticTrigger: bits.mask = kMovingSolid | kDynamicSolid | kMovingTrigger; break;
        default: bits.mask = kAllKinds; break;
    }
    bits.mask |= btBroadphaseProxy::DefaultFilter;
    return bits;
}

void ApplyClassBits(const WorldObject& wo) {
    btBroadphaseProxy* proxy = wo.object ? wo.object->getBroadphaseHandle() : nullptr;
    if (!proxy) return;
    const ClassBits bits = ClassBitsOf(wo);
    proxy->m_collisionFilterGroup = bits.group;
    proxy->m_collisionFilterMask = bits.mask;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!ClassesMeet(*p0, *p1)) return false;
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
    // A shape without a record, or a record without a world, is not filtered.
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
    if (a && ((a == passedA_ && b == passedB_) || (a == passedB_ && b == passedA_)))
        return btCollisionDispatcher::needsCollision(a, b);
    const WorldObject* wa = ObjectOf(a);
    const WorldObject* wb = ObjectOf(b);
    if (wa && wb) {
        const btBroadphaseProxy* pa = a->getBroadphaseHandle();
        const btBroadphaseProxy* pb = b->getBroadphaseHandle();
        if (pa && pb && !ClassesMeet(*pa, *pb)) return false;
        if (!StructuralPair(*wa, *wb)) return false;
        if (!wa->DetectsCollisions() || !wb->DetectsCollisions()) return false;
        if (!ObjectsInteract(*wa, *wb)) return false;
    }
    return btCollisionDispatcher::needsCollision(a, b);
}

void FilteringDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                                    btDispatcher* dispatcher) {
    ++dispatchPass_;
    btCollisionDispatcher::dispatchAllCollisionPairs(pairCache, info, dispatcher);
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
