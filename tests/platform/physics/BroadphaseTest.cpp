// The broadphase's pair search passes over the subtrees in which no leaf
// changed since the last search. Run beside one made to search every subtree
// each step (its filters change each step), it must hold the same pairs in
// the same order after every step.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include "platform/physics/detail/Broadphase.h"
#include "platform/physics/detail/Filters.h"

using engine::physics_detail::Broadphase;
using engine::physics_detail::FilteringDispatcher;
using engine::physics_detail::MovingSolidGroup;

namespace {

struct Search {
    btDefaultCollisionConfiguration config;
    FilteringDispatcher dispatcher{&config};
    Broadphase broadphase{MovingSolidGroup(), &dispatcher};
    std::vector<btBroadphaseProxy*> proxies;

    ~Search() {
        for (btBroadphaseProxy* p : proxies) broadphase.destroyProxy(p, &dispatcher);
    }
    void Add(const btVector3& centre, float half, bool solid) {
        const btVector3 h(half, half, half);
        const int group = solid ? MovingSolidGroup() : int{btBroadphaseProxy::DefaultFilter};
        const int mask = solid ? int{btBroadphaseProxy::DefaultFilter} : int{btBroadphaseProxy::AllFilter};
        proxies.push_back(broadphase.createProxy(centre - h, centre + h, BOX_SHAPE_PROXYTYPE, nullptr, group, mask,
                                                 &dispatcher));
    }
    void Move(std::size_t i, const btVector3& centre, float half) {
        const btVector3 h(half, half, half);
        broadphase.setAabb(proxies[i], centre - h, centre + h, &dispatcher);
    }
    std::vector<std::pair<int, int>> Pairs() {
        std::vector<std::pair<int, int>> out;
        btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
        for (int i = 0; i < cache->getNumOverlappingPairs(); ++i) {
            const btBroadphasePair& p = cache->getOverlappingPairArrayPtr()[i];
            out.emplace_back(p.m_pProxy0->getUid(), p.m_pProxy1->getUid());
        }
        return out;
    }
};

// The same numbers for both searches.
struct Sequence {
    std::uint32_t state = 12345;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
};

}  // namespace

TEST(BroadphaseTest, ASearchOfTheChangedSubtreesHoldsThePairsOfAWholeSearch) {
    // A grid of objects that never move, movers and moving solids setting
    // off one by one to wander over it in steps small (inside their leaves'
    // margin) and large, each resting now and then long enough to join the
    // fixed objects; later a crowd of fixed objects joins them.
    Search whole;
    Search changed;
    constexpr int kFixed = 64;
    constexpr int kMovers = 40;
    constexpr int kSolids = 24;
    std::vector<btVector3> at;
    for (int i = 0; i < kFixed; ++i) at.emplace_back(float(i % 8) * 2.0f, 0, float(i / 8) * 2.0f);
    for (int i = 0; i < kMovers + kSolids; ++i) at.emplace_back(float(i % 8) * 2.0f + 1, 0, float(i / 8 % 8) * 2.0f + 1);
    for (std::size_t i = 0; i < at.size(); ++i)
        for (Search* s : {&whole, &changed}) s->Add(at[i], 0.6f, i >= kFixed + kMovers);
    Sequence random;
    std::size_t pairsSeen = 0;
    std::size_t pairsChanged = 0;
    std::vector<std::pair<int, int>> before;
    for (int step = 0; step < 120; ++step) {
        // One more sets off at each step.
        const std::size_t moving = std::size_t{kFixed} + static_cast<std::size_t>(step);
        for (std::size_t i = kFixed; i < at.size() && i <= moving; ++i) {
            const float roll = random.Next();
            if (roll < 0.3f) continue;  // rests
            const float reach = roll < 0.8f ? 0.01f : 0.7f;
            at[i] += btVector3(random.Next() - 0.5f, 0, random.Next() - 0.5f) * (2 * reach);
            at[i].setX(btClamped(at[i].x(), btScalar(-1), btScalar(16)));
            at[i].setZ(btClamped(at[i].z(), btScalar(-1), btScalar(16)));
            for (Search* s : {&whole, &changed}) s->Move(i, at[i], 0.6f);
        }
        // A crowd joins later, more than ever changed in one search before.
        if (step == 40)
            for (int i = 0; i < 3 * kFixed; ++i)
                for (Search* s : {&whole, &changed}) s->Add(btVector3(float(i % 16) + 0.5f, 1, float(i / 16) * 1.3f), 0.3f, false);
        whole.dispatcher.FiltersChanged();
        for (Search* s : {&whole, &changed}) s->broadphase.calculateOverlappingPairs(&s->dispatcher);
        const std::vector<std::pair<int, int>> pairs = whole.Pairs();
        ASSERT_EQ(changed.Pairs(), pairs) << "step " << step;
        pairsSeen += pairs.size();
        if (pairs != before) ++pairsChanged;
        before = pairs;
    }
    // The pairs change at most steps.
    EXPECT_GT(pairsSeen, 120u * 20);
    EXPECT_GT(pairsChanged, 100u);
}
