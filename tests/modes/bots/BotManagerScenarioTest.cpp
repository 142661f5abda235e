// The bot manager across machines on Depot: first spawn per slot, a joiner
// taking a bot's slot, a leaver replaced by a new bot, the newcomer's tables,
// the master switch, and commands forged by a machine that is not the master.

#include <gtest/gtest.h>

#include <algorithm>

#include "BotScenario.h"
#include "modes/bots/kx_AIShooterHealth.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/net/NetworkView.h"

using namespace Vantor;
using botstest::BotScenario;
using Slot = kx_AIMananger::PlayersSlots;

namespace {

// A shot of the master's with no body behind it.
constexpr int kKillerView = 998;

// On the master: enough damage from a Team1 shooter to kill the bot.
void KillOnMaster(const std::string& bot) {
    kx_AIShooter* body = BotScenario::BotOf(bot);
    ASSERT_NE(body, nullptr) << bot;
    auto* health = body->GetComponent<kx_AIShooterHealth>();
    ASSERT_NE(health, nullptr);
    const Team enemy = body->AITeam == Team::Team1 ? Team::Team2 : Team::Team1;
    health->DoDamage(500, "Assault Rifle", body->transform()->position() + engine::Vector3{0, 0, 5}, kKillerView,
                     false, enemy, false);
}

}  // namespace

TEST_F(BotScenario, OnePlayerATeamInARoomOfEightGetsThreeBotsATeamAndASpectatorTakesATeam1Slot) {
    Start(2);
    // Both players are in the room with their teams before the master loads the map.
    Connect(0);
    engine::net::RoomOptions options;
    options.maxPlayers = 8;
    options.customRoomProperties = BotRoom();
    Do(0, [&] { Net().CreateRoom("arena", options); });
    ASSERT_TRUE(harness->StepUntil([&] { return Get<bool>(0, [] { return Net().InRoom(); }); }));
    Connect(1);
    Do(1, [] { Net().JoinRoom("arena"); });
    ASSERT_TRUE(harness->StepUntil([&] { return Get<bool>(1, [] { return Net().InRoom(); }); }));
    // As the lobby does, the joiner holds its messages until its map is loaded.
    Do(1, [] { Net().SetMessageQueueRunning(false); });
    SetTeam(0, Team::Team1);
    SetTeam(1, Team::Team2);
    harness->StepFrames(5);
    ASSERT_TRUE(Get<bool>(0, [] { return kx_Vantor::GameData::UsingWaitingRoom(); }));
    Do(0, [] { engine::SceneManager::LoadScene("Depot"); });
    harness->StepFrames(5);
    EXPECT_EQ(RecordsInTeam(0, Team::Team1), 3);
    EXPECT_EQ(RecordsInTeam(0, Team::Team2), 3);
    EXPECT_EQ(BodyCount(0), 6);
    auto team1 = Slots(0, Team::Team1);
    ASSERT_EQ(team1.size(), 4u);
    EXPECT_EQ(team1[0].Player, "p0");
    EXPECT_EQ(Slots(0, Team::Team2)[0].Player, "p1");

    // The other player loads the map; two seconds after the first spawn the
    // master hands both tables to everyone who came through the waiting room.
    Do(1, [] { engine::SceneManager::LoadScene("Depot"); });
    ASSERT_TRUE(harness->StepUntil([&] {
        return Get<bool>(1, [] { return kx_AIMananger::Instance() && Bots().HasMasterInfo; });
    }));
    harness->StepFrames(3);
    EXPECT_EQ(RecordNames(1), RecordNames(0));
    EXPECT_EQ(Slots(1, Team::Team1), Slots(0, Team::Team1));
    EXPECT_EQ(Slots(1, Team::Team2), Slots(0, Team::Team2));
    EXPECT_EQ(BodyCount(1), 6);

    // "Spectator" and "All" count as Team1: the first Team1 slot without a player.
    const std::string replaced = Slots(0, Team::Team1)[1].Bot;
    ASSERT_FALSE(replaced.empty());
    SetTeam(1, Team::Spectator);
    harness->StepFrames(10);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Slots(i, Team::Team1)[1], (Slot{"p1", ""}));
        const auto names = RecordNames(i);
        EXPECT_EQ(std::count(names.begin(), names.end(), replaced), 0);
        EXPECT_EQ(names.size(), 5u);
    }
    SetTeam(1, Team::All);
    harness->StepFrames(10);
    EXPECT_EQ(Slots(0, Team::Team1)[1], (Slot{"p1", ""})) << "the slot it holds already";
    EXPECT_EQ(Slots(0, Team::Team1)[2].Player, "");
}

