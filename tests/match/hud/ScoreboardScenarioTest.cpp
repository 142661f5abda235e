// The pause menu and scoreboard of the match HUD on two clients of one room
// playing Depot, with bot records in each client's bot manager.

#include <algorithm>

#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_PropertyWriter.h"
#include "foundation/config/kx_Vantor.h"
#include "match/flow/kx_GameManager.h"
#include "match/hud/scoreboard/kx_MatchInformationDisplay.h"
#include "match/hud/scoreboard/kx_PauseMenu.h"
#include "match/hud/scoreboard/kx_PlayerScoreboard.h"
#include "match/hud/scoreboard/kx_PlayerScoreboardTable.h"
#include "match/hud/scoreboard/kx_PlayerScoreboardUI.h"
#include "match/hud/scoreboard/kx_ScoreboardPopUpMenu.h"
#include "modes/bots/kx_AIMananger.h"
#include "platform/text/TextCase.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "support/MatchScenario.h"

using namespace Vantor;
using engine::net::NetHashtable;
using engine::net::NetValue;

namespace {

// Checks the pause menu and the scoreboard as two clients of one room see them. Players' figures
// travel as network properties, so a change on one client needs time before the other shows it,
// while bot records are written straight into each client's bot manager. TwoPlayersAndBots sets up
// the common start and opens the boards; a test then changes stats, waits or calls Refresh, and
// reads the rows back by name. Rows, tables and menus belong to one client and are used only
// inside that client's lambdas.
class ScoreboardScenario : public matchtest::MatchScenario {
protected:
    // The singletons are held by their base types. The casts give access to the members of the
    // concrete classes and yield null if another kind is installed.
    static kx_PauseMenu* Menu() { return dynamic_cast<kx_PauseMenu*>(kx_PauseMenuBase::Instance()); }
    static kx_PlayerScoreboard* Board() { return dynamic_cast<kx_PlayerScoreboard*>(kx_PlayerScoreboardBase::Instance()); }
    // Meant for a client's lambda, with a valid index, as nothing is checked here.
    static kx_PlayerScoreboardTable* TableOf(int index) {
        return dynamic_cast<kx_PlayerScoreboardTable*>(Board()->TwoTeamScoreboards[static_cast<std::size_t>(index)].get());
    }
    // Whose row it is: the bot's or the player's name (the shown name also carries the role).
    static std::string Who(kx_PlayerScoreboardUIBase* row) {
        const std::string name = row->isBotBinding ? row->Bot : row->RealPlayer->nickName();
        const std::string shown = static_cast<kx_PlayerScoreboardUI*>(row)->NameText->text();
        // Checked here, so each listing of names also verifies that the visible text contains the
        // name the row is bound to.
        EXPECT_NE(shown.find(name), std::string::npos) << shown;
        return name;
    }
    // The rows of a team table (0 Team1, 1 Team2), top to bottom.
    std::vector<std::string> Names(int client, int table) {
        return Get<std::vector<std::string>>(client, [table] {
            std::vector<std::string> names;
            for (auto* row : TableOf(table)->Rows()) names.push_back(Who(row));
            return names;
        });
    }
    // Must run inside a client's lambda, and the pointer is good only there. An unknown name
    // records a failure and returns null, which KickShown guards against.
    kx_PlayerScoreboardUI* RowOf(const std::string& name) {
        for (int t = 0; t < 2; ++t)
            for (auto* row : TableOf(t)->Rows())
                if (Who(row) == name) return static_cast<kx_PlayerScoreboardUI*>(row);
        ADD_FAILURE() << "no row of " << name;
        return nullptr;
    }
    bool KickShown(int client, const std::string& name) {
        return Get<bool>(client, [&] {
            kx_PlayerScoreboardUI* row = RowOf(name);
            return row && row->kickShown();
        });
    }
    // Writes to the client's own player, first the three figures and then the team as a separate
    // change. Other clients learn of it through the network, so callers have to wait before
    // reading there.
    void Stats(int client, Team team, int kills, int deaths, int score) {
        Do(client, [=] {
            const auto local = Net().LocalPlayer();
            local->SetCustomProperties({{"Kills", NetValue(static_cast<std::int32_t>(kills))},
                                        {"Deaths", NetValue(static_cast<std::int32_t>(deaths))},
                                        {"Score", NetValue(static_cast<std::int32_t>(score))}});
            kx_Extensions::SetPlayerTeam(local, team);
        });
    }
    // The same bot records on every client (the bot manager keeps them in step).
    void Bots(const std::vector<VantorBotProperties>& records) {
        for (int i = 0; i < harness->size(); ++i)
            Do(i, [&] {
                // A client gets a bot manager on first use, and later calls reuse it. Assigning
                // the list replaces the old records entirely, so a bot left out of it is removed.
                kx_AIMananger* bots = kx_AIMananger::Instance();
                if (!bots) bots = engine::GameObject::Create("Bots")->AddComponent<kx_AIMananger>();
                bots->BotsStatistics = records;
            });
    }
    // Kills are derived from the score, so a score of 70 comes with 7 kills.
    static VantorBotProperties Bot(const std::string& name, Team team, int score) {
        VantorBotProperties bot;
        bot.Name = name;
        bot.Team = team;
        bot.Score = score;
        bot.Kills = score / 10;
        return bot;
    }
    // Opens the menu on both clients and gives the boards a moment to fill their tables. The tests
    // expect the scoreboard to be the open window afterwards.
    void OpenBoards() {
        for (int i = 0; i < harness->size(); ++i) Do(i, [] { Menu()->OpenMenu(""); });
        Seconds(0.2f);
    }
    void Refresh() {
        // Forces the update instead of waiting for the board's own, which makes the number of
        // sorting passes between two reads predictable.
        for (int i = 0; i < harness->size(); ++i) Do(i, [] { Board()->ForceUpdateAll(); });
        harness->StepFrames(1);
    }

