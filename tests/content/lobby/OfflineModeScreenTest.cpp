// The offline match screen "OfflineMode": its options from the game data, the
// start of the match into the offline record and the map's "Offline Room",
// the account client removed only once idle, the way back online, and the
// lobby's and the runner's ways in.

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "accounts/backend/kx_DataBase.h"
#include "accounts/lobby/kx_Lobby.h"
#include "accounts/lobby/zt_OfflineModeManager.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "match/hud/settings/kx_SingleSettingsBinding.h"
#include "platform/net/NetworkService.h"
#include "platform/scene/SceneManager.h"
#include "support/AccountClient.h"
#include "support/OfflineMatchFixture.h"

using namespace engine;
using Vantor::GameMode;
using Vantor::GameModeSettings;
using Vantor::zt_OfflineModeManager;
using Info = Vantor::zt_OfflineModeManager::OfflineModeRoomInfo;

namespace {

// The cases edit the game data, open the "OfflineMode" scene, move its selectors and start the
// match, then read the result from the static record Info or from the room of the loaded map. The
// order is fixed: the selectors are filled when the scene opens, so data edits come before
// OpenScreen and choices after it. Both the game data and the record are shared state that
// outlives a screen, so a case that opens several screens resets them in between. The last cases
// cover ways in and out that do not use the selectors.
class OfflineModeScreenTest : public vantor_test::OfflineMatchFixture {
protected:
    OfflineModeScreenTest() : OfflineMatchFixture(7) {}

    // Gives a reference into the live game data, so a test can change a mode in place. It must not
    // be kept across UnloadAsset. A mode that is missing throws, which ends the test instead of
    // handing out a null.
    static GameModeSettings& Mode(GameMode mode) {
        for (GameModeSettings& m : Vantor::kx_GameData::Instance()->gameModes)
            if (m.gameMode == mode) return m;
        throw std::runtime_error("no such mode in the game data");
    }
    // Returns null when the scene cannot be loaded. The 0.1 s lets the screen fill its selectors
    // before a test reads them.
    zt_OfflineModeManager* OpenScreen() {
        if (!SceneManager::LoadScene(zt_OfflineModeManager::kSceneName)) return nullptr;
        Run(0.1f);
        return zt_OfflineModeManager::Instance();
    }
    // An unset selector gives an empty list, so a comparison with expected options fails instead
    // of crashing.
    static std::vector<std::string> Options(const zt_OfflineModeManager::Selector& selector) {
        return selector ? selector->optionsNames : std::vector<std::string>{};
    }
    // Walks the selector forward to the option of that text, as the arrow button would.
    static ::testing::AssertionResult Choose(const zt_OfflineModeManager::Selector& selector, const std::string& text) {
        if (!selector) return ::testing::AssertionFailure() << "no selector";
        // Looks at as many positions as there are options, beginning with the current one, so an
        // unknown text ends in a failure rather than an endless walk. An empty list never gets as
        // far as the index below.
        for (std::size_t i = 0; i < selector->optionsNames.size(); ++i) {
            if (selector->optionsNames[static_cast<std::size_t>(selector->currentOption)] == text)
                return ::testing::AssertionSuccess();
            // Goes through the selector's own step instead of setting the index, so the selectors
            // that depend on it are refilled as they are for a player.
            selector->ChangeOption(true);
        }
        return ::testing::AssertionFailure() << "no option " << text;
    }
    static const net::NetHashtable& Props() { return net::Network().CurrentRoom()->customProperties(); }
};

TEST_F(OfflineModeScreenTest, OffersTheEnabledMapsTheirOfflineModesAndTheModesOptions) {
    // Set before the screen opens, and with known values, so that the option texts below can be
    // worked out.
    Mode(GameMode::TDM).timeLimits = {600, 900};
    Mode(GameMode::TDM).maxPlayers = {4, 8};
    zt_OfflineModeManager* screen = OpenScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->roomInputField->text(), "OfflineRoom");
    // "Range" is not enabled; Elimination is not offered offline; the training and tutorial modes are not on Depot.
    EXPECT_EQ(Options(screen->MapSettingsSelector), (std::vector<std::string>{"Depot", "Compound"}));
    const std::vector<std::string> modes = Options(screen->GameModeSelector);
    ASSERT_EQ(modes.size(), 4u);
    EXPECT_EQ(modes[0], "Team Deathmatch");
    // The units are taken from the screen instead of being spelled out, so the test does not
    // depend on their wording.
    const std::string minutes = screen->endPoints[1], players = screen->endPoints[0];
    EXPECT_NE(minutes, "");
    // The data is in seconds and the options show minutes: 600 / 60 = 10 and 900 / 60 = 15.
    EXPECT_EQ(Options(screen->TimeLimitSelector), (std::vector<std::string>{"10 " + minutes, "15 " + minutes}));
    EXPECT_EQ(Options(screen->MaxPlayersSelector), (std::vector<std::string>{"4 " + players, "8 " + players}));
    EXPECT_TRUE(screen->BotsActiveSelector->gameObject()->activeSelf());
    // Option 1 is "on": bots start switched on, and a single step turns them off.
    EXPECT_EQ(screen->BotsActiveSelector->currentOption, 1);
    EXPECT_TRUE(screen->VehiclesActiveSelector->gameObject()->activeSelf()) << "Depot allows vehicles";

