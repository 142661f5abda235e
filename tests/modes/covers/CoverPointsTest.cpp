// The cover searches the bot brains ask: distance limits, points in use for
// ten seconds, neighbours handed out instead, random points within a radius.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "modes/bots/covers/kx_AICoverPoint.h"
#include "modes/bots/covers/kx_AICovertPointManager.h"
#include "platform/core/Engine.h"
#include "platform/math/Random.h"

using namespace engine;
using Vantor::kx_AICoverPoint;
using Vantor::kx_AICovertPointManager;

namespace {

// Each test gets its own engine, one manager and a bot at the origin, and the clock moves only
// through Advance. A search that hands out a point also marks it used, so the order of searches
// within a test decides what the later ones return.
class CoverPointsTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = GameObject::Create("Cover Points")->AddComponent<kx_AICovertPointManager>();
        bot = GameObject::Create("Bot")->transform();
        Advance(20);  // well past the first usage window
    }
    // The position is set before the cover component is added. The order of these calls is the
    // order of registration, which settles ties.
    kx_AICoverPoint* Point(const Vector3& position) {
        GameObject* object = GameObject::Create("Cover");
        object->transform()->SetPosition(position);
        return object->AddComponent<kx_AICoverPoint>();
    }
    // Steps of 0.1 s, with any remainder dropped: Advance(11) is 110 ticks.
    void Advance(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 10); i < n; ++i) client.Tick(0.1f);
    }

    // Built with the fixture, so it exists before SetUp creates the first object.
    Engine client{EngineOptions{3, "", false}};
    kx_AICovertPointManager* manager = nullptr;
    Transform* bot = nullptr;
};

TEST_F(CoverPointsTest, TheDistanceLimitIsStrictUnlessForced) {
    kx_AICoverPoint* far = Point({50, 0, 0});
    EXPECT_EQ(manager->GetCloseCover(bot), nullptr) << "exactly 50 away is not below the limit";
    EXPECT_EQ(manager->GetCloseCover(bot, nullptr), nullptr);
    EXPECT_EQ(manager->GetCloseCoverForced(bot), far);
    kx_AICoverPoint* near = Point({0, 0, 49.9f});
    // 49.9 is just under the limit of 50, and the 11 seconds outlast any use left by the forced
    // search.
    Advance(11);
    EXPECT_EQ(manager->GetCloseCover(bot), near);
}

TEST_F(CoverPointsTest, TheNearestWinsAndTheFirstRegisteredWinsATie) {
    kx_AICoverPoint* a = Point({10, 0, 0});
    kx_AICoverPoint* b = Point({-10, 0, 0});
    Point({20, 0, 0});
    // Both a and b are 10 away; a was registered first.
    EXPECT_EQ(manager->GetCloseCover(bot), a);
    EXPECT_EQ(manager->GetCloseCover(bot, a), b) << "the current cover is skipped";
    bot->SetLocalPosition({-5, 0, 0});
    // b was handed out just above and has no neighbours, so without this wait the search would
    // give nothing. From x = -5, b is 5 away and a 15.
    Advance(11);
    EXPECT_EQ(manager->GetCloseCover(bot), b);
}

// Two bots asking within the usage time: the second gets the first free neighbour, or nothing.
TEST_F(CoverPointsTest, APointInUseHandsOutItsFirstFreeNeighbour) {
    kx_AICoverPoint* main = Point({5, 0, 0});
    kx_AICoverPoint* busy = Point({30, 0, 0});
    kx_AICoverPoint* free = Point({35, 0, 0});
    main->NeighbordPoints = {Ref<kx_AICoverPoint>(busy), Ref<kx_AICoverPoint>(free)};
    // Marked by hand, so that the first neighbour in the list is in use while the second is free.
    busy->lastUseTime = Time::time();

    EXPECT_EQ(manager->GetCloseCover(bot), main);
    // Half the usage time: main, 5 away and still the nearest, remains in use, and so does busy.
    Advance(5);
    EXPECT_EQ(manager->GetCloseCover(bot), free) << "the busy neighbour is passed over";
    EXPECT_FLOAT_EQ(free->lastUseTime, Time::time());
    // Every neighbour in use: one of them anyway.
    kx_AICoverPoint* third = manager->GetCloseCover(bot);
    EXPECT_TRUE(third == busy || third == free);

    // At 3 away it is nearer than main, so the searches below meet this point first, and it has no
    // neighbours to offer.
    kx_AICoverPoint* lone = Point({0, 0, -3});
    EXPECT_EQ(manager->GetCloseCover(bot), lone);
    EXPECT_EQ(manager->GetCloseCover(bot), nullptr) << "in use, no neighbours, one bot per cover";
    manager->onlyAllowOneBotPerCover = false;
    EXPECT_EQ(manager->GetCloseCover(bot), lone) << "shared when allowed";
    manager->onlyAllowOneBotPerCover = true;
    // 102 ticks, just over the ten seconds.
    Advance(10.2f);
    EXPECT_EQ(manager->GetCloseCover(bot), lone) << "free again after ten seconds";
}

