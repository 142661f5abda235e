// The operator selector's asset and stored choices: bot models for the bot
// manager (a draw from the team's list when it asks for randomized bots, else
// the game data's bot template of the team), the look-ups by ID and team, the
// per-team choice and favourite team, and the operators' unlock rules.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "accounts/lobby/kx_LobbyUI.h"
#include "accounts/lobby/kx_PSOperatorUI.h"
#include "accounts/lobby/kx_PSTeamUI.h"
#include "accounts/lobby/kx_PlayerSelector.h"
#include "accounts/lobby/kx_PlayerSelectorLobby.h"
#include "content/lobby/OperatorWindow.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "accounts/lobby/kx_PlayerSelectorData.h"
#include "foundation/config/kx_GameData.h"
#include "platform/assets/AssetService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"

using Vantor::Addon::PlayerSelector::kx_PlayerSelector;
using Vantor::Addon::PlayerSelector::kx_PlayerSelectorData;
using Vantor::Addon::PlayerSelector::kx_PlayerSelectorLobby;
using Vantor::Addon::PlayerSelector::kx_PSOperatorUI;
using Vantor::Team;

namespace {

class PlayerSelectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine probe{engine::EngineOptions{1, "", false}};
        gameData = engine::Assets::PathOf("GameData");
        folder = std::filesystem::temp_directory_path() /
                 ("vantor-selector-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(gameData, folder / gameData.filename());
    }
    void TearDown() override {
        kx_PlayerSelectorData::ResetForTesting();
        std::filesystem::remove_all(folder);
    }
    // A new client whose selector asset is `json` (none when empty).
    std::unique_ptr<engine::Engine> Client(const std::string& json) {
        const auto path = folder / (std::string(kx_PlayerSelectorData::kAssetName) + ".json");
        std::filesystem::remove(path);
        if (!json.empty()) std::ofstream(path) << json;
        kx_PlayerSelectorData::ResetForTesting();
        auto client = std::make_unique<engine::Engine>(engine::EngineOptions{1, "", false});
        engine::Assets::SetDataDirectory(folder.string());
        engine::PlayerPrefs::SetDirectory((folder / "prefs").string());
        engine::PlayerPrefs::DeleteAll();
        warnings.clear();
        client->log().AddSink([this](const engine::LogEntry& entry) { warnings.push_back(entry.message); });
        return client;
    }

    bool Logged(const std::string& text) const {
        for (const auto& line : warnings)
            if (line == text) return true;
        return false;
    }

    std::filesystem::path gameData;
    std::filesystem::path folder;
    std::vector<std::string> warnings;
};

// Three operators; Scout is offered to both teams, Ghost is hidden, Heavy locked by level.
const char* kThreeOperators = R"({
  "AllPlayers": [
    {"Name": "Ranger", "ModelTemplate": "Player Team1"},
    {"Name": "Scout", "ModelTemplate": "Player Team2"},
    {"Name": "Heavy", "ModelTemplate": "Player Heavy", "Unlockability": {"UnlockMethod": 2, "UnlockAtLevel": 3}}
  ],
  "Team1Players": [0, 1],
  "Team2Players": [1, 2],
  "FFAPlayers": [0, 1, 2]
})";

