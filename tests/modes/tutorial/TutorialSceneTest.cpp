// The scene "Tutorial" as shipped, played offline by one client: the lobby
// button's way in without a connection, the guide's
// first dialogs on the first spawn only, triggers that fire once, targets that
// count once, the target steps, the countdown to the test match, the test
// match's own start, the skip that waits for the account's save, and the
// completion that a broken analytics SDK does not stop.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "accounts/backend/LoginUserInfo.h"
#include "accounts/backend/kx_DataBase.h"
#include "accounts/lobby/kx_ConfirmationWindow.h"
#include "accounts/lobby/zt_TutorialController.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_AccountEvents.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/prefs/TutorialProgress.h"
#include "foundation/services/SdkServices.h"
#include "modes/tutorial/zt_Tutorial.h"
#include "modes/tutorial/zt_TutorialManager.h"
#include "modes/tutorial/zt_TutorialTrigger.h"
#include "platform/core/GameObject.h"
#include "platform/net/NetworkService.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/FakeAnalytics.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITestDriver.h"
#include "player/kx_PlayerReferences.h"
#include "support/OfflineMatchFixture.h"

using namespace Vantor;
using engine::GameObject;
using engine::PlayerPrefs;

namespace {

// Plays the scene on simulated time: Load stores the progress that selects the part, 0 for the
// guided steps and 1 for the test match, and Run then advances the game between actions. The tests
// act through direct calls on the manager, the triggers and the mode, through a tap on the screen
// or by moving the player. They judge by the current dialog, the panel's text, the room's
// properties and counted messages. Triggers can remove themselves and the scene can reload, so the
// helpers search afresh on each call and keep no pointers.
class TutorialScene : public vantor_test::OfflineMatchFixture {
protected:
    TutorialScene() : OfflineMatchFixture(11) {}

    // The progress must be stored before the scene loads, because it decides which part starts. A
    // failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
    // as well.
    void Load(int progress) {
        PlayerPrefs::SetInt(TutorialProgress::kKey, progress);
        ASSERT_TRUE(engine::SceneManager::LoadScene("Tutorial"));
        Run(0.5f);
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), "Tutorial");
        ASSERT_NE(Manager(), nullptr);
    }
    static zt_TutorialManager* Manager() { return zt_TutorialManager::Instance(); }
    // The search includes inactive objects, since zones stay inactive until their step. Returns
    // null once the trigger is gone, so callers check before use.
    static zt_TutorialTrigger* Trigger(const std::string& name) {
        for (zt_TutorialTrigger* t : engine::FindObjectsOfType<zt_TutorialTrigger>(true))
            if (t->gameObject()->name() == name) return t;
        return nullptr;
    }
    static std::vector<zt_TutorialTrigger*> Targets() {
        std::vector<zt_TutorialTrigger*> out;
        for (zt_TutorialTrigger* t : engine::FindObjectsOfType<zt_TutorialTrigger>(true))
            if (t->triggerType == TriggerType::Target) out.push_back(t);
        return out;
    }
    // Dereferences the manager unchecked; a caller that runs across a scene reload must test
    // Manager() first.
    static std::string PanelText() { return Manager()->realText.get()->text(); }
    static const engine::net::NetHashtable& Room() { return engine::net::Network().CurrentRoom()->customProperties(); }
    // Returns only a mode that has claimed the match, or null if none has.
    static zt_Tutorial* Mode() {
        for (zt_Tutorial* mode : engine::FindObjectsOfType<zt_Tutorial>(true))
            if (mode->claimed()) return mode;
        return nullptr;
    }
};

