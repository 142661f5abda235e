// The match HUD's hub on Depot: room header, spawn protection, change team,
// leaving, the round-finish screen, notices and the final fade.

#include "accounts/backend/kx_DataBase.h"
#include "accounts/lobby/kx_ConfirmationWindow.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/services/SdkServices.h"
#include "match/flow/kx_GameManager.h"
#include "match/flow/kx_MatchTimeManagerBase.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/events/VantorLocalNotification.h"
#include "match/hud/kx_GraphicTeamColor.h"
#include "platform/text/TextCase.h"
#include "match/hud/kx_RoomNotificationsUI.h"
#include "match/hud/kx_RoundFinishScreen.h"
#include "match/hud/kx_UINotifierSimple.h"
#include "match/hud/kx_UIReferences.h"
#include "match/room/kx_RoomSettings.h"
#include "platform/scene/SceneManager.h"
#include "support/MatchScenario.h"

using namespace Vantor;
using engine::net::NetHashtable;
using engine::net::NetValue;

namespace {

// Drives the match HUD from outside, on real harness clients: a test starts clients with Start,
// hosts a room built from a property table, acts on the hub inside a Do lambda and copies text or
// state back with Get. The HUD pieces are reached through singletons, so they are read inside
// those lambdas, where the client index decides which client answers. Game time moves on only when
// a test steps frames or calls Seconds, so the order of act, wait and read is part of each check.
// Tests that need several matches tear the first one down and make a new server themselves.
class HubTest : public matchtest::MatchScenario {
protected:
    // Builds the room properties under the short keys the game reads. The numbers are cast to
    // int32 explicitly, and the round style travels as its integer value. The 30 under rG comes
    // back in the header as "30 Kills".
    static NetHashtable Room(const char* mode, RoundStyle style = RoundStyle::OneMacht) {
        return {{"rTr", NetValue(static_cast<std::int32_t>(600))},
                {"rGm", NetValue(mode)},
                {"rG", NetValue(static_cast<std::int32_t>(30))},
                {"rGpr", NetValue(static_cast<std::int32_t>(style))}};
    }
    // Has the shape of the per-client hook that Start takes: client index and that client's game
    // data. The index is ignored because the setting is the same for each client.
    static void NoCountdown(int, kx_GameData& data) { data.useCountDownOnStart = false; }
    // Throws when the client has no hub, so callers can use the reference without a null check and
    // a missing HUD is reported by name.
    static kx_UIReferences& Hub() {
        kx_UIReferences* hub = kx_UIReferences::Instance();
        if (!hub) throw std::runtime_error("no HUD hub");
        return *hub;
    }
    static std::string TextOf(const engine::Ref<engine::ui::Text>& label) {
        return label ? label->text() : std::string("<none>");
    }
    // The active scene belongs to a client, so the name is fetched in client i's context.
    std::string Scene(int i) {
        return Get<std::string>(i, [] { return engine::SceneManager::GetActiveScene().name(); });
    }
};

// Ten seats are worded by mode: two teams split them into 5 VS 5, while free for all sets the one
// player against the other nine, 1 VS 9. Each mode gets a match of its own, because the header is
// filled from the hosted room's properties.
TEST_F(HubTest, RoomHeaderCountsPlayersByMode) {
    struct Case {
        const char* mode;
        const char* count;
        const char* modeName;
    };
    for (const Case& c : {Case{"TDM", "5 VS 5", "TEAM DEATHMATCH"}, Case{"FFA", "1 VS 9", "FREE FOR ALL"}}) {
        SCOPED_TRACE(c.mode);
        Start(1, NoCountdown);
        Host(Room(c.mode), 10);
        harness->StepFrames(3);
        EXPECT_EQ(Get<std::string>(0, [] { return TextOf(Hub().MaxPlayerText); }), c.count);
        EXPECT_EQ(Get<std::string>(0, [] { return TextOf(Hub().RoomNameText); }), "ARENA");
        EXPECT_EQ(Get<std::string>(0, [] { return TextOf(Hub().GameModeText); }), c.modeName);
        // The goal and the goal's unit word (localized id 126).
        EXPECT_EQ(Get<std::string>(0, [] { return TextOf(Hub().MaxKillsText); }), "30 Kills");
        // Ends this pass's match so that Start can run again. GoogleTest prepares the fixture once
        // per test, not once per pass, so the fresh server has to be made here. The regular
        // TearDown still follows the last pass and meets a fixture that has only a new server.
        TearDown();
        server = engine::net::InProcessServer::Create();
    }
}

TEST_F(HubTest, SpawnProtectionShowsTheCountAndHidesAtZero) {
    Start(1, NoCountdown);
    Host(Room("TDM"));
    // Looks at the object's active state before its text, since a hidden label may still hold the
    // last count.
    const auto label = [this] {
        return Get<std::string>(0, [] {
            const auto& text = Hub().SpawnProtectionText;
            return text->gameObject()->activeSelf() ? text->text() : std::string("<hidden>");
        });
    };
    Do(0, [] { Hub().OnSpawnCount(3); });
    EXPECT_EQ(label(), "SPAWN PROTECTION 3");
    // Zero hides the label; it does not show "SPAWN PROTECTION 0".
    Do(0, [] { Hub().OnSpawnCount(0); });
    EXPECT_EQ(label(), "<hidden>");
    // Localized texts that lack the spawn-protection entry still show the seconds.
    Do(0, [] {
        // Three entries are too few to reach the spawn-protection text, so the label falls back to
        // the bare number. The static call below does the same with an empty list.
        Hub().LocaleStrings = {"Kills", "a", "b"};
        Hub().OnSpawnCount(4);
    });
    EXPECT_EQ(label(), "4");
    EXPECT_EQ(kx_UIReferences::SpawnProtectionLabel({}, 2), "2");
}

// The limit is inclusive: with a maximum of 2, the button is offered at 0 and at 2 changes and is
// gone at 3.
TEST_F(HubTest, ChangeTeamAllowedUpToTheLimit) {
    Start(1, [](int i, kx_GameData& data) {
        // Start takes a single hook, so the shared setting is applied from within this one.
        NoCountdown(i, data);
        data.CanChangeTeam = true;
        data.MaxChangeTeamTimes = 2;
    });
    Host(Room("TDM"));
    Seconds(2);
    // Asserted, not expected: the button checks below are about a match that is under way, and
    // their results would mislead if its time had not started.
    ASSERT_TRUE(Get<bool>(0, [] { return kx_MatchTimeManagerBase::HaveTimeStarted(); }));
    // Sets the number of changes made so far and calls ShowMenu again, which is what brings the
    // button's visibility up to date.
    const auto shownAfterMenu = [this](int times) {
        return Get<bool>(0, [times] {
            Hub().ChangeTeamTimes = times;
            Hub().ShowMenu(false);
            return Hub().ChangeTeamButton->activeSelf();
        });
    };
    EXPECT_TRUE(shownAfterMenu(0));
    EXPECT_TRUE(shownAfterMenu(2));  // equal to the limit
    EXPECT_FALSE(shownAfterMenu(3));
    // One-team modes never offer it.
    Do(0, [] {
        // Only this client's own copy of the room info is changed, and no second room is hosted.
        // Zero changes, accepted above in the team mode, is therefore refused because of the mode
        // alone.
        kx_RoomSettings::Instance()->CurrentRoomInfo.gameMode = GameMode::FFA;
        kx_RoomSettings::Instance()->RoomInfoFetched = true;
    });
    EXPECT_FALSE(shownAfterMenu(0));
}

TEST_F(HubTest, LeavingTwiceSendsLeftMatchOnce) {
    Start(2, NoCountdown);
    Host(Room("TDM"));
    Join(1);
    Do(1, [] {
        // Both calls run in one lambda with no frame between them, so the second comes while the
        // first leave is still in progress. The analytics event must not be sent again for it.
        Hub().LeftRoom(true);
        Hub().LeftRoom(true);
    });
    harness->StepFrames(5);
    const int sent = Get<int>(1, [] {
        int n = 0;
        // The comparison adds 1 for each event with that name and 0 for the others.
        for (const auto& event : SdkServices::FakeAnalytics()->events()) n += event.name == "left_match";
        return n;
    });
    EXPECT_EQ(sent, 1);
    EXPECT_FALSE(Get<bool>(1, [] { return Net().InRoom(); }));
}

// With false, LeftRoom only opens the confirmation window, and the answer decides. Cancel keeps
// the client in the room and allows a second question, while Accept leaves.
TEST_F(HubTest, AskingToLeaveWaitsForTheAnswer) {
    Start(1, NoCountdown);
    Host(Room("TDM"));
    Do(0, [] { Hub().LeftRoom(false); });
    EXPECT_EQ(Get<std::string>(0, [] { return Hub().leaveRoomConfirmation->Description(); }),
              "ARE YOU SURE YOU WANT TO LEAVE THE MATCH?");
    Do(0, [] { Hub().leaveRoomConfirmation->Cancel(); });
    // A few frames pass before the check, so that a leave started by mistake would have time to
    // show.
    harness->StepFrames(3);
    EXPECT_TRUE(Get<bool>(0, [] { return Net().InRoom(); }));
    Do(0, [] {
        Hub().LeftRoom(false);
        Hub().leaveRoomConfirmation->Accept();
    });
    harness->StepFrames(5);
    EXPECT_FALSE(Get<bool>(0, [] { return Net().InRoom(); }));
}

TEST_F(HubTest, RoundFinishScreenNamesTheWinner) {
    struct Case {
        RoundStyle style;
        bool overrideText;
        const char* shown;
    };
    // One match serves the three cases, because Show reads the round style at the moment it is
    // called and each case writes the style first.
    Start(1, NoCountdown);
    Host(Room("TDM"));
    // The plain name is upper-cased and put into a sentence that depends on the round style. With
    // the override flag the given text is shown exactly as passed, hence the lower-case "blue".
    for (const Case& c : {Case{RoundStyle::OneMacht, false, "BLUE WON THIS MATCH!"},
                          Case{RoundStyle::OneMacht, true, "blue"},
                          Case{RoundStyle::Rounds, false, "BLUE WON THIS ROUND!"}}) {
        const std::string shown = Get<std::string>(0, [c] {
            kx_RoomSettings::Instance()->CurrentRoomInfo.roundStyle = c.style;
            auto* screen = dynamic_cast<Runtime::UI::Layout::kx_RoundFinishScreen*>(kx_RoundFinishScreenBase::Instance());
            screen->Show("blue", c.overrideText);
            return screen->content->activeSelf() ? screen->FinalWinnerText->text() : std::string("<hidden>");
        });
        EXPECT_EQ(shown, c.shown);
    }
    const std::string count = Get<std::string>(0, [] {
        auto* screen = dynamic_cast<Runtime::UI::Layout::kx_RoundFinishScreen*>(kx_RoundFinishScreenBase::Instance());
        // A negative countdown is shown as 0. Hide switches the content off but leaves the text in
        // place, so both can be read afterwards.
        screen->SetCountdown(-2);
        screen->Hide();
        return screen->FinalCountText->text() + (screen->content->activeSelf() ? " shown" : " hidden");
    });
    EXPECT_EQ(count, "0 hidden");
}

TEST_F(HubTest, PickupsBecomeNoticesThatHideAfterTheirTime) {
    Start(1, NoCountdown);
    Host(Room("TDM"));
    Do(0, [] {
        kx_EventHandler::onPickUpHealth.Raise(25);
        kx_EventHandler::onPickUpArmor.Raise(40);
    });
    const auto shown = [this] {
        return Get<std::vector<std::string>>(0, [] {
            std::vector<std::string> out;
            auto* notices = engine::FindObjectOfType<Runtime::UI::kx_RoomNotificationsUI>(true);
            // The pool keeps rows that are not in use, so empty slots and inactive rows are
            // skipped and what remains is what the player sees, oldest first.
            for (const auto& row : notices->listHandler.poolList)
                if (row && row->activeSelf())
                    out.push_back(row.get()->GetComponent<Runtime::UI::Bindings::kx_UILeftNotifier>()->m_Text->text());
            return out;
        });
    };
    EXPECT_EQ(shown(), (std::vector<std::string>{"+25 Health", "+40 Armor"}));
    // Brackets the display time: both rows are still there at 4.5 s and both are gone at 5.5 s.
    Seconds(4.5f);
    EXPECT_EQ(shown().size(), 2u);
    Seconds(1);
    EXPECT_TRUE(shown().empty());
}

TEST_F(HubTest, SimpleNotifierShowsForThreeSecondsAndRestarts) {
    Start(1);
    Do(0, [] {
        engine::GameObject* root = engine::GameObject::Create("Notifier");
        auto* notifier = root->AddComponent<kx_UINotifierSimple>();
        engine::GameObject* ui = engine::GameObject::Create("UI");
        // The part that is shown and hidden is a child, so switching it off leaves the notifier's
        // own object active.
        ui->transform()->SetParent(root->transform());
        notifier->uiRoot = ui;
        notifier->notifierText = ui->AddComponent<engine::ui::Text>();
        notifier->Show("WAVE 1");
    });
    const auto visible = [this] {
        return Get<bool>(0, [] { return engine::FindObjectOfType<kx_UINotifierSimple>(true)->uiRoot->activeSelf(); });
    };
    EXPECT_TRUE(visible());
    Seconds(2);
    Do(0, [] { engine::FindObjectOfType<kx_UINotifierSimple>(true)->Show("WAVE 2"); });
    // Four seconds after the first notice its 3 s are over, so being visible now depends on the
    // restart at 2 s. The second notice ends at 5 s, and the next check is at 5.5 s.
    Seconds(2);
    EXPECT_TRUE(visible());  // the second notice runs its own 3 s
    Seconds(1.5f);
    EXPECT_FALSE(visible());
    Do(0, [] { engine::FindObjectOfType<kx_UINotifierSimple>(true)->Show("WAVE 3"); });
    // Hide takes effect at once, without a frame in between, and reports no time left to wait.
    EXPECT_EQ(Get<float>(0, [] { return engine::FindObjectOfType<kx_UINotifierSimple>(true)->Hide(); }), 0.0f);
    EXPECT_FALSE(visible());
}

TEST_F(HubTest, FaderFadesOverItsLengthAndAFadeOutHidesTheLayer) {
    Start(1);
    Do(0, [] {
        engine::GameObject* layer = engine::GameObject::Create("Black");
        layer->AddComponent<engine::ui::CanvasGroup>()->alpha = 0;
        layer->AddComponent<kx_CanvasGroupFader>()->SetAlpha(0);
    });
    const auto state = [this] {
        return Get<std::pair<float, bool>>(0, [] {
            auto* fader = engine::FindObjectOfType<kx_CanvasGroupFader>(true);
            return std::make_pair(fader->Alpha(), fader->gameObject()->activeSelf());
        });
    };
    // The counter is shared with the callbacks the fader stores, so it lives as long as either
    // side still holds it.
    auto calls = std::make_shared<int>(0);
    Do(0, [calls] { engine::FindObjectOfType<kx_CanvasGroupFader>(true)->FadeIn(0.5f, [calls] { ++*calls; }); });
    Seconds(0.25f);
    // Halfway through the 0.5 s fade the bounds are kept wide, so the check does not depend on the
    // exact curve or on frame rounding.
    EXPECT_GT(state().first, 0.2f);
    EXPECT_LT(state().first, 0.8f);
    Seconds(0.3f);
    EXPECT_EQ(state(), std::make_pair(1.0f, true));
    EXPECT_EQ(*calls, 1);
    // A fade-out started in the middle of another replaces it and deactivates the layer at its end;
    // a length of 0 uses the fader's own duration (0.75 s).
    Do(0, [calls] {
        auto* fader = engine::FindObjectOfType<kx_CanvasGroupFader>(true);
        // This callback would add 100, so the final count of 2 shows that the replaced fade never
        // reported its end.
        fader->FadeIn(2, [calls] { *calls += 100; });
        fader->FadeOut(0, [calls] { ++*calls; });
    });
    // At 0.6 s the 0.75 s fade is still running and the layer active; at 0.9 s it has ended.
    Seconds(0.6f);
    EXPECT_TRUE(state().second);
    Seconds(0.3f);
    EXPECT_EQ(state(), std::make_pair(0.0f, false));
    EXPECT_EQ(*calls, 2);
    // The layer is inactive after the fade-out, so the search has to include inactive objects.
    // Setting an alpha above 0 makes the layer active again.
    Do(0, [] { engine::FindObjectOfType<kx_CanvasGroupFader>(true)->SetAlpha(0.3f); });
    EXPECT_EQ(state(), std::make_pair(0.3f, true));
}

TEST_F(HubTest, TeamColourLabels) {
    Start(1);
    struct Case {
        Team team;
        bool applyName, toUpper;
    };
    for (const Case& c : {Case{Team::Team1, true, true}, Case{Team::Team2, true, false}, Case{Team::All, false, true}}) {
        const auto shown = Get<std::pair<std::string, bool>>(0, [c] {
            engine::GameObject* object = engine::GameObject::Create("Label");
            // Inactive while it is being built: the colour component applies its settings when
            // enabled, so the fields have to be filled in before that happens.
            object->SetActive(false);
            auto* label = object->AddComponent<engine::ui::Text>();
            label->SetText("unchanged");
            auto* colour = object->AddComponent<kx_GraphicTeamColor>();
            colour->team = c.team;
            colour->applyTeamName = c.applyName;
            colour->toUpper = c.toUpper;
            object->SetActive(true);  // applied when enabled
            const engine::Color expected = kx_Extensions::GetTeamColor(c.team);
            // The colour is compared on the client and only the result is returned. It is applied
            // in all three cases, even where the name is not.
            return std::make_pair(label->text(), label->color() == expected);
        });
        const std::string name = Get<std::string>(0, [c] { return kx_Extensions::GetTeamName(c.team); });
        // Without applyName the text stays untouched even though toUpper is set, which is the
        // third case. Upper-casing concerns the team name alone.
        EXPECT_EQ(shown.first, !c.applyName ? "unchanged" : c.toUpper ? engine::ToUpper(name) : name);
        EXPECT_TRUE(shown.second);
    }
}

// The return to the lobby waits for running account requests, but at most 10 s.
TEST_F(HubTest, FinalFadeWaitsForAccountRequestsAtMostTenSeconds) {
    // inMatchUntil is the last moment at which Depot must still be the active scene, lobbyAt the
    // first at which MainMenu must be. For the endless request, 1 s of fade plus 10 s of waiting
    // gives 11 s, which lies between 10.8 and 11.3.
    struct Case {
        bool requestEnds;   // the request ends when the match is last seen (else it never ends)
        float inMatchUntil;  // seconds after the fade began
        float lobbyAt;
    };
    // The fade takes 1 s; then a request ending at 3 s lets the lobby load at once, while one that never
    // ends holds it 10 s.
    for (const Case& c : {Case{true, 3, 3.2f}, Case{false, 10.8f, 11.3f}}) {
        SCOPED_TRACE(c.inMatchUntil);
        Start(1, NoCountdown);
        Host(Room("TDM"));
        Do(0, [] {
            engine::GameObject* account = engine::GameObject::Create("Account");
            // The request is begun before the fade and has no matching end here, so it is already
            // pending when the fade starts to wait.
            account->AddComponent<kx_DataBase>()->BeginTask();
            Hub().FinalFade(true, true, 0);
        });
        Seconds(c.inMatchUntil);
        EXPECT_EQ(Scene(0), "Depot");
        // Ended only after the scene check above, so it is the pending request that has kept the
        // match loaded for the 2 s since the fade finished.
        if (c.requestEnds) Do(0, [] { kx_DataBase::Instance()->EndTask(); });
        Seconds(c.lobbyAt - c.inMatchUntil);
        EXPECT_EQ(Scene(0), "MainMenu");
        // The log line marks the timed-out path: absent when the request ended in time, written
        // once when the wait ran out.
        EXPECT_EQ(Count(0, "loading the lobby without waiting"), c.requestEnds ? 0 : 1);
        TearDown();
        server = engine::net::InProcessServer::Create();
    }
}

}  // namespace