    // The common start: Team1 has p0 with 50 and two bots tied at 10, Team2 has BOT C with 70 and
    // p1 with 20. Client 0 hosts. The figures are set before the boards open, with a pause in
    // between for the properties to reach the other client.
    void TwoPlayersAndBots() {
        Start(2);
        Host({{"rTr", NetValue(static_cast<std::int32_t>(600))}, {"rGm", NetValue("TDM")}, {"rSp", NetValue(true)}});
        Join(1);
        Stats(0, Team::Team1, 3, 1, 50);
        Stats(1, Team::Team2, 1, 2, 20);
        Bots({Bot("BOT A", Team::Team1, 10), Bot("BOT B", Team::Team1, 10), Bot("BOT C", Team::Team2, 70)});
        Seconds(0.3f);
        OpenBoards();
    }
};

}  // namespace

TEST_F(ScoreboardScenario, TablesListPlayersAndBotsByTeamHighestFirst) {
    TwoPlayersAndBots();
    // Both clients must arrive at the same order, although each sorts its own rows.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Names(i, 0), (std::vector<std::string>{"p0", "BOT A", "BOT B"})) << "client " << i;
        EXPECT_EQ(Names(i, 1), (std::vector<std::string>{"BOT C", "p1"})) << "client " << i;
    }
    EXPECT_EQ(Get<std::string>(1, [&] { return RowOf("p0")->KillsText->text(); }), "3");
    EXPECT_EQ(Get<std::string>(1, [&] { return RowOf("BOT C")->ScoreText->text(); }), "70");

    // Equal scores keep the order of the previous pass, not the order the rows were made in.
    Bots({Bot("BOT A", Team::Team1, 10), Bot("BOT B", Team::Team1, 90), Bot("BOT C", Team::Team2, 70)});
    Refresh();
    EXPECT_EQ(Names(0, 0), (std::vector<std::string>{"BOT B", "p0", "BOT A"}));
    // Back at 10 points each, BOT B stays above BOT A because it was above in the pass before.
    // Sorting from the order of creation would put BOT A first again.
    Bots({Bot("BOT A", Team::Team1, 10), Bot("BOT B", Team::Team1, 10), Bot("BOT C", Team::Team2, 70)});
    Refresh();
    EXPECT_EQ(Names(0, 0), (std::vector<std::string>{"p0", "BOT B", "BOT A"}));

    // A bot that is gone from the records loses its row.
    Bots({Bot("BOT A", Team::Team1, 10), Bot("BOT B", Team::Team1, 10)});
    Refresh();
    EXPECT_EQ(Names(0, 1), (std::vector<std::string>{"p1"}));
}