    // Compound allows only the zombie waves, without vehicles; its goals are the waves.
    ASSERT_TRUE(Choose(screen->MapSettingsSelector, "Compound"));
    // The list had four modes for Depot; the map change alone has cut it down to one, with no
    // other call in between.
    ASSERT_EQ(Options(screen->GameModeSelector).size(), 1u);
    EXPECT_EQ(screen->CurrentGameMode()->gameMode, GameMode::ZM);
    EXPECT_FALSE(screen->VehiclesActiveSelector->gameObject()->activeSelf());
    EXPECT_EQ(Options(screen->GameGoalSelector).front(), "3 " + Mode(GameMode::ZM).GoalName);
    EXPECT_EQ(screen->roomPreview->MapNameText->text(), "COMPOUND") << "a map change shows its preview";
}

TEST_F(OfflineModeScreenTest, WithNoEnabledMapPlayStartsNothing) {
    // Done before the screen opens, since the map list is filled from these flags.
    for (auto& map : Vantor::kx_GameData::Instance()->AllScenes) map.EnableMap = false;
    zt_OfflineModeManager* screen = OpenScreen();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(Options(screen->MapSettingsSelector).empty());
    EXPECT_TRUE(Options(screen->GameModeSelector).empty());
    // Play can still be called with empty selectors. It must come back without touching the record
    // or the scene.
    screen->OpenOfflineRoom();
    // A second is enough for a scene change to happen, so the unchanged scene below is not just a
    // slow load.
    Run(1);
    EXPECT_FALSE(Info::IsOfflineMode);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "OfflineMode");
    EXPECT_EQ(Count("no map is enabled"), 1);
    EXPECT_EQ(Count("the match does not start"), 1);
}

