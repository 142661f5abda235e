// The map's network items on three clients playing Depot (p0 and p2 in Team1,
// p1 in Team2): pickups and their conditions, respawns, announcements of
// items made at run time, authority, thrown kits and the supply drop.

#include "LevelScenario.h"
#include "content/level/LevelTemplates.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "match/level/kx_DropDelivery.h"
#include "match/level/kx_DropCaller.h"
#include "match/level/kx_ItemManager.h"
#include "match/level/kx_Pickups.h"
#include "match/level/kx_ThrowKits.h"
#include "platform/core/Templates.h"
#include "platform/ui/Text.h"

using namespace Vantor;
using engine::Vector3;
using engine::net::NetHashtable;
using engine::net::NetValue;

namespace {

class ItemsScenario : public leveltest::LevelScenario {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Play({Team::Team1, Team::Team2, Team::Team1})); }

    static kx_ItemManager* Items() { return dynamic_cast<kx_ItemManager*>(kx_ItemManagerBase::Instance()); }
    static kx_NetworkItem* Item(const std::string& name) { return Items() ? Items()->Find(name) : nullptr; }
    // Whether client i shows the item (-1: it has no such item).
    int Shown(int i, const std::string& name) {
        return Get<int>(i, [&] {
            kx_NetworkItem* item = Item(name);
            return item ? (item->gameObject()->activeSelf() ? 1 : 0) : -1;
        });
    }
    bool ShownEverywhere(const std::string& name, int shown) {
        for (int i = 0; i < harness->size(); ++i)
            if (Shown(i, name) != shown) return false;
        return true;
    }
    // Client i's player walks onto the item and away again.
    void Touch(int i, const std::string& name) {
        const Vector3 at = Get<Vector3>(i, [&] { return Item(name)->transform()->position(); });
        Teleport(i, at + Vector3{0, 0.1f, 0}, 4);
        Teleport(i, {0, 0.1f, -15}, 4);
    }
    int Armour(int i) { return Get<int>(i, [] { return LocalHealth()->GetArmor(); }); }
    int Health(int i) { return Get<int>(i, [] { return LocalHealth()->GetHealth(); }); }
    static int CountNamed(const std::string& name) {
        int n = 0;
        for (auto* item : engine::FindObjectsOfType<kx_NetworkItem>(true)) n += item->gameObject()->name() == name;
        return n;
    }
};

}  // namespace

TEST_F(ItemsScenario, KitsGiveOnlyWhatIsMissingAndComeBackEverywhereAfterTwelveSeconds) {
    // Full armour: the kit stays and nothing is given.
    ASSERT_EQ(Armour(0), 50);
    Touch(0, "Armor Kit 1");
    Steps(10);
    EXPECT_EQ(Armour(0), 50);
    EXPECT_TRUE(ShownEverywhere("Armor Kit 1", 1));

    // With armour missing the kit gives 25 and goes away on every client.
    Do(0, [] { LocalHealth()->SetArmor(10, true); });
    Touch(0, "Armor Kit 1");
    Steps(10);
    EXPECT_EQ(Armour(0), 35);
    EXPECT_TRUE(ShownEverywhere("Armor Kit 1", 0));
    // The map's item needs no respawn delay of its own: the manager's 12 s.
    Seconds(10.5f);
    EXPECT_TRUE(ShownEverywhere("Armor Kit 1", 0));
    Seconds(2.5f);
    EXPECT_TRUE(ShownEverywhere("Armor Kit 1", 1));

    // A medical kit on a client with full health stays; below it, it heals.
    Touch(1, "Medical Kit 2");
    Steps(10);
    EXPECT_TRUE(ShownEverywhere("Medical Kit 2", 1));
    Do(1, [] { LocalHealth()->SetHealth(40, true); });
    Touch(1, "Medical Kit 2");
    Steps(10);
    EXPECT_EQ(Health(1), 65);
    EXPECT_TRUE(ShownEverywhere("Medical Kit 2", 0));
    ExpectNoExceptions();
}

TEST_F(ItemsScenario, AmmunitionBoxesAskTheirGunAndARefusalLeavesTheBox) {
    // The last listener answers for the equipped gun: it records what it was offered.
    auto offered = std::make_shared<std::vector<int>>();
    auto accept = std::make_shared<bool>(false);
    Do(2, [&] {
        kx_EventHandler::onAmmoPickUp.Add(nullptr, [offered, accept](int, int, int gun) {
            offered->push_back(gun);
            return *accept;
        });
    });
    Touch(2, "Ammo Box 1");
    Steps(10);
    EXPECT_EQ(*offered, std::vector<int>{-1}) << "a global box offers any gun";
    EXPECT_TRUE(ShownEverywhere("Ammo Box 1", 1)) << "refused: the box stays";

    Do(2, [] {
        auto* box = static_cast<kx_Ammo*>(Item("Ammo Box 1"));
        box->isGlobal = false;
        box->ForGun = 7;
    });
    *accept = true;
    Touch(2, "Ammo Box 1");
    Steps(10);
    EXPECT_EQ(offered->back(), 7) << "isGlobal off: only the box's gun";
    EXPECT_TRUE(ShownEverywhere("Ammo Box 1", 0));
    ExpectNoExceptions();
}