TEST_F(PlayerSelectorTest, ADrawThatFindsNoModelFallsBackToTheGameDatasTemplate) {
    struct Case {
        const char* what;
        std::string json;
        std::string team1;
        std::string team2;
    };
    const Case cases[] = {
        {"no asset", "", "Bot Team1", "Bot Team2"},
        {"empty lists", R"({"Team1Bots": [], "Team2Bots": [], "RandomizeBots": true})", "Bot Team1", "Bot Team2"},
        {"only unset entries", R"({"Team1Bots": ["", "", ""], "Team2Bots": [""], "RandomizeBots": true})", "Bot Team1",
         "Bot Team2"},
        {"randomizing off", R"({"Team1Bots": ["Scout"], "Team2Bots": ["Heavy"], "RandomizeBots": false})", "Bot Team1",
         "Bot Team2"},
        {"one model a team", R"({"Team1Bots": ["", "Scout", ""], "Team2Bots": ["Heavy"], "RandomizeBots": true})",
         "Scout", "Heavy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto client = Client(c.json);
        EXPECT_EQ(kx_PlayerSelector::GetBotForTeam(Team::Team2), c.team2);
        // Team1 and every other team draw from the first list; "one model a team" holds a
        // single model among unset entries, so a few draws must find it at least once.
        bool found = false;
        for (int draw = 0; draw < 20 && !found; ++draw) found = kx_PlayerSelector::GetBotForTeam(Team::Team1) == c.team1;
        EXPECT_TRUE(found);
        for (int draw = 0; draw < 20; ++draw) {
            const std::string model = kx_PlayerSelector::GetBotForTeam(Team::None);
            EXPECT_TRUE(model == c.team1 || model == "Bot Team1") << model;
        }
    }
}

TEST_F(PlayerSelectorTest, AnIdOutsideTheListWarnsAndGivesTheFirstOperator) {
    auto client = Client(kThreeOperators);
    const kx_PlayerSelectorData* data = kx_PlayerSelectorData::Instance();
    ASSERT_NE(data, nullptr);
    struct Case {
        int id;
        const char* name;
        bool warned;
    };
    for (const Case& c : {Case{5, "Ranger", true}, Case{3, "Ranger", true}, Case{-1, "Ranger", true},
                          Case{2, "Heavy", false}}) {
        SCOPED_TRACE(c.id);
        warnings.clear();
        EXPECT_EQ(data->GetPlayerByIndex(c.id).Name, c.name);
        EXPECT_EQ(Logged("Player ID " + std::to_string(c.id) + " is not listed in the All Players List of PlayerSelector."),
                  c.warned);
    }
    // A stored choice beyond the list (or below 0) spawns operator 0 with the same warning.
    for (int stored : {5, -3}) {
        engine::PlayerPrefs::SetInt("vantor.operatorsTeam1", stored);
        warnings.clear();
        EXPECT_EQ(data->GetSelectedPlayerFromTeam(Team::Team1).Name, "Ranger");
        EXPECT_TRUE(Logged("Player ID " + std::to_string(stored) +
                           " is not listed in the All Players List of PlayerSelector."));
    }
    // An index beyond the team's own list.
    warnings.clear();
    EXPECT_EQ(data->GetPlayer(Team::Team2, 2).Name, "Ranger");
    EXPECT_TRUE(Logged("Player ID 2 in the player list for team Team2 is not listed."));
    EXPECT_EQ(data->GetPlayer(Team::Team2, 1).Name, "Heavy");
    EXPECT_EQ(data->GetPlayer(Team::None, 2).Name, "Heavy");  // teamless modes read FFAPlayers
    EXPECT_EQ(data->GetPlayerID("Scout"), 1);
    EXPECT_EQ(data->GetPlayerID("scout"), -1);
    EXPECT_EQ(data->AllPlayerStringList(), (std::vector<std::string>{"Ranger", "Scout", "Heavy"}));
}

TEST_F(PlayerSelectorTest, TeamlessModesSpawnTheFavouriteTeamsStoredOperator) {
    auto client = Client(kThreeOperators);
    const kx_PlayerSelectorData* data = kx_PlayerSelectorData::Instance();
    ASSERT_NE(data, nullptr);
    // Nothing stored: each team's first listed operator, so the teams keep their own looks.
    EXPECT_EQ(data->GetSelectedPlayerFromTeam(Team::Team1).Name, "Ranger");
    EXPECT_EQ(data->GetSelectedPlayerFromTeam(Team::Team2).Name, "Scout");
    EXPECT_EQ(data->GetSelectedPlayerFromTeam(Team::All).Name, "Ranger");
    kx_PlayerSelectorData::SetTeamOperator(1, Team::Team1);
    kx_PlayerSelectorData::SetTeamOperator(2, Team::Team2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("vantor.operatorsTeam1"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("vantor.operatorsTeam2"), 2);
    // Nothing stored: team 1 is the favourite.
    EXPECT_EQ(kx_PlayerSelectorData::GetFavoriteTeam(), Team::Team1);
    EXPECT_EQ(data->GetSelectedPlayerFromTeam(Team::All).Name, "Scout");
    EXPECT_EQ(data->GetSelectedPlayerFromTeam(Team::None).Name, "Scout");
    kx_PlayerSelectorData::SetFavoriteTeam(Team::Team2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("vantor.operators.favteam"), 2);
    EXPECT_EQ(data->GetSelectedPlayerFromTeam(Team::All).Name, "Heavy");
    EXPECT_EQ(data->GetSelectedPlayerFromTeam(Team::Team1).Name, "Scout");
    // A stored favourite that is no team reads as team 1.
    engine::PlayerPrefs::SetInt("vantor.operators.favteam", 42);
    EXPECT_EQ(kx_PlayerSelectorData::GetFavoriteTeam(), Team::Team1);
}

TEST_F(PlayerSelectorTest, ListsAreCopiesCarryingTheirTeam) {
    auto client = Client(kThreeOperators);
    const kx_PlayerSelectorData* data = kx_PlayerSelectorData::Instance();
    ASSERT_NE(data, nullptr);
    const auto team1 = data->GetPlayerList(Team::Team1);
    const auto team2 = data->GetPlayerList(Team::Team2);
    ASSERT_EQ(team1.size(), 2u);
    ASSERT_EQ(team2.size(), 2u);
    // Scout is on both lists, each copy with its own team.
    EXPECT_EQ(team1[1].Name, "Scout");
    EXPECT_EQ(team1[1].team, Team::Team1);
    EXPECT_EQ(team1[1].ID, 1);
    EXPECT_EQ(team2[0].Name, "Scout");
    EXPECT_EQ(team2[0].team, Team::Team2);
    EXPECT_EQ(team2[1].ID, 2);
    // The asset's entries are untouched.
    EXPECT_EQ(data->AllPlayers[1].team, Team::None);
    EXPECT_EQ(data->AllPlayers[2].ID, 0);
    // Every team but Team1 reads the second list.
    EXPECT_EQ(data->GetPlayerList(Team::All)[1].Name, "Heavy");
}

TEST_F(PlayerSelectorTest, UnlockRulesWithoutAnAccount) {
    auto client = Client(kThreeOperators);
    struct Case {
        const char* what;
        int method;
        int level;
        Vantor::LockReason reason;
    };
    const Case cases[] = {
        {"by default", 0, 5, Vantor::LockReason::None},
        {"bought only", 1, 0, Vantor::LockReason::NoPurchased},
        {"level 3", 2, 3, Vantor::LockReason::Level},
        {"level 0", 2, 0, Vantor::LockReason::None},
        {"bought or level 0", 3, 0, Vantor::LockReason::None},
        {"bought or level 2", 3, 2, Vantor::LockReason::NoPurchasedAndLevel},
        {"hidden", 4, 0, Vantor::LockReason::Hidden},
        {"NFT at level 0", 5, 0, Vantor::LockReason::NoPurchased},
        {"unknown method", 17, 0, Vantor::LockReason::Hidden},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vantor::VantorItemUnlockability rule;
        rule.UnlockMethod = c.method;
        rule.UnlockAtLevel = c.level;
        EXPECT_EQ(rule.GetLockReason(2), c.reason);
        EXPECT_EQ(rule.IsUnlocked(2), c.reason == Vantor::LockReason::None);
    }
    const kx_PlayerSelectorData* data = kx_PlayerSelectorData::Instance();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->IsUnlocked(data->AllPlayers[0]));
    EXPECT_FALSE(data->IsUnlocked(data->AllPlayers[2]));
}

// The lobby's operator window: hidden operators get no row but count in the
// total, locked ones are counted out of the first number and refused.
TEST_F(PlayerSelectorTest, TheLobbyWindowListsCountsAndStoresChoicesAtOnce) {
    auto client = Client(R"({
      "AllPlayers": [
        {"Name": "Ranger"},
        {"Name": "Ghost", "Unlockability": {"UnlockMethod": 4}},
        {"Name": "Heavy", "Unlockability": {"UnlockMethod": 2, "UnlockAtLevel": 3}},
        {"Name": "Scout"}
      ],
      "Team1Players": [1, 2, 3],
      "Team2Players": [0]
    })");
    engine::GameObject* canvas = engine::GameObject::Create("Lobby UI");
    canvas->AddComponent<engine::ui::Canvas>();
    auto* screens = canvas->AddComponent<Vantor::kx_LobbyUI>();
    engine::GameObject* home = engine::GameObject::Create("Home");
    home->transform()->SetParent(canvas->transform(), false);
    content::lobby::BuildOperatorWindow(canvas, home, screens);
    ASSERT_GT(screens->AddonsButtons.size(), 10u);
    EXPECT_TRUE(screens->AddonsButtons[10]);
    screens->ChangeWindow(content::lobby::kOperatorsWindow);
    client->Tick(1.0f / 60.0f);
    auto* window = engine::FindObjectOfType<kx_PlayerSelectorLobby>(true);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->TeamsUI.size(), 2u);
    // Nothing stored: the team's first listed operator that is not hidden.
    EXPECT_EQ(window->TeamsUI[0]->OperatorNameText->text(), "HEAVY");
    EXPECT_EQ(window->TeamsUI[1]->OperatorNameText->text(), "RANGER");

    window->ShowUpOperators(1);
    for (int frame = 0; frame < 30 && window->InTransition(); ++frame) client->Tick(1.0f / 60.0f);
    EXPECT_FALSE(window->InTransition());
    EXPECT_FALSE(window->Windows[0]->activeSelf());
    EXPECT_TRUE(window->Windows[1]->activeSelf());
    ASSERT_EQ(window->cacheOperatorsUI.size(), 2u);
    EXPECT_EQ(window->operatorsCountText->text(), "2/3");
    auto* heavy = window->cacheOperatorsUI[0]->GetComponent<kx_PSOperatorUI>();
    auto* scout = window->cacheOperatorsUI[1]->GetComponent<kx_PSOperatorUI>();
    ASSERT_TRUE(heavy && scout);
    EXPECT_EQ(heavy->cacheInfo.Name, "Heavy");
    EXPECT_TRUE(heavy->isBlocked);
    EXPECT_TRUE(heavy->BlockedUI->activeSelf());

    heavy->SelectThis();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("vantor.operatorsTeam1"));
    scout->SelectThis();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("vantor.operatorsTeam1", -1), 3);
    EXPECT_TRUE(scout->SelectedUI->activeSelf());
    EXPECT_FALSE(heavy->SelectedUI->activeSelf());
    EXPECT_EQ(window->TeamsUI[0]->OperatorNameText->text(), "SCOUT");
    EXPECT_EQ(window->OperatorSelectorText->text(), "SCOUT");
    // Pointing at a row shows it; leaving shows the team's choice again.
    heavy->OnOver();
    EXPECT_EQ(window->OperatorSelectorText->text(), "HEAVY");
    heavy->OnExit();
    EXPECT_EQ(window->OperatorSelectorText->text(), "SCOUT");
    // The next match spawns the stored choice.
    EXPECT_EQ(kx_PlayerSelectorData::Instance()->GetSelectedPlayerFromTeam(Team::Team1).Name, "Scout");

    // The favourite team: a mark on its card, the button on the other.
    window->SetTeamFav(2);
    EXPECT_EQ(kx_PlayerSelectorData::GetFavoriteTeam(), Team::Team2);
    EXPECT_TRUE(window->TeamsUI[0]->FavButton->activeSelf());
    EXPECT_FALSE(window->TeamsUI[0]->FavUI->activeSelf());
    EXPECT_TRUE(window->TeamsUI[1]->FavUI->activeSelf());
}

}  // namespace

// A look-up that found no selector is remembered only until a selector is
// made: one made afterwards is found, and once it is gone the next one.
TEST_F(PlayerSelectorTest, ASelectorMadeAfterALookUpThatFoundNoneIsFound) {
    auto client = Client("");
    EXPECT_EQ(kx_PlayerSelector::Instance(), nullptr);
    engine::GameObject::Create("Unrelated");
    EXPECT_EQ(kx_PlayerSelector::Instance(), nullptr);
    for (const char* name : {"First selector", "Second selector"}) {
        SCOPED_TRACE(name);
        auto* made = engine::GameObject::Create(name)->AddComponent<kx_PlayerSelector>();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(kx_PlayerSelector::Instance(), made);
        engine::DestroyImmediate(made->gameObject());
        EXPECT_EQ(kx_PlayerSelector::Instance(), nullptr);
    }
}
