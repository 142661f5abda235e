#include "platform/physics/detail/Broadphase.h"

#include <algorithm>
#include <climits>
#include <cstdint>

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
    : btDbvtBroadphase(new PairCache), solidGroup_(solidGroup), filters_(filters), changedTable_(16, nullptr) {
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
    else changedLeaves_.push_back(proxy);
    return proxy;
}

void Broadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    std::erase(changedLeaves_, proxy);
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
        // Bullet moves the leaf to the moving tree, or leaves it as it was
        // when the bounds stay inside its margin.
        const bool wasFixed = proxy->stage == STAGECOUNT;
        const btDbvtVolume before = proxy->leaf->volume;
        btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
        if (wasFixed || NotEqual(before, proxy->leaf->volume)) changedLeaves_.push_back(proxy);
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
    changedLeaves_.push_back(&p);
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
    Collide(dispatcher, sameEpoch);
    solids_.optimizeIncremental(1 + (solids_.m_leaves * m_dupdates) / 100);
    PairCollector collector;
    collector.broadphase = this;
    // What moved among the others against every solid; the solids that
    // moved against the others that did not.
    if (sameEpoch)
        for (btDbvtProxy* p : movedSolids_)
            if (p->stage == kSolidGrown) MarkChanged(p->leaf);
    Walk(m_sets[0].m_root, solids_.m_root, sameEpoch, collector);
    ClearChanged();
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

void Broadphase::MarkChanged(const btDbvtNode* leaf) {
    // A node marked already has its ancestors marked.
    for (const btDbvtNode* n = leaf; n; n = n->parent)
        if (!AddChanged(n)) return;
}

namespace {
std::size_t Slot(const btDbvtNode* node, int bits) {
    const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(node) >> 4);
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}
}  // namespace

bool Broadphase::AddChanged(const btDbvtNode* node) {
    // An open-addressed table at most half full: the walks ask about most
    // nodes they pass.
    if (2 * (changedSlots_.size() + 1) > changedTable_.size()) {
        std::vector<const btDbvtNode*> held;
        held.reserve(changedSlots_.size());
        for (std::size_t slot : changedSlots_) held.push_back(changedTable_[slot]);
        ++changedBits_;
        changedTable_.assign(std::size_t{1} << changedBits_, nullptr);
        changedSlots_.clear();
        for (const btDbvtNode* n : held) AddChanged(n);
    }
    const std::size_t mask = changedTable_.size() - 1;
    std::size_t i = Slot(node, changedBits_);
    for (; changedTable_[i]; i = (i + 1) & mask)
        if (changedTable_[i] == node) return false;
    changedTable_[i] = node;
    changedSlots_.push_back(i);
    return true;
}

void Broadphase::ClearChanged() {
    for (std::size_t slot : changedSlots_) changedTable_[slot] = nullptr;
    changedSlots_.clear();
}

bool Broadphase::Changed(const btDbvtNode* node) const {
    const std::size_t mask = changedTable_.size() - 1;
    for (std::size_t i = Slot(node, changedBits_);; i = (i + 1) & mask) {
        if (changedTable_[i] == node) return true;
        if (!changedTable_[i]) return false;
    }
}