TEST_F(ItemsScenario, RecordsDueInOneSlowTickAllReturnInIt) {
    Do(0, [] {
        Items()->RespawnAfter(Item("Medical Kit 1"), 2);
        Items()->RespawnAfter(Item("Medical Kit 3"), 2);
        Items()->RespawnAfter(Item("Ammo Box 5"), 20);
    });
    Steps(10);
    ASSERT_TRUE(ShownEverywhere("Medical Kit 1", 0));
    ASSERT_TRUE(ShownEverywhere("Medical Kit 3", 0));
    // Frame by frame: the first one back brings the other in the same frame.
    ASSERT_TRUE(harness->StepUntil([&] { return Shown(0, "Medical Kit 1") == 1 || Shown(0, "Medical Kit 3") == 1; },
                                   60 * 5));
    EXPECT_EQ(Shown(0, "Medical Kit 1"), 1);
    EXPECT_EQ(Shown(0, "Medical Kit 3"), 1);
    EXPECT_EQ(Shown(0, "Ammo Box 5"), 0) << "a later record stays";
    EXPECT_EQ(Get<int>(0, [] { return static_cast<int>(Items()->respawnItems.size()); }), 1);
}

TEST_F(ItemsScenario, RunTimeItemsAreAnnouncedOnceAndMapItemsNever) {
    // The map's items carry the file's names on every client and were never announced.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Count(i, "is not listed in the kx_ItemManager"), 0);
        EXPECT_EQ(Shown(i, "Armor Kit 3"), 1);
    }
    // A kit the master makes at run time reaches the others by event 111.
    const std::string name = Get<std::string>(0, [] {
        auto* kit = engine::Templates::Instantiate(content::level::kSupplyMedicalKit, Vector3{20, 0, 20},
                                                   engine::Quaternion::identity());
        return kit->GetComponent<kx_NetworkItem>()->ItemName();
    });
    Steps(10);
    EXPECT_NE(name.find("Supply Medical Kit ["), std::string::npos) << name;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Shown(i, name), 1) << "client " << i;
        EXPECT_EQ(Get<int>(i, [&] { return CountNamed(name); }), 1) << "the creator ignores its own 111; client " << i;
    }
    EXPECT_EQ(Get<int>(1, [&] { return Item(name)->OwnerActorID; }),
              Get<int>(0, [] { return Net().LocalPlayer()->actorNumber(); }));

    // A second entry under a taken name keeps the first.
    Do(1, [&] {
        kx_NetworkItem* first = Item(name);
        kx_NetworkItem* other = Item("Armor Kit 2");
        Items()->PoolItem(name, other);
        EXPECT_EQ(Item(name), first);
    });

    // Taken on one client, gone on all (it does not respawn: destroyed).
    Do(2, [] { LocalHealth()->SetHealth(50, true); });
    Teleport(2, Get<Vector3>(2, [&] { return Item(name)->transform()->position(); }), 10);
    EXPECT_EQ(Health(2), 75);
    Teleport(2, {0, 0.1f, -15});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(i, name), -1) << "client " << i;
    ExpectNoExceptions();
}

