#include "platform/physics/detail/Broadphase.h"

#include <algorithm>
#include <climits>

#include "platform/physics/detail/Filters.h"

namespace engine::physics_detail {

namespace {

// Bullet's lists of proxies by stage, linked through the proxies.
void ListAppend(btDbvtProxy* item, btDbvtProxy*& list) {
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list) list->links[0] = item;
    list = item;
}

void ListRemove(btDbvtProxy* item, btDbvtProxy*& list) {
    if (item->links[0]) item->links[0]->links[1] = item->links[1];
    else list = item->links[1];
    if (item->links[1]) item->links[1]->links[0] = item->links[0];
    item->links[0] = item->links[1] = nullptr;
}

// Hands each overlap of two leaves to the pair cache, as Bullet's own search does.
struct PairCollector : btDbvt::ICollide {
    btDbvtBroadphase* broadphase = nullptr;
    const btDbvtNode* leaf = nullptr;
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        if (a == b) return;
        broadphase->m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(a->data),
                                                    static_cast<btDbvtProxy*>(b->data));
        ++broadphase->m_newpairs;
    }
    void Process(const btDbvtNode* n) override { Process(n, leaf); }
};

struct RayCollector : btDbvt::ICollide {
    btBroadphaseRayCallback* callback = nullptr;
    void Process(const btDbvtNode* leaf) override { callback->process(static_cast<btDbvtProxy*>(leaf->data)); }
};

struct AabbCollector : btDbvt::ICollide {
    btBroadphaseAabbCallback* callback = nullptr;
    void Process(const btDbvtNode* leaf) override { callback->process(static_cast<btDbvtProxy*>(leaf->data)); }
};

}  // namespace

btBroadphasePair* PairCache::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
    if (btBroadphasePair* held = findPair(proxy0, proxy1)) return held;
    return btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
}

// The base keeps a pair cache it was handed; this one owns it (see the destructor).
Broadphase::Broadphase(int solidGroup, const FilteringDispatcher* filters)
    : btDbvtBroadphase(new PairCache), solidGroup_(solidGroup), filters_(filters) {
    // New pairs are looked for once a step, over the whole tree, rather than
    // each time an object's bounds move: animated bones move every frame and
    // queries between steps read the tree, not the pairs.
    m_deferedcollide = true;
}

Broadphase::~Broadphase() { delete static_cast<PairCache*>(m_paircache); }

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                           void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                           btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(btDbvtBroadphase::createProxy(
        aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher));
    if (collisionFilterGroup == solidGroup_) ToSolids(*proxy);
    return proxy;
}

void Broadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    if (!IsSolid(*proxy)) {
        btDbvtBroadphase::destroyProxy(proxy, dispatcher);
        return;
    }
    if (proxy->stage != kSolid) movedSolids_.erase(std::find(movedSolids_.begin(), movedSolids_.end(), proxy));
    solids_.remove(proxy->leaf);
    m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
    btAlignedFree(proxy);
    m_needcleanup = true;
}

void Broadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    if (!IsSolid(*proxy)) {
        btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    // As a proxy of Bullet's moving tree: its leaf keeps a margin, so small
    // moves leave the tree as it is.
    btDbvtVolume aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
    if (Intersect(proxy->leaf->volume, aabb)) {
        btVector3 velocity = (aabbMax - aabbMin) / 2 * m_prediction;
        const btVector3 delta = aabbMin - proxy->m_aabbMin;
        for (int i = 0; i < 3; ++i)
            if (delta[i] < 0) velocity[i] = -velocity[i];
        if (solids_.update(proxy->leaf, aabb, velocity, gDbvtMargin)) MarkSolidGrown(*proxy);
    } else {
        solids_.update(proxy->leaf, aabb);
        MarkSolidGrown(*proxy);
    }
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    MarkMoved(*proxy);
    m_needcleanup = true;
}

void Broadphase::MarkMoved(btDbvtProxy& p) {
    if (p.stage != kSolid) return;
    p.stage = kSolidMoved;
    movedSolids_.push_back(&p);
}

