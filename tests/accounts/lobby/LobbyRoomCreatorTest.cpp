// The lobby's room creation form in the lobby scene, on the in-process room
// service: its option lists follow the map and the mode, the room it makes
// carries the chosen options, and its edge cases (a mode without goal
// options, forced round styles, a name already listed, a map whose bundle is
// missing).

#include <gtest/gtest.h>

#include "support/AccountClient.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/MatchScenario.h"
#include "accounts/lobby/kx_Lobby.h"
#include "accounts/lobby/kx_LobbyRoomCreator.h"
#include "accounts/lobby/kx_LobbyRoomCreatorUI.h"
#include "accounts/lobby/kx_LobbyUI.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/services/zt_AssetDownloader.h"
#include "platform/scene/MapBundle.h"

using namespace Vantor;
using engine::net::NetHashtable;

namespace {

// Drives the lobby's room form as a player would and checks the room that results. Lobby() sets up
// each client's game data, map bundles and account, then loads the menu scene. After that the
// tests reach the form inside Do or Get, so that Form() means that client's form. Choose() changes
// a selector, and CreateRoom() or BuildRoomInfo() turns the form into a room or a description of
// one. A client is connected before it makes or joins a room, and results arrive over later steps,
// so the tests wait with StepUntil before they read the room.
class LobbyRoomCreatorTest : public matchtest::MatchScenario {
protected:
    // Every client in the lobby scene with the map Harbor beside Depot (vehicles allowed, TDM and FFA only);
    // `withBundles` clients hold both maps' bundles.
    void Lobby(int clients, std::function<void(kx_GameData&)> tune = {}, std::function<bool(int)> withBundles = {}) {
        // The tuning callback is copied into the lambda and runs after Harbor is appended, so a
        // test can change Harbor as well as the stock modes. An empty callback is skipped.
        Start(clients, [tune](int, kx_GameData& data) {
            Internal::Structures::MapInfo harbor;
            harbor.ShowName = "Harbor";
            harbor.RealSceneName = "Harbor";
            harbor.AllowVehicle = true;
            // The list names what is barred, not what is offered: of the five modes the form shows
            // for Depot, striking out CTF, GR and ELIM leaves Team Deathmatch and Free For All.
            harbor.NoAllowedGameModes = {GameMode::CTF, GameMode::GR, GameMode::ELIM, GameMode::TG,
                                         GameMode::Tutorial, GameMode::ZM};
            data.AllScenes.push_back(harbor);
            if (tune) tune(data);
        });
        for (int i = 0; i < clients; ++i) {
            // Without a predicate every client gets the bundles; with one, client i gets them only
            // when it returns true.
            const bool bundles = !withBundles || withBundles(i);
            Do(i, [bundles] {
                // The downloader is made on every client, with or without bundles, so a client
                // that lacks them differs only in the entries added below.
                auto* downloader = engine::GameObject::Create("Asset Downloader")->AddComponent<zt_AssetDownloader>();
                for (const char* name : {"depot", "harbor"})
                    if (bundles) downloader->mapBundles[name] = std::make_shared<engine::MapBundle>(name);
                testsupport::AddAccountClient();
                engine::SceneManager::LoadScene("MainMenu");
            });
        }
        // Form() dereferences its instance unchecked, so the scene needs these steps to come up
        // before a test touches the form.
        Steps(5);
    }
    static kx_LobbyRoomCreatorUI& Form() { return *kx_LobbyRoomCreatorUI::Instance(); }
    static std::vector<std::string> Options(const kx_LobbyRoomCreatorUI::Selector& selector) {
        return selector.get()->optionsNames;
    }
    static bool Shown(const kx_LobbyRoomCreatorUI::Selector& selector) {
        return selector.get()->gameObject()->activeSelf();
    }
    // Moves a selector to the option as its arrow button would (the form hears of it).
    static void Choose(const kx_LobbyRoomCreatorUI::Selector& selector, int option) {
        auto* live = selector.get();
        // Option indexes start at 0. The selector is put one place before the target and then
        // stepped forward, so option 2 goes from 1 to 2 and option 0 starts from -1. Setting
        // currentOption alone would not tell the form to update its dependent lists.
        live->currentOption = option - 1;
        live->ChangeOption(true);
    }
    // A test can't know which name the form will pick, so it checks membership in the list instead
    // of one fixed name.
    static bool IsCityName(const std::string& name) {
        const auto& names = kx_GameTexts::RandomRoomNames;
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

// Client 0 fills in the form and makes the room; client 1 joins it and reads the properties, so
// the checked values have travelled through the room service and are not the creator's own copy.
TEST_F(LobbyRoomCreatorTest, TheFormsOptionsFollowTheMapAndModeAndTheRoomCarriesThem) {
    ASSERT_NO_FATAL_FAILURE(Lobby(2));
    using List = std::vector<std::string>;
    EXPECT_EQ(Get<List>(0, [] { return Options(Form().MapSettingsSelector); }), (List{"Depot", "Compound", "Harbor"}));
    EXPECT_EQ(Get<List>(0, [] { return Options(Form().GameModeSelector); }),
              (List{"Team Deathmatch", "Free For All", "Capture The Flag", "Gun Race", "Elimination"}))
        << "the lobby's modes Depot allows";
    EXPECT_EQ(Get<List>(0, [] { return Options(Form().MaxPlayersSelector); }),
              (List{"6 Players", "2 Players", "4 Players", "8 Players"}));
    EXPECT_EQ(Get<List>(0, [] { return Options(Form().TimeLimitSelector); }),
              (List{"15 Minutes", "10 Minutes", "20 Minutes", "5 Minutes"}));
    EXPECT_EQ(Get<List>(0, [] { return Options(Form().GameGoalSelector); }),
              (List{"50 Kills", "100 Kills", "150 Kills", "200 Kills"}));
    EXPECT_EQ(Get<List>(0, [] { return Options(Form().MaxPingSelector); }),
              (List{"100 ms", "200 ms", "500 ms", "1000 ms"}));
    EXPECT_EQ(Get<List>(0, [] { return Options(Form().CameraViewTypeSelector); }),
              (List{"First Person Perspective", "Third Person Perspective"}));
    EXPECT_EQ(Get<int>(0, [] { return Form().BotsActiveSelector.get()->currentOption; }), 1) << "TDM has bots";
    EXPECT_FALSE(Get<bool>(0, [] { return Shown(Form().TeamSelectionSelector); })) << "TDM picks teams itself";
    EXPECT_TRUE(Get<bool>(0, [] { return Shown(Form().VehiclesActiveSelector); })) << "Depot offers its cars";
    const std::string suggested = Get<std::string>(0, [] { return Form().roomInputField.get()->text(); });
    EXPECT_TRUE(IsCityName(suggested)) << suggested;

    // Harbor: its two modes; then FFA with its own choices.
    ASSERT_NO_FATAL_FAILURE(Connect(0));
    Do(0, [] {
        kx_LobbyRoomCreatorUI& form = Form();
        // The map goes first because it rebuilds the mode list: index 1 in the mode choice below
        // means Free For All among Harbor's two modes.
        Choose(form.MapSettingsSelector, 2);
        EXPECT_EQ(Options(form.GameModeSelector), (List{"Team Deathmatch", "Free For All"}));
        EXPECT_TRUE(Shown(form.VehiclesActiveSelector));
        // This choice is made only to be lost: the mode change below puts the selector back to 0.
        // Options that should reach the room therefore have to be chosen after the mode.
        Choose(form.MaxPlayersSelector, 3);
        Choose(form.GameModeSelector, 1);
        EXPECT_EQ(form.MaxPlayersSelector.get()->currentOption, 0) << "a new mode starts its lists over";
        EXPECT_TRUE(Shown(form.TeamSelectionSelector));
        // These indexes lead to the values checked on the joined room: player option 2 gives 4
        // players, time option 1 gives 10 minutes or 600 seconds, goal option 3 gives 200 and ping
        // option 3 gives 1000.
        Choose(form.MaxPlayersSelector, 2);
        Choose(form.TimeLimitSelector, 1);
        Choose(form.GameGoalSelector, 3);
        Choose(form.MaxPingSelector, 3);
        Choose(form.FriendlyFireSelector, 1);
        Choose(form.CameraViewTypeSelector, 1);
        form.roomInputField.get()->SetText("arena");
        form.roomPasswordInputField.get()->SetText("pw");
        // A failed ASSERT leaves only this lambda, not the test; the wait for InRoom(0) below is
        // what ends the test if no room comes up.
        ASSERT_TRUE(kx_Lobby::Instance()->CreateRoom());
    });
    ASSERT_TRUE(harness->StepUntil([&] { return InRoom(0); }));
    EXPECT_EQ(Count(0, "Camera View Mode -->  Third Person Perspective"), 1);
    ASSERT_NO_FATAL_FAILURE(Connect(1));
    // A protected room takes its password's digest; the room itself only says that it is protected.
    Do(1, [] { Net().JoinRoom("arena", engine::net::RoomPasswordDigest("arena", "pw")); });
    ASSERT_TRUE(harness->StepUntil([&] { return InRoom(1); }));
    const NetHashtable props = Get<NetHashtable>(1, [] { return Net().CurrentRoom()->customProperties(); });
    // The fallbacks given to ValueOr differ from the expected values, so a missing key fails its
    // check instead of passing by accident.
    EXPECT_EQ(props.ValueOr<std::string>("rLn", ""), "Harbor");
    EXPECT_EQ(props.ValueOr<std::string>("rCsn", ""), "Harbor");
    EXPECT_EQ(props.ValueOr<std::string>("rGm", ""), "FFA");
    EXPECT_EQ(props.ValueOr<std::int32_t>("rTr", 0), 600);
    EXPECT_EQ(props.ValueOr<std::int32_t>("rG", 0), 200);
    EXPECT_EQ(props.ValueOr<std::int32_t>("rMp", 0), 1000);
    EXPECT_EQ(props.ValueOr<std::string>("rPsw", ""), "*");
    EXPECT_EQ(props.ValueOr<std::string>("cVm", ""), "Third Person Perspective");
    EXPECT_EQ(props.ValueOr<std::int32_t>("rGpr", -1), 1) << "round selector off: one match";
    struct Flag {
        const char* key;
        bool expected;
    };
    // Some flags are expected to be false, so no single fallback would do: each check falls back
    // to the opposite of its own expected value.
    for (const Flag& flag : {Flag{"rFf", true}, Flag{"rWb", true}, Flag{"rAt", false}, Flag{"rSp", false},
                             Flag{"rWv", false}})
        EXPECT_EQ(props.ValueOr<bool>(flag.key, !flag.expected), flag.expected) << flag.key;
    EXPECT_EQ(Get<int>(1, [] { return Net().CurrentRoom()->maxPlayers(); }), 4);
    // This shows that the room uses the lobby's own key list; the literal keys and their order are
    // pinned in the fixture's last test.
    EXPECT_EQ(Get<std::vector<std::string>>(1, [] { return Net().CurrentRoom()->propertiesListedInLobby(); }),
              kx_Lobby::LobbyListedKeys());
}

// Client 1 holds the bundles and client 0 does not. Client 1 therefore makes the room whose name
// is taken, while client 0 works through BuildRoomInfo(), which gets by without bundles, until the
// last step has CreateRoom() refuse.
TEST_F(LobbyRoomCreatorTest, GoalsRoundStylesTakenNamesAndMissingBundles) {
    ASSERT_NO_FATAL_FAILURE(Lobby(
        2,
        [](kx_GameData& data) {
            for (auto& mode : data.gameModes) {
                if (mode.gameMode == GameMode::TDM) mode.GameGoalsOptions.clear();
                if (mode.gameMode == GameMode::FFA)
                    mode.RoundModeAllowed = GameModeSettings::RoundModeAllowedOptions::RoundModeOnly;
            }
        },
        [](int i) { return i == 1; }));
    // A mode without goal options: its goal name is the only option, and the goal is 0.
    EXPECT_EQ(Get<std::vector<std::string>>(0, [] { return Options(Form().GameGoalSelector); }),
              (std::vector<std::string>{"Kills"}));
    // BuildRoomInfo() turns the form into room settings without making a room, so it can be called
    // here before any client is connected.
    EXPECT_EQ(Get<int>(0, [] { return kx_LobbyRoomCreator::Instance()->BuildRoomInfo().goal; }), 0);
    // Round styles: the selector decides where both are allowed; a rounds-only mode is rounds whatever it says.
    struct Case {
        int mode, perRound;
        RoundStyle expected;
    };
    // Modes are indexes into Depot's list, 0 for Team Deathmatch and 1 for Free For All. The third
    // case has the selector at 0, which means one match in the first mode, yet expects rounds
    // because the tuning made Free For All rounds-only.
    for (const Case& c : {Case{0, 0, RoundStyle::OneMacht}, Case{0, 1, RoundStyle::Rounds},
                          Case{1, 0, RoundStyle::Rounds}}) {
        Do(0, [&] {
            Choose(Form().GameModeSelector, c.mode);
            // The selector is set even while it is hidden, to show that a rounds-only mode ignores
            // its value. It follows the mode choice because a new mode starts its lists over.
            Choose(Form().PerRoundSelector, c.perRound);
            EXPECT_EQ(Shown(Form().PerRoundSelector), c.mode == 0);
            EXPECT_EQ(kx_LobbyRoomCreator::Instance()->BuildRoomInfo().roundStyle, c.expected)
                << "mode " << c.mode << ", selector " << c.perRound;
        });
    }

    // A name a listed room has already is replaced by a free city name.
    ASSERT_NO_FATAL_FAILURE(ConnectAll());
    Do(1, [] {
        Form().roomInputField.get()->SetText("arena");
        ASSERT_TRUE(kx_Lobby::Instance()->CreateRoom());
    });
    ASSERT_TRUE(harness->StepUntil([&] { return InRoom(1); }));
    Do(0, [] { Net().JoinLobby(); });
    // The name check depends on the rooms this client has been told of; before the list arrives,
    // "arena" would look free and be kept.
    ASSERT_TRUE(harness->StepUntil([&] { return Get<bool>(0, [] { return !Net().RoomList().empty(); }); }));
    const std::string renamed = Get<std::string>(0, [] {
        Form().roomInputField.get()->SetText("arena");
        return kx_LobbyRoomCreator::Instance()->BuildRoomInfo().roomName;
    });
    EXPECT_TRUE(IsCityName(renamed)) << renamed;

    // Client 0 has no map bundles: nothing is made and the player is told.
    EXPECT_FALSE(Get<bool>(0, [] { return kx_Lobby::Instance()->CreateRoom(); }));
    // The steps give a room request that was sent after all the time to complete; checking at once
    // could miss it.
    Steps(10);
    EXPECT_FALSE(InRoom(0));
    // The text counts only while the window is open, so a message set in a hidden window does not
    // pass for one the player sees.
    EXPECT_EQ(Get<std::string>(0, [] {
                  kx_LobbyUI* lobby = kx_LobbyUI::Instance();
                  return lobby->messageWindow.get()->activeSelf() ? lobby->messageText.get()->text() : std::string();
              }),
              kx_Lobby::kMapNotDownloaded);
}

// Every room carries the fourteen keys, listed in the lobby in their fixed order; the round style follows
// the selector only where the mode allows both styles, and a mode without goal options makes goal 0.
TEST_F(LobbyRoomCreatorTest, RoomsCarryTheFourteenKeysInOrderWithTheirRoundStyleAndGoal) {
    // No bundle predicate is passed, so all three clients can make rooms, one for each case. The
    // rooms exist side by side under different names.
    ASSERT_NO_FATAL_FAILURE(Lobby(3, [](kx_GameData& data) {
        for (auto& mode : data.gameModes) {
            if (mode.gameMode == GameMode::TDM) mode.GameGoalsOptions.clear();
            if (mode.gameMode == GameMode::FFA)
                mode.RoundModeAllowed = GameModeSettings::RoundModeAllowedOptions::RoundModeOnly;
        }
    }));
    struct Case {
        const char* room;
        int mode, perRound;  // form options: mode 0 TDM (both styles), 1 FFA (rounds only)
        std::int32_t rGpr;
        bool goalZero;
    };
    // Only Team Deathmatch loses its goal options, so the third case keeps a goal above 0. Its
    // selector is off like the first one's, but rGpr is 0 for rounds instead of 1 for one match.
    const Case cases[] = {
        {"both styles, selector off", 0, 0, 1, true},
        {"both styles, selector on", 0, 1, 0, true},
        {"rounds only, selector off", 1, 0, 0, false},
    };
    ASSERT_NO_FATAL_FAILURE(ConnectAll());
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        Do(i, [&] {
            Choose(Form().GameModeSelector, c.mode);
            Choose(Form().PerRoundSelector, c.perRound);
            Form().roomInputField.get()->SetText(c.room);
            ASSERT_TRUE(kx_Lobby::Instance()->CreateRoom());
        });
    }
    ASSERT_TRUE(harness->StepUntil([&] { return InRoom(0) && InRoom(1) && InRoom(2); }));
    // The keys are written out instead of taken from LobbyListedKeys(), so a key dropped or moved
    // there shows up here. Whole vectors are compared, so order counts.
    const std::vector<std::string> keys = {"rTr", "rGm", "rLn", "rGpr", "rAt", "rCsn", "rG",
                                           "rFf", "rMp", "rPsw", "rWb", "rSp", "rWv", "cVm"};
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.room);
        EXPECT_EQ(Get<std::vector<std::string>>(i, [] { return Net().CurrentRoom()->propertiesListedInLobby(); }), keys);
        const NetHashtable props = Get<NetHashtable>(i, [] { return Net().CurrentRoom()->customProperties(); });
        // Being listed and being set are separate things: a key could be named for the lobby and
        // still have no value in the room, so each one is looked up as well.
        for (const std::string& key : keys) EXPECT_NE(props.Find(engine::net::NetKey(key)), nullptr) << key;
        EXPECT_EQ(props.ValueOr<std::int32_t>("rGpr", -1), c.rGpr);
        // The fallback -1 keeps a missing goal from passing as the expected 0; in the other branch
        // a fallback of 0 fails the greater-than check for the same reason.
        if (c.goalZero) {
            EXPECT_EQ(props.ValueOr<std::int32_t>("rG", -1), 0);
        } else {
            EXPECT_GT(props.ValueOr<std::int32_t>("rG", 0), 0);
        }
    }
}

}  // namespace