// Items placed by anyone but the master, or announced in another's name, and changes from a
// player not authorized for the item: nothing happens anywhere, one line per sender.
TEST_F(ItemsScenario, ItemsPlacedOrSwitchedByPlayersWithoutTheRightChangeNothing) {
    const std::string placed = Get<std::string>(1, [] {
        auto* kit = engine::Templates::Instantiate(content::level::kSupplyMedicalKit, Vector3{20, 0, 20},
                                                   engine::Quaternion::identity());
        return kit->GetComponent<kx_NetworkItem>()->ItemName();
    });
    const int master = Get<int>(0, [] { return Net().LocalPlayer()->actorNumber(); });
    Do(2, [master] {
        NetHashtable forged{{"prefab", NetValue(std::string(content::level::kSupplyMedicalKit))},
                            {"name", NetValue(std::string("Supply Medical Kit [forged]"))},
                            {"actorID", NetValue(static_cast<std::int32_t>(master))},
                            {"position", NetValue(Vector3{21, 0, 20})},
                            {"rotation", NetValue(engine::Quaternion::identity())}};
        kx_RoomNetwork::Instance()->SendDataOverNetwork(EventCodes::NetworkItemCreated, forged);
        kx_RoomNetwork::Instance()->SendDataOverNetwork(EventCodes::NetworkItemCreated, forged);
    });
    Steps(10);
    for (int i : {0, 2}) EXPECT_EQ(Shown(i, placed), -1) << "client " << i;
    for (int i : {0, 1}) EXPECT_EQ(Shown(i, "Supply Medical Kit [forged]"), -1) << "client " << i;
    // Client 0 takes the forged announcement for its own (nothing to make); client 2 hears both senders.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Count(i, "Refused the network item"), i == 2 ? 2 : 1) << "one line per sender; client " << i;

    // Only the master switches this one: client 1 hides it on nobody's screen.
    for (int i = 0; i < 3; ++i)
        Do(i, [] { Item("Armor Kit 3")->itemAuthority = kx_NetworkItem::ItemAuthority::MasterClientOnly; });
    Do(1, [] {
        kx_RoomNetwork::Instance()->SendDataOverNetwork(
            EventCodes::NetworkItemChanged,
            NetHashtable{{"name", NetValue(std::string("Armor Kit 3"))}, {"active", NetValue(std::int32_t(-1))}});
    });
    Steps(10);
    EXPECT_TRUE(ShownEverywhere("Armor Kit 3", 1));
    EXPECT_EQ(Count(0, "Refused a change of the network item Armor Kit 3"), 1);
    ExpectNoExceptions();
}

TEST_F(ItemsScenario, AnItemOnlyTheMasterMaySwitchGivesOthersNothing) {
    for (int i = 0; i < 3; ++i)
        Do(i, [] { Item("Medical Kit 4")->itemAuthority = kx_NetworkItem::ItemAuthority::MasterClientOnly; });
    Do(1, [] { LocalHealth()->SetHealth(30, true); });
    Touch(1, "Medical Kit 4");
    Touch(1, "Medical Kit 4");
    Steps(10);
    EXPECT_EQ(Health(1), 30) << "not the master: no effect, however often";
    EXPECT_TRUE(ShownEverywhere("Medical Kit 4", 1));

    Do(0, [] { LocalHealth()->SetHealth(30, true); });
    Touch(0, "Medical Kit 4");
    Steps(10);
    EXPECT_EQ(Health(0), 55);
    EXPECT_TRUE(ShownEverywhere("Medical Kit 4", 0));
}

TEST_F(ItemsScenario, ThrownKitsCountDownAndAddKitsAllowsMore) {
    auto callers = [&] { return Get<int>(0, [] { return static_cast<int>(engine::FindObjectsOfType<kx_DropCaller>().size()); }); };
    Do(0, [] {
        auto* kits = Local()->GetComponent<kx_ThrowKits>();
        ASSERT_NE(kits, nullptr);
        EXPECT_EQ(kits->remaingKits, 3);
        kits->remaingKits = 0;
        kits->DispatchThrow();
    });
    Steps(2);
    EXPECT_EQ(callers(), 0);
    Do(0, [] {
        auto* kits = Local()->GetComponent<kx_ThrowKits>();
        kits->AddKits(2);
        kits->DispatchThrow();
        kits->DispatchThrow();
        kits->DispatchThrow();
        EXPECT_EQ(kits->remaingKits, 0);
    });
    Steps(2);
    EXPECT_EQ(callers(), 2);
    ExpectNoExceptions();
}