// The start of the match, option by option, as the record the map scene reads.
TEST_F(OfflineModeScreenTest, TheStartOfTheMatchFillsTheRecordFromTheOptions) {
    // One row of the table: data edits the game data before the screen opens, choose works the
    // open screen, and check reads the record after the start. The lambdas capture nothing, so
    // they convert to plain function pointers, and the fixture helpers they call are static for
    // that reason.
    struct Case {
        const char* name;
        void (*data)();
        void (*choose)(zt_OfflineModeManager&);
        void (*check)();
    };
    const Case cases[] = {
        {"first options", [] { Mode(GameMode::TDM).timeLimits = {600, 900}; },
         [](zt_OfflineModeManager&) {},
         [] {
             // No selector was touched, so the record gets the first entry of each list: 600 out
             // of {600, 900}.
             EXPECT_EQ(Info::MatchTime, 600);
             EXPECT_EQ(Info::MaxPlayers, Mode(GameMode::TDM).maxPlayers.front());
             EXPECT_EQ(Info::GameModeGoal, Mode(GameMode::TDM).GameGoalsOptions.front());
             EXPECT_TRUE(Info::WithBots);
             EXPECT_FALSE(Info::WithVehicle);
             EXPECT_TRUE(Info::IsFpp);
             ASSERT_TRUE(Info::MapInfo);
             EXPECT_EQ(Info::MapInfo->RealSceneName, "Depot");
         }},
        {"second time, players, goal; third-person camera", [] { Mode(GameMode::TDM).timeLimits = {600, 900}; },
         [](zt_OfflineModeManager& s) {
             // One step from the first option leads to index 1, which is what the checks of this
             // row read: 900 s and the second entries for players and goal.
             s.TimeLimitSelector->ChangeOption(true);
             s.MaxPlayersSelector->ChangeOption(true);
             s.GameGoalSelector->ChangeOption(true);
             ASSERT_TRUE(Choose(s.CameraViewTypeSelector, std::string(Vantor::kx_GameTexts::TPP)));
         },
         [] {
             EXPECT_EQ(Info::MatchTime, 900);
             EXPECT_EQ(Info::MaxPlayers, Mode(GameMode::TDM).maxPlayers[1]);
             EXPECT_EQ(Info::GameModeGoal, Mode(GameMode::TDM).GameGoalsOptions[1]);
             EXPECT_FALSE(Info::IsFpp);
         }},
        {"no goal options", [] { Mode(GameMode::TDM).GameGoalsOptions.clear(); },
         [](zt_OfflineModeManager& s) {
             // With no goals to choose from, the selector shows the bare goal name as its one
             // option, and the record gets 0.
             EXPECT_EQ(Options(s.GameGoalSelector), std::vector<std::string>{Mode(GameMode::TDM).GoalName});
         },
         [] { EXPECT_EQ(Info::GameModeGoal, 0); }},
        {"bots switched off", [] {}, [](zt_OfflineModeManager& s) { s.BotsActiveSelector->ChangeOption(true); },
         [] { EXPECT_FALSE(Info::WithBots); }},
        {"a mode without bots", [] { Mode(GameMode::TDM).supportBots = false; },
         [](zt_OfflineModeManager& s) { EXPECT_FALSE(s.BotsActiveSelector->gameObject()->activeSelf()); },
         [] { EXPECT_FALSE(Info::WithBots); }},
        {"vehicles on Depot", [] {}, [](zt_OfflineModeManager& s) { s.VehiclesActiveSelector->ChangeOption(true); },
         [] { EXPECT_TRUE(Info::WithVehicle); }},
        {"vehicles left on, then a map without them", [] {},
         [](zt_OfflineModeManager& s) {
             // The order is the point: the switch is turned on while Depot still offers it, and
             // the later map change hides it in the on position. The record must follow the map
             // and not the hidden switch.
             s.VehiclesActiveSelector->ChangeOption(true);
             ASSERT_TRUE(Choose(s.MapSettingsSelector, "Compound"));
         },
         [] {
             EXPECT_FALSE(Info::WithVehicle);
             // Nobody chose this mode: it is the only one Compound offers, so the map change
             // selected it.
             EXPECT_EQ(Info::GameMode, GameMode::ZM);
         }},
        {"mode changed after the goal and players", [] {},
         [](zt_OfflineModeManager& s) {
             // Both selectors stand on their second option when the mode changes. The checks
             // expect the first entries of the new mode, so the change has to put them back to the
             // start.
             s.GameGoalSelector->ChangeOption(true);
             s.MaxPlayersSelector->ChangeOption(true);
             ASSERT_TRUE(Choose(s.GameModeSelector, "Free For All"));
         },
         [] {
             EXPECT_EQ(Info::GameMode, GameMode::FFA);
             EXPECT_EQ(Info::GameModeGoal, Mode(GameMode::FFA).GameGoalsOptions.front());
             EXPECT_EQ(Info::MaxPlayers, Mode(GameMode::FFA).maxPlayers.front());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the edits of the previous row, so that each row changes fresh data. It has to come
        // before c.data(), which would otherwise lose its own edits.
        Vantor::kx_GameData::UnloadAsset();
        // The record is static and would still hold the values of the last match.
        Info::Reset();
        c.data();
        zt_OfflineModeManager* screen = OpenScreen();
        ASSERT_TRUE(screen);
        c.choose(*screen);
        // Fills the record at once, so it can be checked right away; the scene change follows in
        // the frames run below.
        screen->BuildOfflineRoom();
        EXPECT_TRUE(Info::IsOfflineMode);
        EXPECT_TRUE(Info::AutoTeamSelection);
        EXPECT_FALSE(Info::FriendlyFire);
        c.check();
        Run(1);  // the map's scene, before the next case opens the screen again
        // The map pointer is tested first, so a missing map shows as a failed comparison and not
        // as a crash.
        EXPECT_EQ(SceneManager::GetActiveScene().name(), Info::MapInfo ? Info::MapInfo->RealSceneName : "");
    }
}

TEST_F(OfflineModeScreenTest, PlayLoadsTheMapWhoseOfflineRoomCarriesTheChosenMatch) {
    Mode(GameMode::TDM).timeLimits = {600, 900};
    zt_OfflineModeManager* screen = OpenScreen();
    ASSERT_TRUE(screen);
    screen->TimeLimitSelector->ChangeOption(true);
    // The room-only controls do not enter the match.
    screen->FriendlyFireSelector->ChangeOption(true);
    // Set without the change event; the room's password is still expected to be empty further
    // down.
    screen->roomPasswordInputField->SetTextWithoutNotify("secret");
    screen->OpenOfflineRoom();
    Run(0.5f);
    ASSERT_EQ(SceneManager::GetActiveScene().name(), "Depot");
    auto& net = net::Network();
    ASSERT_TRUE(net.InRoom());
    EXPECT_TRUE(net.OfflineMode());
    EXPECT_EQ(net.CurrentRoom()->name(), "Offline Room");
    EXPECT_EQ(net.NickName(), "Single Player") << "no account client";
    const auto& p = Props();
    // The fallback values differ from the expected ones, here 0 against 900, so a property that is
    // missing altogether fails too.
    EXPECT_EQ(p.ValueOr<std::int32_t>("rTr", 0), 900);
    EXPECT_EQ(p.ValueOr<std::string>("rGm", ""), "TDM");
    EXPECT_EQ(p.ValueOr<std::int32_t>("rGpr", -1), 2);
    EXPECT_EQ(p.ValueOr<std::string>("rPsw", "x"), "");
    EXPECT_EQ(p.ValueOr<bool>("rFf", true), false);
    EXPECT_EQ(p.ValueOr<std::int32_t>("rMp", 0), 1000);
    EXPECT_EQ(p.ValueOr<bool>("rWb", false), true);
    EXPECT_FALSE(p.Contains("rSp"));
}

// Offline play runs without the account client, but not before its running requests are through.
TEST_F(OfflineModeScreenTest, TheAccountClientGoesOnlyOnceItIsIdleOrAfterTenSeconds) {
    // Times count from the moment the screen starts to open. A stillThereAt of 0 skips the middle
    // check, which the idle case needs because its client is gone after the first 0.1 s.
    struct Case {
        const char* name;
        float finishAfter;  // seconds until the running request ends; < 0: never
        float stillThereAt;
        float goneAt;
    };
    const Case cases[] = {
        {"idle", 0, 0, 0.1f},
        {"a save answered after 2 s", 2, 1.5f, 2.5f},
        {"a request that never ends", -1, 9.5f, 10.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Added again in each pass, since the pass before ended with its removal.
        Vantor::kx_DataBase* account = testsupport::AddAccountClient();
        ASSERT_TRUE(account);
        // Also begun for -1, the request that never ends; only a positive value leads to the
        // matching EndTask below.
        if (c.finishAfter != 0) account->BeginTask();
        ASSERT_TRUE(OpenScreen());
        // OpenScreen has already run 0.1 s, and the waits below are differences from this running
        // time. For the 2 s case they are 1.4 s up to 1.5, 0.5 s up to 2 and 0.5 s up to 2.5.
        float at = 0.1f;
        if (c.stillThereAt > 0) {
            Run(c.stillThereAt - at);
            at = c.stillThereAt;
            ASSERT_TRUE(Vantor::kx_DataBase::Instance()) << "removed while a request was running";
        }
        if (c.finishAfter > 0) {
            Run(c.finishAfter - at);
            at = c.finishAfter;
            Vantor::kx_DataBase::Instance()->EndTask();
        }
        // For the endless request this runs from 9.5 to 10.5 s and so crosses the limit of 10 s,
        // after which the client goes in spite of the open request.
        Run(c.goneAt - at);
        EXPECT_FALSE(Vantor::kx_DataBase::Instance());
    }
    // Counted over the three cases together: only the endless request may run into the time limit.
    EXPECT_EQ(Count("still had 1 request(s) running after 10 s"), 1);
}

TEST_F(OfflineModeScreenTest, PlayOnlineLeavesForTheSignInWithoutTheNickname) {
    zt_OfflineModeManager* screen = OpenScreen();
    ASSERT_TRUE(screen);
    // Set by hand so that there is a name to clear; otherwise the empty name at the end would
    // prove nothing.
    net::Network().SetNickName("Single Player");
    screen->SwitchToOnlineMode();
    Run(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Login");
    EXPECT_EQ(net::Network().NickName(), "");
}

TEST_F(OfflineModeScreenTest, TheLobbysOfflineButtonOpensTheScreen) {
    // Put in place so that its absence at the end shows a removal and not a client that was never
    // there.
    testsupport::AddAccountClient();
    ASSERT_TRUE(SceneManager::LoadScene("MainMenu"));
    Run(0.5f);
    ASSERT_TRUE(Vantor::kx_Lobby::Instance());
    Vantor::kx_Lobby::Instance()->OpenOfflineMode();
    // Leaves time for both the scene change and the removal of the idle client that follows it.
    Run(2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "OfflineMode");
    ASSERT_TRUE(zt_OfflineModeManager::Instance());
    EXPECT_FALSE(Vantor::kx_DataBase::Instance()) << "offline play runs without the account client";
}

// The runner's offline match goes through the screen's start of the match.
TEST_F(OfflineModeScreenTest, TheRunnersOfflineMatchIsStartedAsFromTheScreen) {
    struct Case {
        GameMode mode;
        std::optional<int> seconds;
        int matchTime;
    };
    // The larger value stands first on purpose: with no seconds given the match takes 600, so the
    // pick is not simply the first entry.
    Mode(GameMode::TDM).timeLimits = {900, 600};
    // Given seconds are taken as they are: 900 stays 900 and 20 stays 20.
    const Case cases[] = {{GameMode::TDM, std::nullopt, 600}, {GameMode::TDM, 900, 900}, {GameMode::CTF, 20, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Vantor::GameModeName(c.mode));
        Info::Reset();
        std::string error;
        // Works without an open screen: it fills the record and returns the scene to load, or
        // nothing with the reason in error.
        const auto scene = zt_OfflineModeManager::PrepareOfflineMatch(c.mode, c.seconds, error);
        ASSERT_TRUE(scene) << error;
        EXPECT_EQ(*scene, "Depot");
        EXPECT_TRUE(Info::IsOfflineMode);
        EXPECT_EQ(Info::GameMode, c.mode);
        EXPECT_EQ(Info::MatchTime, c.matchTime);
        EXPECT_TRUE(Info::WithBots);
    }
    std::string error;
    // Refused because the mode is not offered offline, even though it was asked for by name; the
    // caller learns why from the text.
    EXPECT_FALSE(zt_OfflineModeManager::PrepareOfflineMatch(GameMode::SND, std::nullopt, error));
    EXPECT_NE(error.find("is not offered offline"), std::string::npos);
}

}  // namespace