TEST_F(TutorialScene, TheLobbyButtonWithoutAConnectionLoadsTheTutorialAtOnce) {
    GameObject* object = GameObject::Create("Tutorial Controller");
    auto* controller = object->AddComponent<zt_TutorialController>();
    // The precondition for the direct route: with a connection, the button would have a room
    // service to leave first.
    ASSERT_FALSE(engine::net::Network().IsConnected());
    controller->OnStartTutorial();
    EXPECT_FALSE(controller->isFromTutorial);
    Run(0.5f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Tutorial");
    EXPECT_EQ(Count("leaving the room service first"), 0);
}

TEST_F(TutorialScene, TheFirstSpawnOpensTheGuideAndALaterSpawnShowsNothing) {
    ASSERT_NO_FATAL_FAILURE(Load(0));
    EXPECT_EQ(Room().ValueOr<std::string>("rGm", ""), "Tutorial");
    // Here and below the fallback differs from the expected value, so a property that was never
    // set fails the check too.
    EXPECT_FALSE(Room().ValueOr<bool>("rWb", true)) << "the guided part plays without bots";
    EXPECT_EQ(Room().ValueOr<std::int32_t>("rTr", 0), 9989) << "the guide's own time limit";
    ASSERT_NE(Mode(), nullptr) << "the tutorial claims the match";
    // The controls wait for their steps.
    for (const auto& control : Manager()->itemsList) {
        // The joystick is checked by its canvas group's alpha, the other controls by their active
        // flag. "look" is exempt from both.
        if (control.name == zt_TutorialManager::kJoystick) {
            EXPECT_EQ(control.item.get()->GetComponent<engine::ui::CanvasGroup>()->alpha, 0) << control.name;
        } else if (control.name != "look") {
            EXPECT_FALSE(control.item.get()->activeSelf()) << control.name;
        }
    }
    for (const char* zone : {"Walk Zone", "Rifle Zone", "Jetpack Zone"}) EXPECT_FALSE(Trigger(zone)->gameObject()->activeSelf()) << zone;

    Run(6);
    // Six seconds bring the guide to the look step, where several tests below begin.
    EXPECT_EQ(Manager()->currentDialog(), DialogKey::RightHandLook);
    EXPECT_TRUE(Manager()->isAlreadySpawned);
    const std::string text = PanelText();
    EXPECT_EQ(Manager()->fakeText.get()->text(), text) << "both labels show the dialog";

    // The automatic team choice respawns the player (3 s in); a spawn after the first shows no dialog.
    kx_EventHandler::DispatchPlayerLocalSpawnEvent();
    // As long as the first run, so a guide restarted by this spawn would have had time to show
    // itself.
    Run(6);
    EXPECT_EQ(Manager()->currentDialog(), DialogKey::RightHandLook);
    EXPECT_EQ(PanelText(), text);
    EXPECT_EQ(Count("ends Welcome"), 0);
}

TEST_F(TutorialScene, ATriggerFiresOnceAndATargetHitTwiceTiltsAndCountsOnce) {
    ASSERT_NO_FATAL_FAILURE(Load(0));
    Run(6);
    zt_TutorialTrigger* walk = Trigger("Walk Zone");
    ASSERT_NE(walk, nullptr);
    walk->OnEventTrigger();
    // Looked up again, because the old pointer would dangle if the trigger had destroyed itself.
    walk = Trigger("Walk Zone");
    if (walk) walk->OnEventTrigger();  // removed by itself, or still there: nothing happens again
    Run(6);
    EXPECT_EQ(Count("Tutorial: Walk Zone ends LeftHandJoystick, next GunPickup"), 1);
    EXPECT_EQ(Manager()->currentDialog(), DialogKey::GunPickup);

    Manager()->SetDialog(DialogKey::Fire);  // shows the targets
    std::vector<zt_TutorialTrigger*> targets = Targets();
    ASSERT_EQ(targets.size(), 3u);
    targets[0]->PlayAnimation();
    Run(0.3f);
    // A second hit 0.3 s after the first. Were it accepted, the count below would be 2 and the
    // target would turn past 90 degrees.
    targets[0]->PlayAnimation();
    Run(1.5f);
    EXPECT_EQ(Manager()->currentTargetHit, 1);
    EXPECT_NEAR(targets[0]->transform()->localEulerAngles().x, 90, 1) << "tipped over once";
    EXPECT_FALSE(targets[0]->tilting());
}

TEST_F(TutorialScene, AFingerOnTheLookAreaEndsTheLookStepAndHidesTheArea) {
    ASSERT_NO_FATAL_FAILURE(Load(0));
    Run(6);
    ASSERT_EQ(Manager()->currentDialog(), DialogKey::RightHandLook);
    zt_TutorialTrigger* look = Trigger("Look Area");
    ASSERT_NE(look, nullptr);
    ASSERT_EQ(look->triggerType, TriggerType::Touch);
    ASSERT_TRUE(look->gameObject()->activeInHierarchy()) << "shown by its step";
    engine::ui::UITestDriver screen(client);
    // The tap goes through the screen, so it also shows that the area really receives touches; the
    // checks above make sure that it is there to be hit.
    screen.TapAt(screen.ScreenCenter(look->gameObject()));
    EXPECT_EQ(Count("Tutorial: Look Area ends RightHandLook, next LeftHandJoystick"), 1);
    // Passes whether the trigger was removed or merely hidden.
    EXPECT_FALSE(Trigger("Look Area") && Trigger("Look Area")->gameObject()->activeInHierarchy())
        << "the area goes with its step, so the look pad gets the fingers again";
    // The next dialog appears with a delay, so it is read only after this wait.
    Run(4);
    EXPECT_EQ(Manager()->currentDialog(), DialogKey::LeftHandJoystick);
}

TEST_F(TutorialScene, WalkingIntoAZoneTwiceFiresItOnce) {
    ASSERT_NO_FATAL_FAILURE(Load(0));
    Run(6);
    Manager()->SetDialog(DialogKey::LeftHandJoystick);  // shows the walk zone
    zt_TutorialTrigger* walk = Trigger("Walk Zone");
    ASSERT_NE(walk, nullptr);
    ASSERT_TRUE(walk->gameObject()->activeInHierarchy());
    const engine::Vector3 inside = walk->transform()->position() - engine::Vector3(0, 0.9f, 0);
    // Into the zone, out to near the origin and in again: two entries, of which only the first may
    // count.
    for (const engine::Vector3& at : {inside, engine::Vector3(0, 0.1f, 0), inside}) {
        // Fetched for each move, so no player pointer is kept across a Run.
        kx_PlayerReferences* hub = kx_Vantor::LocalPlayerReferences();
        ASSERT_NE(hub, nullptr);
        hub->transform()->SetPosition(at);
        Run(0.2f);
    }
    EXPECT_EQ(Count("Tutorial: Walk Zone ends LeftHandJoystick, next GunPickup"), 1);
    Run(4);
    EXPECT_EQ(Manager()->currentDialog(), DialogKey::GunPickup);
}

// One run of hits. The list has an entry for each hit, so its length equals the total in both
// rows.
struct TargetCase {
    int total;
    std::vector<DialogKey> afterEachHit;  // the dialog shown after each hit
};

TEST_F(TutorialScene, TheTargetStepsFollowTheCountToHit) {
    ASSERT_NO_FATAL_FAILURE(Load(0));
    Run(6);
    // Reaching the total wins over the step at the third hit: with a total of 3 the third hit
    // gives GunPickupSecond, with 5 it gives Scope and the fifth hit gives GunPickupSecond.
    const std::vector<TargetCase> cases = {
        {3, {DialogKey::RightHandLook, DialogKey::RightHandLook, DialogKey::GunPickupSecond}},
        {5, {DialogKey::RightHandLook, DialogKey::RightHandLook, DialogKey::Scope, DialogKey::Scope,
             DialogKey::GunPickupSecond}},
    };
    for (const TargetCase& c : cases) {
        // Puts back a dialog that no hit leads to, so an unchanged dialog can be told from the
        // last row's result.
        Manager()->SetDialog(DialogKey::RightHandLook);
        // Without this the second row would start at 3, and its first hit would count as the
        // fourth.
        Manager()->currentTargetHit = 0;
        Manager()->totalTargetToHit = c.total;
        for (std::size_t hit = 0; hit < c.afterEachHit.size(); ++hit) {
            Manager()->OnTargetHit();
            Run(4.5f);
            EXPECT_EQ(Manager()->currentDialog(), c.afterEachHit[hit]) << "total " << c.total << ", hit " << hit + 1;
        }
    }
}

TEST_F(TutorialScene, TheLastStepCountsDownFromFifteenAndReloadsAsTheTestMatch) {
    ASSERT_NO_FATAL_FAILURE(Load(0));
    Run(6);
    zt_TutorialTrigger* last = Trigger("Jetpack Zone");
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(last->onNextStart, DialogKey::TutorialOver);
    Manager()->SetDialog(DialogKey::Jetpack);  // shows the zone
    EXPECT_TRUE(last->gameObject()->activeInHierarchy());
    last->OnEventTrigger();
    // Read with no Run in between, so the value must be stored within the call itself. The reload
    // depends on it: with 0 still stored, the guided part would start again.
    EXPECT_EQ(PlayerPrefs::GetInt(TutorialProgress::kKey, 0), 1) << "stored before the countdown";
    std::vector<std::string> shown;
    // At most 960 frames, or 16 s: the 15 s countdown and one second to spare. The loop ends early
    // once the test match is announced.
    for (int f = 0; f < 60 * 16 && engine::SceneManager::GetActiveScene().name() == "Tutorial" && Manager() &&
                    Count("the test match starts") == 0;
         ++f) {
        Run(1.0f / 60);
        // The reload can happen inside Run, and PanelText would then dereference a null manager.
        if (!Manager()) break;
        const std::string text = PanelText();
        // A text stays up for many frames, so it is added only when it differs from the last one;
        // about 60 frames of "15" give one entry.
        if (text.rfind("Test Match", 0) == 0 && (shown.empty() || shown.back() != text)) shown.push_back(text);
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "Test Match Starting in 15");
    std::vector<std::string> whole;
    for (int s = 15; s >= 0; --s) whole.push_back("Test Match Starting in " + std::to_string(s));
    // Comparing the full list of 16 texts catches a skipped, repeated or misplaced second.
    EXPECT_EQ(shown, whole) << "whole seconds from 15 down to 0";

    Run(2);
    EXPECT_EQ(Count("Tutorial: the test match starts"), 1);
    EXPECT_TRUE(engine::FindObjectsOfType<zt_TutorialTrigger>(true).empty()) << "the triggers remove themselves";
    // The guided part had set this to false, so true shows that the room was set up anew.
    EXPECT_TRUE(Room().ValueOr<bool>("rWb", false)) << "the test match has bots";
    EXPECT_EQ(Room().ValueOr<std::int32_t>("rTr", 0), 180);
}

TEST_F(TutorialScene, TheTestMatchShowsTestGameForThreeSeconds) {
    ASSERT_NO_FATAL_FAILURE(Load(1));
    EXPECT_TRUE(engine::FindObjectsOfType<zt_TutorialTrigger>(true).empty());
    float shownFor = 0;
    bool seen = false;
    for (int f = 0; f < 60 * 12; ++f) {
        Run(1.0f / 60);
        if (Manager()->currentDialog() != DialogKey::TestGame) continue;
        seen = true;
        // Counts only frames at full opacity, leaving out the fades: 180 frames of 1/60 s make the
        // 3 s, and the tolerance allows about 6 frames either way.
        if (Manager()->fader.get()->alpha >= 1) shownFor += 1.0f / 60;
    }
    EXPECT_TRUE(seen);
    EXPECT_NEAR(shownFor, 3, 0.1f) << "fully shown for 3 s";
    EXPECT_EQ(Manager()->fader.get()->alpha, 0) << "faded out again";
}

TEST_F(TutorialScene, SkipAsksSendsTheEventAndLeavesOnlyOnceTheSaveHasAnswered) {
    ASSERT_NO_FATAL_FAILURE(Load(0));
    Run(1);
    std::function<void(bool)> pendingSave;
    GameObject* account = GameObject::Create("Account Stand-In");
    // Stands in for the account and keeps the callback instead of calling it, so the test decides
    // when the save answers.
    kx_AccountEvents::askMarkTutorialCompleted.Add(account, [&](std::function<void(bool)> saved) {
        pendingSave = std::move(saved);
        return true;
    });
    Manager()->OnPause();
    EXPECT_TRUE(Manager()->pauseWindow.get()->activeSelf());
    Manager()->SkipTutorial();
    auto* dialog = Runtime::UI::kx_ConfirmationWindow::Instance();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Description(), zt_TutorialManager::kSkipQuestion);
    dialog->Confirm();
    Run(1);
    const auto& events = SdkServices::FakeAnalytics()->events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "tutorial_skipped");
    // Must hold before the call below, since calling an empty std::function throws.
    ASSERT_TRUE(pendingSave) << "the account was asked to store the completion";
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Tutorial") << "still waiting for the save";
    // The answer is the only thing that changes between the two scene checks, so it is what lets
    // the player leave.
    pendingSave(true);
    Run(0.5f);
    EXPECT_EQ(Count("Tutorial: skipped"), 1);
    EXPECT_NE(engine::SceneManager::GetActiveScene().name(), "Tutorial");
}