TEST_F(CoverPointsTest, ARadiusPicksAmongItsPointsOrAnyPointOfTheMap) {
    kx_AICoverPoint* a = Point({2, 0, 0});
    kx_AICoverPoint* b = Point({0, 0, 4});
    kx_AICoverPoint* far = Point({40, 0, 0});
    std::set<kx_AICoverPoint*> inside, anywhere;
    // With 200 draws per radius, a candidate that can be picked is practically certain to turn up.
    // Radius 4 holds a at 2 and b at exactly 4; radius 0.5 holds nothing.
    for (int i = 0; i < 200; ++i) {
        inside.insert(manager->GetCoverOnRadius(bot, 4));
        anywhere.insert(manager->GetCoverOnRadius(bot, 0.5f));
    }
    EXPECT_EQ(inside, (std::set<kx_AICoverPoint*>{a, b})) << "a point at exactly the radius counts";
    EXPECT_EQ(anywhere, (std::set<kx_AICoverPoint*>{a, b, far})) << "an empty radius still returns a point";
    EXPECT_EQ(manager->GetCloseCover(bot), a) << "the radius search never marks a point used";
}

TEST_F(CoverPointsTest, AMapWithoutPointsWarnsAndGivesNothing) {
    LogCapture log;
    EXPECT_EQ(manager->GetCloseCover(bot), nullptr);
    EXPECT_EQ(manager->GetCloseCoverForced(bot), nullptr);
    EXPECT_EQ(manager->GetCoverOnRadius(bot, 10), nullptr);
    EXPECT_EQ(manager->GetCloseCover(bot, nullptr), nullptr);
    // Four searches but three warnings: one of them gives nothing without logging.
    EXPECT_EQ(log.Count("There is no Cover Points for bots in this scene, bots behave will be limited."), 3);
}

TEST_F(CoverPointsTest, DestroyedPointsAndNeighboursAreSkipped) {
    kx_AICoverPoint* near = Point({1, 0, 0});
    kx_AICoverPoint* next = Point({6, 0, 0});
    kx_AICoverPoint* gone = Point({3, 0, 0});
    near->NeighbordPoints = {Ref<kx_AICoverPoint>(gone), Ref<kx_AICoverPoint>(next)};
    // With near in use the search has to turn to its neighbours, where the destroyed one comes
    // first in the list.
    near->lastUseTime = Time::time();
    DestroyImmediate(gone->gameObject());
    EXPECT_EQ(manager->GetCloseCover(bot), next) << "the destroyed neighbour is skipped";
    // The cover objects near and next still exist here; the registry is emptied all the same.
    DestroyImmediate(manager->gameObject());
    EXPECT_TRUE(kx_AICovertPointManager::AllCovers().empty()) << "the registry empties with its manager";
}

// Every neighbour in use: the one handed out is drawn among the live ones, with the draw a list of
// them would take, wherever the destroyed one sits.
TEST_F(CoverPointsTest, ABusyPointsRandomNeighbourIsDrawnAmongTheLiveOnes) {
    for (int gone : {0, 1, 2}) {
        for (int seed : {1, 7, 42, 1234}) {
            kx_AICoverPoint* main = Point({1, 0, 0});
            std::vector<kx_AICoverPoint*> neighbours, live;
            for (int i = 0; i < 3; ++i) neighbours.push_back(Point({30.0f + i, 0, 0}));
            for (kx_AICoverPoint* n : neighbours) {
                main->NeighbordPoints.emplace_back(n);
                n->lastUseTime = Time::time();
            }
            // The clock does not move inside the loop, so main and its neighbours all stay in use
            // for the search.
            main->lastUseTime = Time::time();
            DestroyImmediate(neighbours[gone]->gameObject());
            for (int i = 0; i < 3; ++i)
                if (i != gone) live.push_back(neighbours[i]);
            // The same seed is set twice, so the expected draw and the search's own start from the
            // same state. This holds only while the search makes that one draw over the two live
            // neighbours: with the first destroyed, a draw of 1 means the third.
            Random::InitState(seed);
            kx_AICoverPoint* expected = live[static_cast<std::size_t>(Random::Range(0, 2))];
            Random::InitState(seed);
            EXPECT_EQ(manager->GetCloseCover(bot), expected) << "destroyed neighbour " << gone << ", seed " << seed;
            // Points left behind would disturb the next round: an old main, at the same distance
            // and registered earlier, would win the tie.
            for (kx_AICoverPoint* n : live) DestroyImmediate(n->gameObject());
            DestroyImmediate(main->gameObject());
        }
    }
}

// At the start of a run the clock is below the usage time: a point never handed out is still free.
TEST(CoverPointsStartTest, APointNeverHandedOutIsFreeAtTheStartOfARun) {
    // Its own engine instead of the fixture, whose SetUp already moves the clock on by 20 seconds.
    Engine client{EngineOptions{4, "", false}};
    auto* manager = GameObject::Create("Cover Points")->AddComponent<kx_AICovertPointManager>();
    Transform* bot = GameObject::Create("Bot")->transform();
    GameObject* object = GameObject::Create("Cover");
    object->transform()->SetPosition({3, 0, 0});
    auto* point = object->AddComponent<kx_AICoverPoint>();
    // The clock now reads about 0.1, so a last use taken as time 0 would look recent and the point
    // would wrongly count as in use.
    client.Tick(0.1f);
    EXPECT_EQ(manager->GetCloseCover(bot), point);
    EXPECT_EQ(manager->GetCloseCover(bot), nullptr) << "now in use";
}

}  // namespace
