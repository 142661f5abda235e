// Actor records: built from network views of players and bots, their
// properties, sorting by kills.

#include "support/FacadeScenario.h"
#include "foundation/net/VantorPlayer.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "modes/bots/kx_AIMananger.h"

using namespace foundationtest;
using namespace Vantor;
using engine::net::NetArray;
using engine::net::NetEnum;
using engine::net::NetValue;

namespace {
// Checks VantorPlayer records made in two ways: from network views as a second client sees them,
// and by hand from a name and a bot flag. In the first test client 0 spawns one player object and
// one room object, and client 1 builds a record from each view it finds. In the second, records
// without a view find their numbers by name in the bot manager's statistics, which then drive
// property reads and the comparison by kills.
class Actors : public FacadeScenario {};

// The team travels as an enum value tagged with its type id, not as a bare integer.
NetValue TeamValue(Team t) { return NetValue(NetEnum{kTeamNetTypeId, static_cast<std::int32_t>(t)}); }
}  // namespace

TEST_F(Actors, RecordsFromNetworkViewsOfPlayersAndBots) {
    Start(2);
    // The template is registered before the spawn, and on more than the spawning client, because
    // client 1 has to build its own copies of the objects.
    harness->RunAll([](int, engine::Engine&) {
        engine::Templates::Register("Soldier", [](engine::GameObject& go) { go.AddComponent<engine::net::NetworkView>(); });
    });
    AllInRoom();
    Do(0, [] {
        // The two data arrays differ in layout: a player sends only its team, while a bot sends
        // its name first and its team second.
        engine::net::Network().Instantiate("Soldier", {}, engine::Quaternion::identity(), 0, NetArray{TeamValue(Team::Team2)});
        engine::net::Network().InstantiateRoomObject("Soldier", {}, engine::Quaternion::identity(), 0,
                                                     NetArray{NetValue("BOT Ann"), TeamValue(Team::Team1)});
    });
    Steps();
    Do(1, [] {
        std::vector<engine::net::NetworkView*> views;
        for (auto* v : engine::FindObjectsOfType<engine::net::NetworkView>(true)) views.push_back(v);
        ASSERT_EQ(views.size(), 2u);
        for (auto* view : views) {
            // Being a room object is what tells the bot from the player here, and the record's
            // real-player argument is derived from it.
            const bool bot = view->isRoomObject();
            VantorPlayer record(view, !bot, true);
            EXPECT_EQ(record.ActorView(), view);
            EXPECT_EQ(record.ActorViewID(), view->viewId());
            EXPECT_EQ(record.AimPosition.get(), view->transform());
            if (bot) {
                EXPECT_EQ(record.Name, "BOT Ann");
                EXPECT_EQ(record.Team, Team::Team1);
                EXPECT_EQ(record.ActorNumber(), -1);
            } else {
                EXPECT_EQ(record.Name, "p0");
                EXPECT_EQ(record.Team, Team::Team2);
                // Client 0 spawned the player and is also the master client, so the owner's number
                // can be compared with the master's.
                EXPECT_EQ(record.ActorNumber(), engine::net::Network().MasterClient()->actorNumber());
                EXPECT_EQ(record.GetNetworkPlayer()->nickName(), "p0");
            }
        }
    });
}

TEST(ActorStats, BotStatisticsPropertiesAndSorting) {
    engine::Engine client{engine::EngineOptions{1, "", false}};
    auto* bots = engine::GameObject::Create("Bots")->AddComponent<kx_AIMananger>();
    bots->BotsStatistics = {{"BOT A", BotGameState::Playing, 3, 1, 30, Team::Team1, 0},
                            {"BOT B", BotGameState::Playing, 7, 2, 70, Team::Team2, 0}};
    auto a = std::make_shared<VantorPlayer>();
    a->Name = "BOT A";
    a->isRealPlayer = false;
    auto b = std::make_shared<VantorPlayer>();
    b->Name = "BOT B";
    b->isRealPlayer = false;
    EXPECT_EQ(a->ActorNumber(), -1);
    EXPECT_EQ(a->GetBotStats()->Score, 30);
    EXPECT_EQ(a->GetPlayerPropertie("Deaths", NetValue()).ValueOr<std::int32_t>(-1), 1);
    // The result is the second record's kills minus the first's, 7 - 3 = 4, so a positive value
    // means that b has more kills.
    EXPECT_EQ(kx_UtilityHelper::GetSortPlayerByKills(a, b), 4);
    EXPECT_EQ(kx_UtilityHelper::GetSortPlayerByKills(a, nullptr), 0);

    engine::LogCapture log;
    // An unknown property returns the caller's default, here 9, and leaves a line in the log.
    EXPECT_EQ(a->GetPlayerPropertie("Assists", NetValue(9)).ValueOr<std::int32_t>(0), 9);
    EXPECT_EQ(log.Count("Propertie Assists has not been setup yet."), 1);
    auto ghost = std::make_shared<VantorPlayer>();
    ghost->Name = "nobody";
    ghost->isRealPlayer = false;
    EXPECT_EQ(ghost->GetBotStats(), nullptr);
    // A record without statistics compares as equal, as a null record does above, so neither moves
    // the order.
    EXPECT_EQ(kx_UtilityHelper::GetSortPlayerByKills(a, ghost), 0);
}