TEST_F(TutorialScene, TheEndOfTheTestMatchStoresTheCompletionEvenWhenAnalyticsThrows) {
    ASSERT_NO_FATAL_FAILURE(Load(1));
    GameObject* object = GameObject::Create("Database");
    auto* database = object->AddComponent<kx_DataBase>();
    database->LocalUser = std::make_shared<LoginUserInfo>();
    SdkServices::FakeAnalytics()->throwSends = true;
    ASSERT_NE(Mode(), nullptr);
    // Ends the match directly instead of playing out its 180 s.
    Mode()->OnFinishTime(true);
    EXPECT_TRUE(database->LocalUser->metaData.rawData.isTutorialCompleted);
    EXPECT_FALSE(database->Outbox().empty()) << "the metadata is saved";
    // Proves that the send did throw; without it the checks around it could pass with analytics
    // never reached.
    EXPECT_GE(Count("custom analytics error"), 1);
    EXPECT_TRUE(Mode()->completed());
    EXPECT_EQ(Count("Tutorial: TUTORIAL COMPLETED"), 1);
}

TEST_F(TutorialScene, TheGuidedPartsTimeLimitCompletesNothing) {
    ASSERT_NO_FATAL_FAILURE(Load(0));
    bool asked = false;
    GameObject* account = GameObject::Create("Account Stand-In");
    // The assignment's value is also the return value, so the handler records the request and
    // answers true.
    kx_AccountEvents::askMarkTutorialCompleted.Add(account, [&](std::function<void(bool)>) { return asked = true; });
    ASSERT_NE(Mode(), nullptr);
    // The same call that completes the tutorial in the test above; only the stored progress, 0
    // instead of 1, makes the difference.
    Mode()->OnFinishTime(true);
    EXPECT_FALSE(asked);
    EXPECT_FALSE(Mode()->completed());
}

}  // namespace