TEST_F(BotScenario, AJoinerTakesTheFirstFreeTeam2SlotAndItsBotFightsOnUntilItDiesAndALeaverGetsANewBot) {
    Start(3, [](int, kx_GameData& data) { data.PlayerRespawnTime = 1; });
    ASSERT_NO_FATAL_FAILURE(HostWithBots(6, Team::Team1));
    ASSERT_NO_FATAL_FAILURE(JoinOn(2, Team::Team1));
    const auto team2Before = Slots(0, Team::Team2);
    ASSERT_EQ(team2Before.size(), 3u);
    const std::string taken = team2Before[0].Bot;
    ASSERT_FALSE(taken.empty());
    ASSERT_NO_FATAL_FAILURE(JoinOn(1, Team::Team2));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Slots(i, Team::Team2)[0], (Slot{"p1", ""}));
        const auto names = RecordNames(i);
        EXPECT_EQ(std::count(names.begin(), names.end(), taken), 0) << "its statistics are gone";
        EXPECT_TRUE(Get<bool>(i, [&] { return BotOf(taken) != nullptr; })) << "its body is still there";
    }
    // The master still drives it.
    Do(0, [&] {
        kx_AIShooter* body = BotOf(taken);
        ASSERT_NE(body, nullptr);
        EXPECT_NE(Bots().FindLiveBot(body), nullptr);
        EXPECT_TRUE(body->enabled());
    });

    // It dies: no slot is free any more, so it never returns.
    const int bodies = BodyCount(0);
    Do(0, [&] { KillOnMaster(taken); });
    harness->StepFrames(150);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(Get<bool>(i, [&] { return BotOf(taken) != nullptr; }));
        EXPECT_EQ(BodyCount(i), bodies - 1);
    }

    // The Team1 player p2 leaves: exactly one new Team1 bot in the freed slot, announced in the feed.
    const auto recordsBefore = RecordNames(0);
    Do(2, [] { Net().LeaveRoom(); });
    harness->StepFrames(20);
    const auto recordsAfter = RecordNames(0);
    ASSERT_EQ(recordsAfter.size(), recordsBefore.size() + 1);
    const std::string newcomer = recordsAfter.back();
    const auto team1 = Slots(0, Team::Team1);
    EXPECT_EQ(std::count_if(team1.begin(), team1.end(), [&](const Slot& s) { return s.Bot == newcomer; }), 1);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(RecordNames(i), recordsAfter);
        EXPECT_EQ(Slots(i, Team::Team1), team1);
        const auto feed = FeedMessages(i);
        const std::string line =
            newcomer + " has joined to " + Get<std::string>(i, [] { return kx_Extensions::GetTeamName(Team::Team1); });
        EXPECT_NE(std::find(feed.begin(), feed.end(), line), feed.end()) << line;
    }
}