TEST_F(ScoreboardScenario, ATeamChangeMovesTheRowOnTheOtherClient) {
    TwoPlayersAndBots();
    // Same figures, new team: with 20 points p1 lands between p0 at 50 and the bots at 10. Refresh
    // is not called, so the other client's board has to notice the change by itself.
    Stats(1, Team::Team1, 1, 2, 20);
    Seconds(0.3f);
    EXPECT_EQ(Names(0, 0), (std::vector<std::string>{"p0", "p1", "BOT A", "BOT B"}));
    EXPECT_EQ(Names(0, 1), (std::vector<std::string>{"BOT C"}));
}

TEST_F(ScoreboardScenario, OnlyTheMasterSeesKickAndNeverOnItsOwnRow) {
    TwoPlayersAndBots();
    // Client 0 hosts and is the master. It may kick another player, but neither itself nor a bot,
    // and client 1 gets the option on neither player's row.
    EXPECT_TRUE(KickShown(0, "p1"));
    EXPECT_FALSE(KickShown(0, "p0"));
    EXPECT_FALSE(KickShown(0, "BOT C"));
    EXPECT_FALSE(KickShown(1, "p0"));
    EXPECT_FALSE(KickShown(1, "p1"));

    // The kick reaches the other client (which leaves the room), and the row goes on the master.
    Do(0, [&] { RowOf("p1")->Kick(); });
    // Time for the kick to reach client 1, for that client to leave, and for the master to drop
    // the row.
    Seconds(1.0f);
    EXPECT_FALSE(Get<bool>(1, [] { return Net().InRoom(); }));
    EXPECT_EQ(Names(0, 1), (std::vector<std::string>{"BOT C"}));
}

TEST_F(ScoreboardScenario, AnUnknownWindowKeepsTheCurrentOne) {
    TwoPlayersAndBots();
    Do(0, [] {
        kx_PauseMenu* menu = Menu();
        // An assertion in a lambda leaves only the lambda, so the log check after it would still
        // run.
        ASSERT_TRUE(menu->IsWindowOpen("scoreboard"));
        // The menu has no window of this name. The call logs a message and must not close the
        // current window first.
        menu->OpenWindow("loadout");
        EXPECT_TRUE(menu->IsWindowOpen("scoreboard"));
        EXPECT_TRUE(menu->windows[0].Window->activeSelf());
        EXPECT_TRUE(kx_PauseMenuBase::IsMenuOpen());
        menu->CloseMenu();
        EXPECT_FALSE(kx_PauseMenuBase::IsMenuOpen());
    });
    EXPECT_EQ(Count(0, "Pause window loadout doesn't exist."), 1);
}

TEST_F(ScoreboardScenario, ABlockedScoreboardIgnoresSetActive) {
    TwoPlayersAndBots();
    Do(0, [] {
        kx_PlayerScoreboard* board = Board();
        // Hides the tables first, so that the refused SetActive(true) can be told apart from
        // tables that were simply still showing.
        board->SetActive(false, false);
        board->SetBlockScoreboards(true);
        board->SetActive(true, false);
        EXPECT_FALSE(board->isShowingTables);
        EXPECT_FALSE(TableOf(0)->gameObject()->activeSelf());
        EXPECT_FALSE(TableOf(1)->gameObject()->activeSelf());
        board->SetBlockScoreboards(false);
        // The block has to be lifted before this call. In a two-team mode it brings back the
        // second table and its join button.
        board->SetActiveByTeamMode(true);
        EXPECT_TRUE(board->isShowingTables);
        EXPECT_TRUE(TableOf(1)->gameObject()->activeSelf());
        EXPECT_TRUE(TableOf(1)->joinButton->gameObject()->activeSelf());
    });
}

