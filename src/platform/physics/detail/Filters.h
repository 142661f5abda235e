#pragma once
// Collision filtering between world objects and between the colliders inside
// compound bodies.

#include <cstdint>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/detail/Records.h"

namespace engine::physics_detail {

inline WorldObject* ObjectOf(const btCollisionObject* o) {
    return o ? static_cast<WorldObject*>(o->getUserPointer()) : nullptr;
}
inline ColliderRecord* RecordOfShape(const btCollisionShape* s) {
    return s ? static_cast<ColliderRecord*>(s->getUserPointer()) : nullptr;
}

// Whether two objects can touch at all, from what they are: parts of one body
// never do; a trigger needs something that moves; solids need a dynamic body.
bool StructuralPair(const WorldObject& a, const WorldObject& b);

// The same rule, but for parts of one body, as broadphase filter bits kept in
// the proxies the broadphase walks: most pairs it finds (the bones of the
// living, all kinematic) are turned away without reading the objects. A
// proxy's group is its kind; its mask the kinds it can touch and Bullet's
// default group, so that queries still see every object.
struct ClassBits {
    int group = 0;
    int mask = 0;
};
ClassBits ClassBitsOf(const WorldObject& wo);
// The group of kinematic bodies, controllers and meshes following a body,
// which meet neither each other nor static solids.
int MovingSolidGroup();
// Puts an object's bits on its proxy again (a body made dynamic or kinematic).
void ApplyClassBits(const WorldObject& wo);
inline bool ClassesMeet(const btBroadphaseProxy& a, const btBroadphaseProxy& b) {
    return (a.m_collisionFilterGroup & b.m_collisionFilterMask) != 0 &&
           (b.m_collisionFilterGroup & a.m_collisionFilterMask) != 0;
}

// Whether the layer matrix and ignored pairs let two objects touch, decided
// here for objects of one collider each (most bodies, every static collider);
// bodies of several colliders are filtered child by child in the narrowphase.
bool ObjectsInteract(const WorldObject& a, const WorldObject& b);

// Rejects impossible pairs when the broadphase finds them.
class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Applies the structural rule, the layer matrix and ignored pairs every step.
class FilteringDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

    // A cached pair's filter answer holds until something the filters read
    // changes (ignored pairs or layers, a body's kind, detectCollisions):
    // each change starts a new epoch. With layers in use answers are not kept
    // (an object's layer changes unannounced).
    void FiltersChanged() {
        if (++filterEpoch_ == 0) filterEpoch_ = 1;
    }
    void SetKeepAnswers(bool keep) { keepAnswers_ = keep; }
    // The epoch a pair's answer may be stored under; 0 when none is kept.
    int answerEpoch() const { return keepAnswers_ ? filterEpoch_ : 0; }

    // While the step's near callback hands Bullet a pair the filters let
    // through (just now or by the answer kept for this epoch), the collision
    // test Bullet asks for those two objects checks only what the filters
    // do not: whether either is awake.
    void BeginPassedPair(const btCollisionObject* a, const btCollisionObject* b) {
        passedA_ = a;
        passedB_ = b;
    }
    void EndPassedPair() { passedA_ = passedB_ = nullptr; }

    void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;
    // Counts the passes over the pairs: objects stay put during one.
    std::uint64_t dispatchPass() const { return dispatchPass_; }

private:
    std::uint64_t dispatchPass_ = 0;
    const btCollisionObject* passedA_ = nullptr;
    const btCollisionObject* passedB_ = nullptr;
    int filterEpoch_ = 1;
    bool keepAnswers_ = true;
};

// The compound-child filters are installed when the program loads.
bool ChildFiltersInstalled();

}  // namespace engine::physics_detail