TEST_F(BotScenario, ANewcomerGetsTheBotTableThenTheSlotTableAndForgedCommandsChangeNothing) {
    Start(3);
    ASSERT_NO_FATAL_FAILURE(HostWithBots(6, Team::Team1));
    // Client 1 notes in which order its manager hears of the tables.
    auto order = std::make_shared<std::vector<std::string>>();
    std::pair<kx_ListenerId, kx_ListenerId> ids;
    Do(1, [&] {
        ids.first = kx_AIMananger::OnMaterStatsReceived.Add(
            nullptr, [order](const std::vector<VantorBotProperties>& r) { order->push_back("bots " + std::to_string(r.size())); });
        ids.second = kx_EventHandler::onBotsInitializated.Add(nullptr, [order] { order->push_back("slots"); });
    });
    ASSERT_NO_FATAL_FAILURE(JoinOn(1, Team::Team2));
    Do(1, [&] {
        kx_AIMananger::OnMaterStatsReceived.Remove(ids.first);
        kx_EventHandler::onBotsInitializated.Remove(ids.second);
    });
    ASSERT_GE(order->size(), 2u);
    EXPECT_EQ((*order)[0], "bots 5");
    EXPECT_EQ((*order)[1], "slots");
    ASSERT_NO_FATAL_FAILURE(JoinOn(2, Team::Team1));
    for (int i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(RecordNames(i), RecordNames(0));
        EXPECT_EQ(Slots(i, Team::Team1), Slots(0, Team::Team1));
        EXPECT_EQ(Slots(i, Team::Team2), Slots(0, Team::Team2));
        // The bodies took names and teams from the master's records.
        Do(i, [] {
            for (const auto& record : Bots().BotsStatistics) {
                kx_AIShooter* body = BotOf(record.Name);
                ASSERT_NE(body, nullptr) << record.Name;
                EXPECT_EQ(body->AITeam, record.Team);
                EXPECT_EQ(body->GetComponent<engine::net::NetworkView>()->viewId(), record.ViewID);
            }
        });
    }

    // Client 1 is not the master: its statistics and slot commands are refused everywhere.
    const auto victim = RecordNames(0).front();
    auto snapshot = [&](int i) {
        return Get<std::string>(i, [] { return Bots().BuildBotsTable() + "#" + Bots().BuildSlotsTable(); });
    };
    const std::string before = snapshot(0);
    Do(1, [&] {
        engine::net::NetworkView* view = Bots().networkView();
        using engine::net::RpcTarget;
        view->RPC("SyncBotStat", RpcTarget::All, victim, std::int32_t{0}, std::uint8_t{0});
        view->RPC("SyncBotStat", RpcTarget::All, victim, std::int32_t{0}, std::uint8_t{1});
        view->RPC("SyncBotStat", RpcTarget::All, victim, std::int32_t{4242}, std::uint8_t{3});
        view->RPC("SyncBotStat", RpcTarget::All, std::string("1|intruder"), std::int32_t{0}, std::uint8_t{4});
        view->RPC("SyncBotStat", RpcTarget::All, std::string("2|BOT Fake|77"), std::int32_t{1}, std::uint8_t{5});
        view->RPC("SyncAllBotsStats", RpcTarget::All, std::string("BOT Fake,9,9,9,1,1|"), std::int32_t{0});
        view->RPC("SyncAllBotsStats", RpcTarget::All, std::string("x,|&"), std::int32_t{1});
    });
    harness->StepFrames(10);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(snapshot(i), before);
    }
    EXPECT_GE(Count(0, "Refused \"SyncBotStat\" from actor"), 5);
    EXPECT_GE(Count(2, "Refused \"SyncAllBotsStats\" from actor"), 2);

    // A removal may come from any machine.
    Do(1, [&] {
        Bots().networkView()->RPC("SyncBotStat", engine::net::RpcTarget::All, victim, std::int32_t{0}, std::uint8_t{2});
    });
    harness->StepFrames(10);
    for (int i = 0; i < 3; ++i) {
        const auto names = RecordNames(i);
        EXPECT_EQ(std::count(names.begin(), names.end(), victim), 0) << i;
    }
}