void Broadphase::MarkSolidGrown(btDbvtProxy& p) {
    MarkMoved(p);
    p.stage = kSolidGrown;
}

void Broadphase::ToSolids(btDbvtProxy& p) {
    btDbvtVolume aabb = btDbvtVolume::FromMM(p.m_aabbMin, p.m_aabbMax);
    m_sets[p.stage == STAGECOUNT ? 1 : 0].remove(p.leaf);
    ListRemove(&p, m_stageRoots[p.stage]);
    p.leaf = solids_.insert(aabb, &p);
    p.stage = kSolid;
    MarkSolidGrown(p);
}

void Broadphase::FromSolids(btDbvtProxy& p) {
    if (p.stage != kSolid) movedSolids_.erase(std::find(movedSolids_.begin(), movedSolids_.end(), &p));
    btDbvtVolume aabb = btDbvtVolume::FromMM(p.m_aabbMin, p.m_aabbMax);
    solids_.remove(p.leaf);
    p.leaf = m_sets[0].insert(aabb, &p);
    p.stage = m_stageCurrent;
    ListAppend(&p, m_stageRoots[m_stageCurrent]);
    m_needcleanup = true;
}

void Broadphase::Regroup(btBroadphaseProxy* absproxy) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    if (!proxy) return;
    const bool solid = proxy->m_collisionFilterGroup == solidGroup_;
    if (solid && !IsSolid(*proxy)) ToSolids(*proxy);
    else if (!solid && IsSolid(*proxy)) FromSolids(*proxy);
}

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // While the filters' epoch holds, a moved solid whose leaf stayed as it
    // was (it moved inside its margin) meets nothing new in the fixed tree:
    // every overlap it has there was offered when one of the two leaves last
    // changed, and the filter would answer as it did then.
    const int epoch = filters_ ? filters_->answerEpoch() : 0;
    const bool sameEpoch = epoch != 0 && epoch == searchedEpoch_;
    searchedEpoch_ = epoch;
    // Bullet's search of its own trees, with the pairs cleaned up of every
    // pair whose bounds came apart at each step, as it does while the
    // solids' crowds hand it more overlaps than there are pairs.
    m_newpairs = INT_MAX / 2;
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    solids_.optimizeIncremental(1 + (solids_.m_leaves * m_dupdates) / 100);
    PairCollector collector;
    collector.broadphase = this;
    // What moved among the others against every solid; the solids that
    // moved against the others that did not.
    if (m_sets[0].m_root && solids_.m_root) solids_.collideTTpersistentStack(m_sets[0].m_root, solids_.m_root, collector);
    for (btDbvtProxy* p : movedSolids_) {
        const bool grown = p->stage == kSolidGrown;
        p->stage = kSolid;
        if (!m_sets[1].m_root || (sameEpoch && !grown)) continue;
        collector.leaf = p->leaf;
        m_sets[1].collideTVNoStackAlloc(m_sets[1].m_root, p->leaf->volume, walkStack_, collector);
    }
    movedSolids_.clear();
    m_newpairs = 1;
}

void Broadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                         const btVector3& aabbMin, const btVector3& aabbMax) {
    btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
    if (!solids_.m_root) return;
    RayCollector collector;
    collector.callback = &rayCallback;
    solids_.rayTestInternal(solids_.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse, rayCallback.m_signs,
                            rayCallback.m_lambda_max, aabbMin, aabbMax, rayStack_, collector);
}

void Broadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
    btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
    if (!solids_.m_root) return;
    AabbCollector collector;
    collector.callback = &callback;
    solids_.collideTV(solids_.m_root, btDbvtVolume::FromMM(aabbMin, aabbMax), collector);
}

void Broadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    btDbvtBroadphase::getBroadphaseAabb(aabbMin, aabbMax);
    if (!solids_.m_root) return;
    const btDbvtVolume& v = solids_.m_root->volume;
    if (m_sets[0].m_root || m_sets[1].m_root) {
        aabbMin.setMin(v.Mins());
        aabbMax.setMax(v.Maxs());
    } else {
        aabbMin = v.Mins();
        aabbMax = v.Maxs();
    }
}

}  // namespace engine::physics_detail