TEST_F(ItemsScenario, ASupplyDropFallsForTenSecondsAndLeavesTheSameKitEverywhere) {
    auto deliveries = [&](int i) {
        return Get<int>(i, [] { return static_cast<int>(engine::FindObjectsOfType<kx_DropDelivery>().size()); });
    };
    auto callers = [&] { return Get<int>(0, [] { return static_cast<int>(engine::FindObjectsOfType<kx_DropCaller>().size()); }); };
    Teleport(0, {14, 0.1f, 0}, 30);
    Do(0, [] { Local()->GetComponent<kx_ThrowKits>()->ThrowCaller(0); });
    Seconds(1.3f);
    EXPECT_EQ(callers(), 1) << "the caller waits 1.4 s";
    EXPECT_EQ(deliveries(0), 0);
    Seconds(0.3f);
    EXPECT_EQ(callers(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(deliveries(i), 1) << "client " << i;

    // The circle grows for 2 s, then the package falls for 10 s with the time left over it.
    Seconds(2.1f);
    EXPECT_NEAR(Get<float>(1, [] {
        return engine::FindObjectOfType<kx_DropDelivery>()->CircleTransform.get()->localScale().x;
    }), 3.0f, 0.01f);
    Seconds(5.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Get<std::string>(i, [] { return engine::FindObjectOfType<kx_DropDelivery>()->TimeText.get()->text(); }),
                  "00:05") << "client " << i;
    Seconds(5.2f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(deliveries(i), 1) << "1.5 s on the ground before the kit";
    Seconds(1.6f);
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(deliveries(i), 0);
        names.push_back(Get<std::string>(i, [] {
            std::string found;
            for (auto* item : engine::FindObjectsOfType<kx_MedicalKit>())
                if (item->gameObject()->name().rfind("Medical Kit [", 0) == 0) found = item->gameObject()->name();
            return found;
        }));
        EXPECT_FALSE(names.back().empty()) << "client " << i;
    }
    EXPECT_EQ(names[1], names[0]);
    EXPECT_EQ(names[2], names[0]);
    // Made on every client from one event: nobody announced it.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Count(i, "is not listed"), 0);

    // A kit index outside the dispatcher's list changes nothing on any client.
    Do(2, [] {
        NetHashtable bad;
        bad.Set("pos", Vector3{1, 0, 1});
        bad.Set("kit", static_cast<std::int32_t>(99));
        kx_RoomNetwork::Instance()->SendDataOverNetwork(EventCodes::SupplyDrop, bad);
    });
    Steps(10);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(deliveries(i), 0);
        EXPECT_EQ(Count(i, "Ignored a supply drop of kit 99"), 1) << "client " << i;
    }
    ExpectNoExceptions();
}

// A drop is a kit its thrower called: from a player who is not in the match, or sooner than the
// cool-down after the last, it falls nowhere.
TEST_F(ItemsScenario, SupplyDropsComeOnlyFromLiveThrowersAtTheirCoolDown) {
    auto deliveries = [&](int i) {
        return Get<int>(i, [] { return static_cast<int>(engine::FindObjectsOfType<kx_DropDelivery>().size()); });
    };
    auto drop = [&](int i) {
        Do(i, [] {
            kx_RoomNetwork::Instance()->SendDataOverNetwork(
                EventCodes::SupplyDrop,
                NetHashtable{{"pos", NetValue(Vector3{1, 0, 1})}, {"kit", NetValue(static_cast<std::int32_t>(0))}});
        });
    };
    // Client 2 is dead: its drop falls nowhere.
    Do(2, [] { LocalHealth()->Suicide(); });
    Steps(20);
    drop(2);
    Steps(10);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(deliveries(i), 0) << "client " << i;
        EXPECT_EQ(Count(i, "Refused a supply drop from actor"), 1) << "client " << i;
    }
    // Client 1 may call one; a second within the cool-down falls nowhere.
    drop(1);
    drop(1);
    Steps(10);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(deliveries(i), 1) << "client " << i;
        EXPECT_EQ(Count(i, "a kit comes sooner than its cool-down allows"), 1) << "client " << i;
    }
    ExpectNoExceptions();
}

TEST_F(ItemsScenario, MalformedEventsAreLoggedAndIgnored) {
    const std::vector<std::pair<std::uint8_t, NetHashtable>> events = {
        {EventCodes::NetworkItemCreated, {{"prefab", NetValue("Armor Kit")}, {"name", NetValue(5)}}},
        {EventCodes::NetworkItemCreated, {{"prefab", NetValue("Armor Kit")}, {"name", NetValue("x")},
                                          {"actorID", NetValue(9)}, {"position", NetValue("here")},
                                          {"rotation", NetValue(engine::Quaternion::identity())}}},
        {EventCodes::NetworkItemChanged, {{"name", NetValue("Armor Kit 1")}, {"active", NetValue("0")}}},
        {EventCodes::NetworkItemChanged, {{"active", NetValue(static_cast<std::int32_t>(0))}}},
        {EventCodes::SupplyDrop, {{"pos", NetValue(3.0f)}, {"kit", NetValue(static_cast<std::int32_t>(0))}}},
        {EventCodes::SupplyDrop, {{"pos", NetValue(Vector3{})}}},
    };
    Do(1, [&] {
        for (const auto& [code, data] : events) kx_RoomNetwork::Instance()->SendDataOverNetwork(code, data);
    });
    Steps(10);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Count(i, "Ignored a network item announcement"), 2) << "client " << i;
        EXPECT_EQ(Count(i, "Ignored a network item change"), 2) << "client " << i;
        EXPECT_EQ(Count(i, "Ignored a supply drop with missing"), 2) << "client " << i;
        EXPECT_EQ(Shown(i, "Armor Kit 1"), 1);
    }
    ExpectNoExceptions();
}
