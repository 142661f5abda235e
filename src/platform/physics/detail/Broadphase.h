#pragma once
// Bullet's tree broadphase, with the objects that never touch each other kept
// in a tree of their own.

#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace engine::physics_detail {

class FilteringDispatcher;

// Bullet's pair cache, which asks the pair filter about every overlap the
// search finds, again each step for pairs it already holds (and keeps them
// whatever the answer). A pair it holds is handed back without asking.
class PairCache : public btHashedOverlappingPairCache {
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
};

// Kinematic bodies, character controllers and meshes following a body (the
// "moving solids") never touch one another, yet they crowd together: every
// animated bone of a bot lies inside its capsule and its other bones. In
// Bullet's two trees (moving and fixed) each step's pair search walks those
// crowds and hands every overlap to the filter, which turns them all away.
// Here moving solids live in a third tree, searched each step only against
// the others: the objects that moved are walked against it, and the solids
// that moved against the fixed objects. Pairs, queries and bounds are as in
// Bullet's broadphase; only the pairs that cannot be are never looked at.
// While the filters' answers stand, the walks of all three trees also pass
// over each pair of subtrees in which no leaf changed since the last search:
// every overlap there was offered then, and is held or turned away again.
class Broadphase : public btDbvtBroadphase {
public:
    // The filter group of the moving solids (see ClassBitsOf).
    // `filters`, when given, tells whether the pair filter's answers stood
    // since the last search (see calculateOverlappingPairs).
    explicit Broadphase(int solidGroup, const FilteringDispatcher* filters = nullptr);
    ~Broadphase();
    Broadphase(const Broadphase&) = delete;
    Broadphase& operator=(const Broadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin, const btVector3& aabbMax) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;

    // Moves a proxy whose filter group changed (a body made kinematic or
    // dynamic) to the tree of its new kind; its pairs are looked for again.
    void Regroup(btBroadphaseProxy* proxy);

    // The number of proxies in the moving solids' tree.
    int solidCount() const { return solids_.m_leaves; }

private:
    bool IsSolid(const btDbvtProxy& p) const { return p.stage >= kSolid; }
    void ToSolids(btDbvtProxy& p);
    void FromSolids(btDbvtProxy& p);
    void MarkMoved(btDbvtProxy& p);
    // A solid whose leaf changed (out of its margin, teleported, joined).
    void MarkSolidGrown(btDbvtProxy& p);
    // Bullet's collide (optimising, moving the still to the fixed tree,
    // walking the trees, cleaning up the pairs), with the walks leaving out,
    // when `prune`, every pair of subtrees in which no leaf changed.
    void Collide(btDispatcher* dispatcher, bool prune);
    // Bullet's tree-against-tree walk, in its order (see Collide).
    void Walk(const btDbvtNode* root0, const btDbvtNode* root1, bool prune, btDbvt::ICollide& collector);
    // Marks a leaf and the nodes above it as holding a change (until ClearChanged).
    void MarkChanged(const btDbvtNode* leaf);
    // Marks one node; false when it was marked already.
    bool AddChanged(const btDbvtNode* node);
    void ClearChanged();
    bool Changed(const btDbvtNode* node) const;

    // Stages of moving solids, beyond Bullet's own (which index its lists).
    static constexpr int kSolid = STAGECOUNT + 1;       // in the solids' tree
    static constexpr int kSolidMoved = STAGECOUNT + 2;  // and moved since the last search
    static constexpr int kSolidGrown = STAGECOUNT + 3;  // and its leaf changed since then

    int solidGroup_;
    const FilteringDispatcher* filters_;
    // The filters' epoch at the last search (0: answers not kept).
    int searchedEpoch_ = 0;
    btDbvt solids_;
    std::vector<btDbvtProxy*> movedSolids_;
    // Proxies of Bullet's two trees whose leaf changed since the last search
    // (added, moved out of its margin, moved between the trees).
    std::vector<btDbvtProxy*> changedLeaves_;
    // The nodes holding a changed leaf, during a search: a table of them
    // (2^changedBits_ slots) and the slots they fill.
    std::vector<const btDbvtNode*> changedTable_;
    std::vector<std::size_t> changedSlots_;
    int changedBits_ = 4;
    std::vector<btDbvt::sStkNN> walk_;
    btAlignedObjectArray<const btDbvtNode*> rayStack_;
    btNodeStack walkStack_;  // kept from step to step
};

}  // namespace engine::physics_detail
