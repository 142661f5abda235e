// The purchasable side rooms of Compound: an unlock that opens the doorway on
// every client (once, even though the unlocking client hears its own
// message), the doorway closed to zombies on the navigation mesh until then,
// and a newcomer's sync that opens exactly the areas open at the master.

#include "content/zombies/ZombieDefences.h"
#include "modes/zombies/DefencesScenario.h"
#include "platform/navigation/NavMesh.h"

using namespace Vantor;
using namespace zombietest;
using engine::Vector3;

namespace {

class PurchasableAreaTest : public DefencesScenario {
protected:
    // How close to `to` (by default the middle of the west side room) a path from the hall ends.
    float PathMiss(int i, Vector3 to = Vector3(-9.5f, 0, 0)) {
        return Get<float>(i, [to] {
            engine::NavMeshPath path;
            const Vector3 room = to;
            if (!engine::NavMesh::CalculatePath(Vector3(0, 0, 0), room, engine::NavMesh::AllAreas, path) ||
                path.corners.empty())
                return 1e9f;
            const Vector3 end = path.corners.back();
            return Vector3::Distance(Vector3(end.x, 0, end.z), room);
        });
    }
    std::vector<int> Reactions(int i) {
        return Get<std::vector<int>>(i, [] {
            std::vector<int> out;
            for (const auto& [id, area] : kx_PurchasableAreaManager::Instance()->allAreas)
                out.push_back(area ? area->unlockReactions() : -1);
            return out;
        });
    }
};

TEST_F(PurchasableAreaTest, AnUnlockOpensTheDoorwayEverywhereOnceAndASecondSendsNothing) {
    Play(2, 9);
    Record(2);
    harness->StepFrames(5);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Get<int>(i, [] { return static_cast<int>(kx_PurchasableAreaManager::Instance()->allAreas.size()); }), 2);
        EXPECT_GT(PathMiss(i), 2.0f) << "no path enters the locked side room on client " << i;
        EXPECT_LT(PathMiss(i, Vector3(0, 0, -15)), 0.5f) << "the hall stays open to the yard on client " << i;
    }
    // B looks at the west doorway and unlocks it twice.
    Do(1, [] {
        Area(0)->OnRayDetectedByPlayer();
        Area(0)->UnlockArea();
        Area(0)->UnlockArea();
    });
    EXPECT_FALSE(Get<bool>(1, [] { return Area(0)->isFocused; }));
    harness->StepFrames(5);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(AreaCommands(i, 0), 1) << i;
        EXPECT_TRUE(Get<bool>(i, [] { return Area(0)->IsUnlocked; })) << i;
        EXPECT_EQ(Reactions(i), (std::vector<int>{1, 0})) << "B heard its own unlock as well: " << i;
        EXPECT_FALSE(Get<bool>(i, [] { return Area(0)->transform()->Find("Blocker")->gameObject()->activeSelf(); })) << i;
        EXPECT_LT(PathMiss(i), 0.5f) << "a path enters the open side room on client " << i;
    }
    // An open area takes no focus.
    Do(0, [] { Area(0)->OnRayDetectedByPlayer(); });
    EXPECT_FALSE(Get<bool>(0, [] { return Area(0)->isFocused; }));
}

TEST_F(PurchasableAreaTest, LookingAtALockedDoorwayAndPressingInteractOpensIt) {
    Play(1, 9);
    Record(1);
    harness->StepFrames(5);
    Do(0, [] { Area(1)->OnRayDetectedByPlayer(); });
    harness->StepFrames(2);
    EXPECT_EQ(Prompt(0), "TO OPEN");
    InteractKey(0, true);
    harness->StepFrames(3);
    InteractKey(0, false);
    harness->StepFrames(3);
    EXPECT_TRUE(Get<bool>(0, [] { return Area(1)->IsUnlocked; }));
    EXPECT_EQ(AreaCommands(0, 0), 1);
    EXPECT_EQ(Prompt(0), "") << "an open area shows no prompt";
}

TEST_F(PurchasableAreaTest, ANewcomersSyncOpensExactlyTheAreasOpenAtTheMaster) {
    Play(2, 9);
    harness->StepFrames(5);
    // Five areas on both: the map's two and three of the fixture, in the same order.
    for (int i = 0; i < 2; ++i)
        Do(i, [] {
            for (int n = 0; n < 3; ++n)
                engine::GameObject::Create("Fixture Area")->AddComponent<kx_PurchasableArea>();
        });
    harness->StepFrames(2);
    Do(0, [] {
        Area(1)->SetUnlock();
        Area(3)->SetUnlock();
    });
    const auto sync = std::make_shared<engine::net::NetHashtable>();
    Do(0, [sync] { *sync = kx_PurchasableAreaManager::Instance()->SyncData(); });
    const auto* ids = sync->Find("idCount")->Get<engine::net::NetArray>();
    const auto* flags = sync->Find("unlocked")->Get<engine::net::NetArray>();
    ASSERT_TRUE(ids && flags);
    ASSERT_EQ(ids->size(), 5u);
    std::vector<bool> open;
    for (const auto& v : *flags) open.push_back(v.ValueOr<bool>(false));
    EXPECT_EQ(open, (std::vector<bool>{false, true, false, true, false}));

    const int master = Actor(0), other = Actor(1);
    Do(1, [sync, other] { kx_PurchasableAreaManager::Instance()->OnMessage(*sync, other); });
    EXPECT_EQ(Reactions(1), (std::vector<int>{0, 0, 0, 0, 0})) << "a sync not from the master";
    for (int twice = 0; twice < 2; ++twice)
        Do(1, [sync, master] { kx_PurchasableAreaManager::Instance()->OnMessage(*sync, master); });
    EXPECT_EQ(Reactions(1), (std::vector<int>{0, 1, 0, 1, 0}));
    EXPECT_TRUE(Get<bool>(1, [] { return Area(1)->IsUnlocked && !Area(0)->IsUnlocked; }));

    // A bad sync: the common length applies, the wrong entry is skipped.
    Do(1, [master] {
        using engine::net::NetArray;
        using engine::net::NetValue;
        engine::net::NetHashtable data{{engine::net::NetKey(std::uint8_t{191}), NetValue(std::uint8_t{1})},
                                       {"idCount", NetValue(NetArray{NetValue(std::int32_t{0}), NetValue("2"),
                                                                     NetValue(std::int32_t{4})})},
                                       {"unlocked", NetValue(NetArray{NetValue(true), NetValue(true)})}};
        kx_PurchasableAreaManager::Instance()->OnMessage(data, master);
        kx_PurchasableAreaManager::Instance()->OnMessage({{"areaID", NetValue(std::int32_t{2})}}, master);
    });
    EXPECT_EQ(Reactions(1), (std::vector<int>{1, 1, 0, 1, 0}));
    EXPECT_GE(Count(1, "Area message from player"), 3);
}

}  // namespace