TEST_F(BotScenario, AfterTheMasterLeavesTheNewMasterAdoptsEveryBody) {
    Start(2);
    ASSERT_NO_FATAL_FAILURE(HostWithBots(6, Team::Team1));
    ASSERT_NO_FATAL_FAILURE(JoinOn(1, Team::Team2));
    Do(1, [] {
        EXPECT_TRUE(Bots().AllBots.empty());
        for (kx_AIShooter* body : Bodies()) EXPECT_FALSE(body->Agent()->enabled()) << body->AIName();
    });
    Do(0, [] { Net().LeaveRoom(); });
    ASSERT_TRUE(harness->StepUntil([&] { return Get<bool>(1, [] { return Net().IsMasterClient(); }); }));
    harness->StepFrames(20);
    Do(1, [] {
        const auto bodies = Bodies();
        ASSERT_FALSE(bodies.empty());
        for (kx_AIShooter* body : bodies) {
            SCOPED_TRACE(body->AIName());
            EXPECT_NE(Bots().FindLiveBot(body), nullptr);
            EXPECT_TRUE(body->Agent()->enabled()) << "the new master drives it";
        }
        EXPECT_FALSE(Bots().Team1PlayersSlots.empty());
    });
}

TEST_F(BotScenario, RespawnsTakeNameAndTeamFromTheRecordAndSkipBodiesAlreadyGone) {
    Start(2, [](int, kx_GameData& data) { data.PlayerRespawnTime = 1; });
    ASSERT_NO_FATAL_FAILURE(HostWithBots(6, Team::Team1));
    ASSERT_NO_FATAL_FAILURE(JoinOn(1, Team::Team2));
    const auto names = RecordNames(0);
    ASSERT_GE(names.size(), 2u);
    const std::string vanished = names[0];
    const std::string queued = names[1];
    int oldView = 0;
    Team vanishedTeam = Team::None;
    Do(0, [&] {
        kx_AIShooter* body = BotOf(vanished);
        ASSERT_NE(body, nullptr);
        oldView = body->GetComponent<engine::net::NetworkView>()->viewId();
        vanishedTeam = Bots().GetBotStatistics(vanished)->Team;
        // The body says another team and name than its record: the record holds.
        body->AITeam = vanishedTeam == Team::Team1 ? Team::Team2 : Team::Team1;
        body->SetAIName("someone else");
        Net().Destroy(body->gameObject());
        // A dead bot whose body goes before its respawn is due.
        KillOnMaster(queued);
    });
    harness->StepFrames(2);
    Do(0, [&] {
        auto& pending = Bots().SpawningBots;
        ASSERT_EQ(std::count_if(pending.begin(), pending.end(), [&](const auto& b) { return b.Name == queued; }), 1);
        kx_AIShooter* dead = BotOf(queued);
        ASSERT_NE(dead, nullptr);
        Net().Destroy(dead->gameObject());
    });
    harness->StepFrames(90);  // past the respawn delay: nothing to respawn, nothing called on the gone body
    Do(0, [&] {
        auto& pending = Bots().SpawningBots;
        EXPECT_EQ(std::count_if(pending.begin(), pending.end(), [&](const auto& b) { return b.Name == queued; }), 0);
        EXPECT_EQ(BotOf(queued), nullptr);
        // A new round: the vanished live bot gets a new body under its own name and team.
        Bots().RespawnAllBots(false);
    });
    harness->StepFrames(10);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        Do(i, [&] {
            kx_AIShooter* body = BotOf(vanished);
            ASSERT_NE(body, nullptr);
            EXPECT_EQ(body->AITeam, vanishedTeam);
            const int view = body->GetComponent<engine::net::NetworkView>()->viewId();
            EXPECT_NE(view, oldView);
            ASSERT_NE(Bots().GetBotStatistics(vanished), nullptr);
            EXPECT_EQ(Bots().GetBotStatistics(vanished)->ViewID, view);
        });
    }
}
