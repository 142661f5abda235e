// The bot manager's slot lists and its two tables: slot counts by room size
// and mode, the text of the bot and slot tables, names that hold the
// separators, and malformed entries.

#include <gtest/gtest.h>

#include "support/FacadeScenario.h"
#include "modes/bots/kx_AIMananger.h"
#include "modes/bots/kx_BotTableText.h"
#include "platform/core/Log.h"

using namespace Vantor;
using Slot = kx_AIMananger::PlayersSlots;

namespace {

// Checks how the bot manager fills its slot lists, writes them and its bot records as text, and
// reads that text back. Each fixture test calls Open first, so a room with a mode exists, and then
// works inside Do(0, ...) on managers it creates there. No table crosses the network: one manager
// builds the string and a second one in the same scene applies it, playing the joiner. The last
// test needs no room and checks the escaping and number parsing directly.
class BotTablesTest : public foundationtest::FacadeScenario {
protected:
    // One client in a room of that mode; a manager object (without a view) in its scene.
    void Open(const char* mode) {
        Start(1);
        AllInRoom(engine::net::NetHashtable{{"rGm", std::string(mode)}});
    }
    static kx_AIMananger* NewManager(int numberOfBots) {
        auto* m = engine::GameObject::Create("Bots")->AddComponent<kx_AIMananger>();
        m->NumberOfBots = numberOfBots;
        return m;
    }
};

TEST_F(BotTablesTest, SlotCountsFollowTheRoomSizeAndTheMode) {
    struct Case {
        const char* mode;
        int maxPlayers;
        std::size_t team1, team2;
    };
    // TDM halves the number with integer division and drops the remainder, so 5 gives 2 and 2, and
    // 1 gives no slot at all. FFA puts every slot in the first list.
    const Case cases[] = {{"TDM", 8, 4, 4}, {"TDM", 5, 2, 2}, {"TDM", 1, 0, 0}, {"TDM", 0, 0, 0},
                          {"FFA", 6, 6, 0}, {"FFA", 1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " room of " + std::to_string(c.maxPlayers));
        Open(c.mode);
        Do(0, [&] {
            // The size under test reaches the manager through NumberOfBots; Open passes the room
            // only its mode.
            kx_AIMananger* m = NewManager(c.maxPlayers);
            m->SetUpSlots(false);
            EXPECT_EQ(m->Team1PlayersSlots.size(), c.team1);
            EXPECT_EQ(m->Team2PlayersSlots.size(), c.team2);
            EXPECT_EQ(m->EmptySlotsCount(Team::Team1), static_cast<int>(c.team1));
            // Any team other than Team2 counts the Team1 list.
            EXPECT_EQ(m->EmptySlotsCount(Team::All), static_cast<int>(c.team1));
        });
        // Each case needs its own room, so the scenario is torn down and given a new server before
        // the next Open. After the last case gtest calls TearDown once more.
        TearDown();
        server = engine::net::InProcessServer::Create();
    }
}

TEST_F(BotTablesTest, TheBotTableListsEveryRecordAndTheSlotTableBothLists) {
    Open("TDM");
    Do(0, [] {
        kx_AIMananger* m = NewManager(4);
        m->SetUpSlots(false);
        m->BotsStatistics = {{"BOT Ann", BotGameState::Playing, 3, 1, 300, Team::Team1, 1001}};
        // Six fields are written from a record of seven values: the game state is left out and the
        // team goes as its number.
        EXPECT_EQ(m->BuildBotsTable(), "BOT Ann,3,1,300,1,1001|");
        m->Team1PlayersSlots[0] = {"p0", ""};
        m->Team1PlayersSlots[1] = {"", "BOT Ann"};
        m->Team2PlayersSlots[1] = {"", "BOT Bo"};
        // A slot is written as "player,bot|", so an empty one is ",|" and still holds its place.
        // The "&" parts the Team1 list from the Team2 list.
        EXPECT_EQ(m->BuildSlotsTable(), "p0,|,BOT Ann|&,|,BOT Bo|");
    });
}

TEST_F(BotTablesTest, AOneTeamSlotTableEndsWithTheListSeparator) {
    Open("FFA");
    Do(0, [] {
        kx_AIMananger* m = NewManager(2);
        m->SetUpSlots(false);
        m->Team1PlayersSlots[1].Bot = "BOT Cy";
        EXPECT_EQ(m->BuildSlotsTable(), ",|,BOT Cy|&");
        // A joiner reads it back into the one list.
        kx_AIMananger* joiner = NewManager(2);
        // The joiner never called SetUpSlots, so applying the table has to give it lists of the
        // right size.
        joiner->ApplySlotsTable(m->BuildSlotsTable());
        EXPECT_EQ(joiner->Team1PlayersSlots, m->Team1PlayersSlots);
        EXPECT_TRUE(joiner->Team2PlayersSlots.empty());
    });
}

TEST_F(BotTablesTest, NamesHoldingTheSeparatorsSurviveBothTables) {
    Open("TDM");
    Do(0, [] {
        // Escaped, this becomes "B%2Co%7Ct%2650%25". The "&" stands right before "50", so the
        // reader must take exactly two digits after each percent sign.
        const std::string odd = "B,o|t&50%";
        kx_AIMananger* master = NewManager(4);
        master->SetUpSlots(false);
        master->BotsStatistics = {{odd, BotGameState::Playing, 2, 0, 100, Team::Team2, 7},
                                  {"BOT Dee", BotGameState::Playing, 0, 4, 0, Team::Team1, 8}};
        master->Team1PlayersSlots[0] = {"a|b,c", ""};
        master->Team2PlayersSlots[1] = {"", odd};
        kx_AIMananger* joiner = NewManager(4);
        joiner->ApplyBotsTable(master->BuildBotsTable());
        joiner->ApplySlotsTable(master->BuildSlotsTable());
        ASSERT_EQ(joiner->BotsStatistics.size(), 2u);
        EXPECT_EQ(joiner->BotsStatistics[0].Name, odd);
        EXPECT_EQ(joiner->BotsStatistics[0].Team, Team::Team2);
        EXPECT_EQ(joiner->BotsStatistics[0].Score, 100);
        EXPECT_EQ(joiner->BotsStatistics[1].Deaths, 4);
        EXPECT_EQ(joiner->Team1PlayersSlots, master->Team1PlayersSlots);
        EXPECT_EQ(joiner->Team2PlayersSlots, master->Team2PlayersSlots);
        EXPECT_TRUE(joiner->HasMasterInfo);
    });
}

TEST_F(BotTablesTest, MalformedEntriesAreSkippedAndTheRestKept) {
    Open("TDM");
    Do(0, [] {
        struct Case {
            const char* entry;
            const char* why;
        };
        // A good entry has exactly six fields. 99999999999 has only digits but is beyond a 32-bit
        // int.
        const Case bad[] = {{"BOT X,1,2,3,1|", "five fields"},
                            {"BOT X,1,2,3,1,9,9|", "seven fields"},
                            {"BOT X,one,2,3,1,9|", "a word for a number"},
                            {"BOT X,1,2,3,1,99999999999|", "a number out of range"},
                            {"BOT X,1,2,3,7,9|", "no such team"},
                            {"BOT X,1,2, 3,1,9|", "a blank in a number"},
                            {"BOT %G1,1,2,3,1,9|", "a broken escape"},
                            {"BOT %2,1,2,3,1,9|", "a cut escape"}};
        for (const Case& c : bad) {
            SCOPED_TRACE(c.why);
            kx_AIMananger* m = NewManager(4);
            engine::LogCapture log;
            // The bad entry sits between two good ones, which shows that reading goes on after it.
            m->ApplyBotsTable(std::string("BOT Ann,3,1,300,1,1001|") + c.entry + "BOT Bo,0,0,0,2,1002|");
            ASSERT_EQ(m->BotsStatistics.size(), 2u);
            EXPECT_EQ(m->BotsStatistics[0].Name, "BOT Ann");
            EXPECT_EQ(m->BotsStatistics[1].Name, "BOT Bo");
            EXPECT_EQ(log.Count("Skipped a malformed entry of the bot table"), 1);
            m->gameObject()->SetActive(false);
        }
        // A malformed slot entry leaves its slot empty; the others keep their places.
        kx_AIMananger* m = NewManager(6);
        // Slots are matched by position, so a bad entry must not shift those behind it. Six bots
        // make three slots a side; the text holds only two for Team2, and the third stays empty.
        m->ApplySlotsTable("p0,|a,b,c|,BOT Ann|&%ZZ,|,BOT Bo|");
        EXPECT_EQ(m->Team1PlayersSlots, (std::vector<Slot>{{"p0", ""}, {"", ""}, {"", "BOT Ann"}}));
        EXPECT_EQ(m->Team2PlayersSlots, (std::vector<Slot>{{"", ""}, {"", "BOT Bo"}, {"", ""}}));
    });
}

TEST(BotTableText, EscapesOnlyTheSeparatorsAndThePercentSign) {
    using namespace BotTableText;
    EXPECT_EQ(Escape("BOT Ann"), "BOT Ann");
    // Escapes are written with upper-case hex digits, while reading accepts both cases.
    EXPECT_EQ(Escape(",|&%"), "%2C%7C%26%25");
    EXPECT_EQ(Unescape("%2c%7C"), std::optional<std::string>(",|"));
    EXPECT_EQ(Unescape("%"), std::nullopt);
    // The whole text must be the number: a minus sign is accepted, but a plus sign, trailing
    // letters or empty text give no value.
    EXPECT_EQ(ParseInt("-12"), std::optional<int>(-12));
    EXPECT_EQ(ParseInt(""), std::nullopt);
    EXPECT_EQ(ParseInt("+3"), std::nullopt);
    EXPECT_EQ(ParseInt("3x"), std::nullopt);
}

}  // namespace