TEST_F(ScoreboardScenario, RowMenuOptionsFollowTheTarget) {
    TwoPlayersAndBots();
    Do(0, [&] {
        auto* menu = static_cast<kx_ScoreboardPopUpMenu*>(Board()->popUpMenu.get());
        const int report = menu->AddButton("Report", false, false);
        // Differs from Report in its two flags, and the effect shows on a bot's row: Profile can
        // be pressed there, Report cannot.
        const int profile = menu->AddButton("Profile", true, true);
        std::vector<int> chosen;
        // The handler receives the index that AddButton returned, which is how a listener tells
        // the options apart.
        kx_ScoreboardPopUpMenuBase::onScoreboardMenuAction.Add(menu, [&](int i) { chosen.push_back(i); });

        RowOf("BOT C")->OnClick();
        EXPECT_TRUE(menu->isShown());
        EXPECT_EQ(kx_ScoreboardPopUpMenuBase::TargetBot, "BOT C");
        EXPECT_FALSE(menu->options[static_cast<std::size_t>(report)].OptionButton->interactable());
        EXPECT_TRUE(menu->options[static_cast<std::size_t>(profile)].OptionButton->interactable());

        RowOf("p1")->OnClick();
        // With two players in the room, the first of the others is p1.
        EXPECT_EQ(kx_ScoreboardPopUpMenuBase::TargetPlayer, Net().PlayerListOthers().front());
        EXPECT_TRUE(menu->options[static_cast<std::size_t>(report)].OptionButton->interactable());
        // Pressing an option reports it once and closes the menu.
        menu->options[static_cast<std::size_t>(report)].OptionButton->Press();
        EXPECT_EQ(chosen, std::vector<int>{report});
        EXPECT_FALSE(menu->isShown());
    });
}

TEST_F(ScoreboardScenario, MatchInformationIntroducesMapModeAndTeam) {
    TwoPlayersAndBots();
    const auto shown = [&] {
        return Get<bool>(1, [] {
            auto* info = kx_MatchInformationDisplay::Instance();
            // The display fades, so an active object with alpha 0 does not count as shown.
            return info->RootAlpha->gameObject()->activeSelf() && info->RootAlpha->alpha > 0;
        });
    };
    // The first spawn introduces the match by itself; that showing ends first.
    ASSERT_TRUE(harness->StepUntil([&] {
        return Get<bool>(1, [] {
            kx_GameManager* manager = kx_GameManager::Instance();
            return manager && manager->FirstSpawnDone();
        });
    }));
    // Long enough for the automatic display to finish. Otherwise it would overlap the one started
    // below and spoil the timing checks.
    Seconds(8.0f);
    ASSERT_FALSE(shown());
    Do(1, [] {
        kx_Vantor::LocalPlayer::Team = Team::Team2;
        kx_MatchInformationDisplay::Instance()->DisplayInfo();
    });
    // The texts are in place as soon as DisplayInfo has been called, before anything is visible.
    // The team line follows the local team set just above.
    Do(1, [] {
        auto* info = kx_MatchInformationDisplay::Instance();
        EXPECT_EQ(info->MapNameText->text(), "DEPOT");
        EXPECT_EQ(info->GameModeText->text(), engine::ToUpper(kx_Extensions::GetName(GameMode::TDM)));
        EXPECT_EQ(info->TeamText->text(), engine::ToUpper(kx_Extensions::GetTeamName(Team::Team2)));
        EXPECT_EQ(info->DateText->text(), "DAY 21 10:25:36");
    });
    Seconds(1.0f);
    EXPECT_FALSE(shown()) << "waits its delay";
    // The checks fall at 1, 2 and 7 s after the call: still hidden, visible, and hidden again.
    Seconds(1.0f);
    EXPECT_TRUE(shown());
    Seconds(5.0f);
    EXPECT_FALSE(shown()) << "faded out and hidden after its time";
}
