// Free for all: the leader by kills, the goal, bots' statistics, and the sort
// that must end and keep everyone for any comparison.

#include <algorithm>
#include <numeric>

#include "foundation/net/kx_Extensions.h"
#include "match/flow/kx_GameManager.h"
#include "match/room/kx_RoomSettings.h"
#include "modes/bots/kx_AIMananger.h"
#include "modes/deathmatch/kx_FreeForAll.h"
#include "modes/deathmatch/kx_FreeForAllUI.h"
#include "support/ModeScenario.h"

using namespace Vantor;
using Vantor::GameModes::FreeForAll::kx_FreeForAllUI;

namespace {

struct Entry {
    int kills;  // -1: cannot be read
    int id;
};
int ByKills(const Entry& a, const Entry& b) { return a.kills < 0 || b.kills < 0 ? 0 : b.kills - a.kills; }

// Unreadable entries compare equal to everything, so "equal" is not transitive: std::sort may
// read past the list with such a comparison. The insertion sort keeps every entry and, among
// readable ones with no unreadable entry between them, orders by kills, ties in arrival order.
TEST(FreeForAllSortTest, AnyComparisonEndsWithEveryEntryKept) {
    struct Case {
        const char* what;
        std::vector<Entry> in;
        std::vector<int> ids;  // expected order
    } cases[] = {
        {"most kills first", {{1, 0}, {5, 1}, {3, 2}}, {1, 2, 0}},
        {"ties keep their order", {{2, 0}, {4, 1}, {2, 2}, {4, 3}}, {1, 3, 0, 2}},
        {"an unreadable entry stays where nothing passes it", {{1, 0}, {-1, 1}, {9, 2}}, {0, 1, 2}},
        {"unreadable only", {{-1, 0}, {-1, 1}}, {0, 1}},
        {"empty", {}, {}},
        {"one", {{3, 0}}, {0}},
    };
    for (const Case& c : cases) {
        std::vector<Entry> list = c.in;
        kx_FreeForAll::StableInsertionSort(list, ByKills);
        std::vector<int> ids;
        for (const Entry& e : list) ids.push_back(e.id);
        EXPECT_EQ(ids, c.ids) << c.what;
    }
    // A comparison that answers at random still ends with a permutation.
    std::vector<Entry> many;
    for (int i = 0; i < 64; ++i) many.push_back({i % 7 == 0 ? -1 : (i * 37) % 11, i});
    unsigned seed = 12345;
    kx_FreeForAll::StableInsertionSort(many, [&](const Entry&, const Entry&) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % 3) - 1;
    });
    std::vector<int> ids;
    for (const Entry& e : many) ids.push_back(e.id);
    std::sort(ids.begin(), ids.end());
    std::vector<int> all(64);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(ids, all);
}

class FreeForAllTest : public modetest::ModeScenario {
protected:
    std::string Leader(int i) {
        return Get<std::string>(i, [] {
            kx_FreeForAllUI* ui = kx_FreeForAllUI::Instance();
            return ui && ui->ScoreText ? ui->ScoreText->text() : std::string("<none>");
        });
    }
    void PostKills(int i, int kills) {
        Do(i, [kills] { kx_Extensions::PostKill(Net().LocalPlayer(), kills); });
    }
    // A bot record and its actor, as the bot manager keeps them.
    static void AddBot(const std::string& name, int kills) {
        kx_AIMananger* bots = kx_AIMananger::Instance();
        if (!bots) bots = engine::GameObject::Create("Bots")->AddComponent<kx_AIMananger>();
        bots->BotsActive = true;
        VantorBotProperties record;
        record.Name = name;
        record.Kills = kills;
        record.Team = Team::All;
        bots->BotsStatistics.push_back(record);
        auto actor = std::make_shared<VantorPlayer>();
        actor->Name = name;
        actor->isRealPlayer = false;
        kx_GameManager::Instance()->OthersActorsInScene.push_back(actor);
    }
};

TEST_F(FreeForAllTest, KillsBeforeTheRoomInfoIsFetchedDoNothing) {
    Start(2);
    Host(Room("FFA", 600, 2));
    Join(1);
    Spawn(0, Team::All);
    Spawn(1, Team::All);
    RecordRoundFinish();
    Do(1, [] { kx_RoomSettings::Instance()->RoomInfoFetched = false; });
    const std::string before = Leader(1);
    PostKills(0, 2);
    harness->StepFrames(5);
    EXPECT_EQ(Leader(1), before) << "no display update before the room info";
    EXPECT_EQ(before.find("p0"), std::string::npos) << before;
    EXPECT_EQ(Count(1, "Round Finish (GameModeLogic)"), 0);
    EXPECT_EQ(Leader(0), "PLAYER WINNING:<size=8><color=yellow>p0</color></size>");
    EXPECT_EQ(Count(0, "Round Finish (GameModeLogic)"), 1);
    EXPECT_EQ(Shown(0), std::vector<std::string>{"p0"});
    EXPECT_TRUE(Get<bool>(0, [] { return kx_GameManager::Instance()->isLocalPlayerWinner(); }));
}

// A bot whose statistics reach the goal wins for everyone, even when a real player sorts first.
TEST_F(FreeForAllTest, ABotAtTheGoalIsTheWinnerForEveryone) {
    Start(2);
    Host(Room("FFA", 600, 3));
    Join(1);
    Spawn(0, Team::All);
    Spawn(1, Team::All);
    for (int i = 0; i < 2; ++i) Do(i, [] { AddBot("BOT Ann", 3); });
    PostKills(1, 5);
    harness->StepFrames(5);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Leader(i), "PLAYER WINNING:<size=8><color=yellow>p1</color></size>") << i;
        EXPECT_EQ(Get<std::string>(i, [] { return engine::FindObjectOfType<kx_FreeForAll>()->GetBestPlayer()->Name; }),
                  "p1");
        EXPECT_FALSE(Get<bool>(i, [] { return kx_GameManager::Instance()->isLocalPlayerWinner(); })) << i;
    }
}

// The winner at time-up is the best of those in the match: a bot whose slot a player took has no statistics any
// more, and its body's actor left in the list wins nothing.
TEST_F(FreeForAllTest, TheWinnerAtTimeUpIsTheBestOfThoseInTheMatch) {
    Start(2);
    Host(Room("FFA", 8, 50));
    Join(1);
    Spawn(0, Team::All);
    Spawn(1, Team::All);
    RecordRoundFinish();
    for (int i = 0; i < 2; ++i)
        Do(i, [] {
            AddBot("BOT Kai", 0);
            AddBot("BOT Leo", 6);
            auto& records = kx_AIMananger::Instance()->BotsStatistics;
            records.erase(records.begin());  // Kai's slot went to a player
        });
    PostKills(1, 2);
    ASSERT_TRUE(harness->StepUntil([&] { return Count(0, "Round Finish (TimeUp)") && Count(1, "Round Finish (TimeUp)"); },
                                   60 * 15));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Shown(i), std::vector<std::string>{"BOT Leo"}) << i;
        EXPECT_FALSE(Get<bool>(i, [] { return kx_GameManager::Instance()->isLocalPlayerWinner(); })) << i;
    }
}

}  // namespace