void Broadphase::Collide(btDispatcher* dispatcher, bool prune) {
    m_sets[0].optimizeIncremental(1 + (m_sets[0].m_leaves * m_dupdates) / 100);
    if (m_fixedleft) {
        const int count = 1 + (m_sets[1].m_leaves * m_fupdates) / 100;
        m_sets[1].optimizeIncremental(count);
        m_fixedleft = std::max(0, m_fixedleft - count);
    }
    // What has not moved for the stages' round goes to the fixed tree, with
    // its bounds as they are (no margin).
    m_stageCurrent = (m_stageCurrent + 1) % STAGECOUNT;
    if (btDbvtProxy* current = m_stageRoots[m_stageCurrent]) {
        do {
            btDbvtProxy* next = current->links[1];
            ListRemove(current, m_stageRoots[current->stage]);
            ListAppend(current, m_stageRoots[STAGECOUNT]);
            m_sets[0].remove(current->leaf);
            const btDbvtVolume aabb = btDbvtVolume::FromMM(current->m_aabbMin, current->m_aabbMax);
            current->leaf = m_sets[1].insert(aabb, current);
            current->stage = STAGECOUNT;
            changedLeaves_.push_back(current);
            current = next;
        } while (current);
        m_fixedleft = m_sets[1].m_leaves;
        m_needcleanup = true;
    }
    // Two leaves neither of which changed since the last search overlapped
    // then as they do now, and were offered to the pair cache: it holds the
    // pair still (only the clean-up below drops pairs whose leaves came apart)
    // or the filter turned it away and, in the same epoch, would again.
    if (prune)
        for (btDbvtProxy* p : changedLeaves_)
            if (!IsSolid(*p)) MarkChanged(p->leaf);
    changedLeaves_.clear();
    PairCollector collector;
    collector.broadphase = this;
    Walk(m_sets[0].m_root, m_sets[1].m_root, prune, collector);
    Walk(m_sets[0].m_root, m_sets[0].m_root, prune, collector);
    // Pairs whose leaves no longer overlap leave the cache.
    if (m_needcleanup) {
        btBroadphasePairArray& pairs = m_paircache->getOverlappingPairArray();
        if (pairs.size() > 0) {
            int ni = std::min(pairs.size(), std::max(m_newpairs, (pairs.size() * m_cupdates) / 100));
            for (int i = 0; i < ni; ++i) {
                btBroadphasePair& p = pairs[(m_cid + i) % pairs.size()];
                auto* pa = static_cast<btDbvtProxy*>(p.m_pProxy0);
                auto* pb = static_cast<btDbvtProxy*>(p.m_pProxy1);
                if (!Intersect(pa->leaf->volume, pb->leaf->volume)) {
                    m_paircache->removeOverlappingPair(pa, pb, dispatcher);
                    --ni;
                    --i;
                }
            }
            m_cid = pairs.size() > 0 ? (m_cid + ni) % pairs.size() : 0;
        }
    }
    ++m_pid;
    m_newpairs = 1;
    m_needcleanup = false;
    m_updates_ratio = m_updates_call > 0 ? static_cast<btScalar>(m_updates_done) / static_cast<btScalar>(m_updates_call) : 0;
    m_updates_done /= 2;
    m_updates_call /= 2;
}

void Broadphase::Walk(const btDbvtNode* root0, const btDbvtNode* root1, bool prune, btDbvt::ICollide& collector) {
    if (!root0 || !root1) return;
    walk_.clear();
    walk_.emplace_back(root0, root1);
    while (!walk_.empty()) {
        const btDbvt::sStkNN p = walk_.back();
        walk_.pop_back();
        if (prune && !Changed(p.a) && (p.a == p.b || !Changed(p.b))) continue;
        if (p.a == p.b) {
            if (p.a->isinternal()) {
                walk_.emplace_back(p.a->childs[0], p.a->childs[0]);
                walk_.emplace_back(p.a->childs[1], p.a->childs[1]);
                walk_.emplace_back(p.a->childs[0], p.a->childs[1]);
            }
        } else if (Intersect(p.a->volume, p.b->volume)) {
            if (p.a->isinternal()) {
                if (p.b->isinternal()) {
                    walk_.emplace_back(p.a->childs[0], p.b->childs[0]);
                    walk_.emplace_back(p.a->childs[1], p.b->childs[0]);
                    walk_.emplace_back(p.a->childs[0], p.b->childs[1]);
                    walk_.emplace_back(p.a->childs[1], p.b->childs[1]);
                } else {
                    walk_.emplace_back(p.a->childs[0], p.b);
                    walk_.emplace_back(p.a->childs[1], p.b);
                }
            } else if (p.b->isinternal()) {
                walk_.emplace_back(p.a, p.b->childs[0]);
                walk_.emplace_back(p.a, p.b->childs[1]);
            } else {
                collector.Process(p.a, p.b);
            }
        }
    }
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
