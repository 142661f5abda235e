// Kill-streak unlocks on one client: the list order, skipped streaks, the
// slots, the unlock banner and its queue, the ability notice.

#include <utility>

#include "AbilityClient.h"
#include "foundation/net/kx_KillFeedBase.h"
#include "modes/killstreaks/AbilityFeedIcons.h"
#include "modes/killstreaks/hud/kx_AbilityUIBinding.h"
#include "modes/killstreaks/hud/kx_AbilityUnlockNotifier.h"
#include "modes/killstreaks/hud/kx_KillStreakAbilityUI.h"
#include "modes/killstreaks/kx_KillStreakData.h"
#include "modes/killstreaks/kx_KillStreakManager.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

namespace killstreaktest {
namespace {

using namespace Vantor::Addon::KillStreak;

// "Alpha" becomes "A" and "Keypad" becomes "K" wherever they occur, which is why "AlphaAlpha2"
// gives "AA2". Names with neither part, the empty one included, come back unchanged.
TEST(AbilityUIBinding, ReviseInputNameShortensKeyNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"Alpha1", "A1"}, {"Keypad3", "K3"}, {"AlphaAlpha2", "AA2"}, {"K", "K"}, {"", ""}, {"Mouse0", "Mouse0"}};
    for (const auto& [name, shown] : cases) EXPECT_EQ(kx_AbilityUIBinding::ReviseInputName(name), shown) << name;
}

// KillsRequired is a minimum and not an exact match. Kill 3 satisfies both "first" and "second"
// but returns just the earlier one; kill 4 then returns "second", kill 5 finds nothing new and
// kill 6 reaches "late".
TEST(KillStreakData, CheckKillUnlocksOneEntryAKillInListOrderAndResetsKeepTheOrder) {
    kx_KillStreakData data;
    for (auto [name, kills] : {std::pair{"first", 3}, {"second", 3}, {"late", 6}}) {
        kx_KillstreakAbilityInfo entry;
        entry.AbilityName = name;
        entry.KillsRequired = kills;
        data.killStreaksAbilities.push_back(entry);
    }
    // Fills in the state CheckKill relies on, including each entry's Index, which the loop further
    // down compares with its list position.
    data.ResetAll();
    const std::pair<int, const char*> kills[] = {{1, ""}, {2, ""}, {3, "first"}, {4, "second"}, {5, ""}, {6, "late"}, {7, ""}};
    for (const auto& [kill, unlocked] : kills) {
        const kx_KillstreakAbilityInfo* entry = data.CheckKill(kill);
        EXPECT_EQ(entry ? entry->AbilityName : std::string(), unlocked) << "kill " << kill;
    }
    for (std::size_t i = 0; i < data.killStreaksAbilities.size(); ++i)
        EXPECT_EQ(data.killStreaksAbilities[i].Index, static_cast<int>(i));
    // A spent entry stays locked until its usage is reset.
    data.killStreaksAbilities[0].Available = false;
    data.killStreaksAbilities[0].Used = true;
    // At 10 kills all thresholds are met, yet nothing comes back: the first entry is spent and the
    // other two are already unlocked.
    EXPECT_EQ(data.CheckKill(10), nullptr);
    data.ResetUsage();
    ASSERT_NE(data.CheckKill(10), nullptr);
    // The entries above set no type, so they share the default one. The lookup returns the first
    // match in list order, or null when no entry has the type.
    EXPECT_EQ(data.GetAbility(AbilityType::UAV)->AbilityName, "first");
    EXPECT_EQ(data.GetAbility(AbilityType::Helicopter), nullptr);
}

// Drives the client through real kills or straight through the handler, and reads the result from
// the banner and the slots.
class KillStreakUnlockTest : public AbilityClient {
protected:
    // The ids run 0, 2, 1 on purpose out of step with the list, so sorting by id would give a
    // different order from the one the tests expect.
    static void ThreeAbilities(Json& data) {
        data["killStreaksAbilities"] = Json::array({Ability("Alpha", 0, 3), Ability("Beta", 2, 3), Ability("Gamma", 1, 5)});
    }
    struct Banner {
        bool shown = false;
        std::string text;
    };
    Banner Shown() {
        // A missing UI or notifier yields the default, a hidden banner with empty text. The text
        // is read even when the banner is hidden, so check shown before relying on it.
        return Get<Banner>(0, [] {
            Banner b;
            kx_KillStreakAbilityUI* ui = kx_KillStreakAbilityUI::Instance();
            kx_AbilityUnlockNotifier* n = ui ? ui->unlockNotifier.get() : nullptr;
            if (!n) return b;
            b.shown = n->unlockNotifierUI->activeInHierarchy();
            b.text = n->unlockNotifierText->text();
            return b;
        });
    }
    // Hands the streak length directly to the handler, without the kill event and the streak
    // manager. Each call unlocks at most one entry, so Unlock(5) three times brings Alpha, Beta
    // and Gamma in turn.
    void Unlock(int streak) {
        Do(0, [streak] { kx_KillStreakHandler::Instance()->OnNewKill(streak); });
    }
};

TEST_F(KillStreakUnlockTest, EntriesOfOneThresholdUnlockOnConsecutiveKillsInListOrder) {
    StartClient(ThreeAbilities);
    std::vector<std::vector<std::string>> seen;
    for (int k = 1; k <= 5; ++k) {
        LocalKill("v" + std::to_string(k));
        // One step lets the kill get through before the snapshot; without it the lists could lag a
        // kill behind.
        Steps(1);
        seen.push_back(Available());
    }
    const std::vector<std::vector<std::string>> expected = {
        {}, {}, {"Alpha"}, {"Alpha", "Beta"}, {"Alpha", "Beta", "Gamma"}};
    EXPECT_EQ(seen, expected);
}

TEST_F(KillStreakUnlockTest, ASkippedStreakAnnouncesNothingAndUnlocksNothingTheNextKillUnlocks) {
    // Index 2 is the third streak, counted from zero, and three kills is also Alpha's threshold.
    // The skip therefore falls on the very kill that would have unlocked it.
    StartClient([](Json& data) { data["killStreaksAbilities"] = Json::array({Ability("Alpha", 0, 3)}); },
                [](Json& notifier) { notifier["KillsStreaks"][2]["Skip"] = true; });
    LocalKill("v1");
    LocalKill("v2");
    Steps(1);
    // Takes out the announcements of the first two kills until the queue is empty, so the count
    // after the third kill shows what that kill alone added.
    Do(0, [] { while (Vantor::kx_KillStreakManager::Instance()->GetQueueNotifier()) {} });
    LocalKill("v3");
    Steps(1);
    EXPECT_EQ(Get<int>(0, [] { return static_cast<int>(Vantor::kx_KillStreakManager::Instance()->QueuedCount()); }), 0);
    EXPECT_TRUE(Available().empty());
    EXPECT_FALSE(Shown().shown);
    // The streak is now 4, which still meets the threshold of 3, so the skipped unlock is made up
    // for here.
    LocalKill("v4");
    Steps(1);
    EXPECT_EQ(Available(), std::vector<std::string>{"Alpha"});
    EXPECT_TRUE(Shown().shown);
    EXPECT_EQ(Shown().text, "ALPHA");
}

TEST_F(KillStreakUnlockTest, QuickUnlocksShowOneAfterAnotherEachForClipAndNotifierTime) {
    StartClient(ThreeAbilities);
    Unlock(5);
    Unlock(5);
    Unlock(5);
    // The banner's clip is 0.5 s, the notifier time 3.5 s: 4 s each.
    std::vector<std::string> texts;
    // Three banners of 4 s take 12 s, so 14 s of sampling also catches the hidden state after the
    // last one.
    for (int tick = 0; tick < 14 * 4; ++tick) {  // 14 s in quarters
        Seconds(0.25f);
        const Banner b = Shown();
        const std::string now = b.shown ? b.text : "-";
        // Records a text just when it changes, which folds the many equal samples of one banner
        // into a single entry. A gap or a repeat between banners would show up as an extra one.
        if (texts.empty() || texts.back() != now) texts.push_back(now);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"ALPHA", "BETA", "GAMMA", "-"}));
}

// The samples fall at 3.9, 4.1, 7.8 and 8.2 s, just before and after the changes due at 4 and 8 s.
// The second banner thus gets its full 4 s from the moment it appears, not from its unlock.
TEST_F(KillStreakUnlockTest, EachBannerShowsItsFullTime) {
    StartClient(ThreeAbilities);
    Unlock(5);
    Unlock(5);
    Seconds(3.9f);
    EXPECT_EQ(Shown().text, "ALPHA");
    Seconds(0.2f);
    EXPECT_EQ(Shown().text, "BETA");
    Seconds(3.7f);
    EXPECT_EQ(Shown().text, "BETA");
    Seconds(0.4f);
    EXPECT_FALSE(Shown().shown);
}

TEST_F(KillStreakUnlockTest, WithOverrideEachUnlockReplacesTheBanner) {
    StartClient([](Json& data) {
        ThreeAbilities(data);
        data["overrideUnlockNotifier"] = true;
    });
    std::vector<std::string> texts;
    for (int i = 0; i < 3; ++i) {
        // One step after each unlock is far less than a banner's 4 s, so a queue would still show
        // "ALPHA" in the second and third samples.
        Unlock(5);
        Steps(1);
        texts.push_back(Shown().text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"ALPHA", "BETA", "GAMMA"}));
    // Slightly more than one banner's time after the last unlock; queued banners would still be
    // showing.
    Seconds(4.1f);
    EXPECT_FALSE(Shown().shown);  // nothing was queued behind them
}

TEST_F(KillStreakUnlockTest, SlotsListInReverseAndLightOnlyWhileAvailable) {
    StartClient(ThreeAbilities);
    auto slots = [this] {
        // Walks the panel's children in display order and marks a lit slot with a star, so order
        // and state are compared together.
        return Get<std::vector<std::string>>(0, [] {
            std::vector<std::string> out;
            kx_KillStreakAbilityUI* ui = kx_KillStreakAbilityUI::Instance();
            engine::Transform* panel = ui->abilityListPanel.get();
            for (int i = 0; i < panel->childCount(); ++i) {
                auto* slot = panel->GetChild(i)->gameObject()->GetComponent<kx_AbilityUIBinding>();
                out.push_back(slot->Ability()->AbilityName + (slot->availableUI->activeSelf() ? "*" : ""));
            }
            return out;
        });
    };
    EXPECT_EQ(slots(), (std::vector<std::string>{"Gamma", "Beta", "Alpha"}));
    Unlock(3);
    EXPECT_EQ(slots(), (std::vector<std::string>{"Gamma", "Beta", "Alpha*"}));
    // The key label of the first slot is the binding of "KillStreak 1".
    EXPECT_EQ(Get<std::string>(0, [] {
                  // The list is shown in reverse, so the first ability, Alpha, sits at child 2.
                  // "A6" is the form ReviseInputName gives to "Alpha6".
                  auto* panel = kx_KillStreakAbilityUI::Instance()->abilityListPanel.get();
                  return panel->GetChild(2)->gameObject()->GetComponent<kx_AbilityUIBinding>()->keyText->text();
              }),
              "A6");
}

TEST_F(KillStreakUnlockTest, ATapOnASlotUsesOnlyAnAvailableAbility) {
    // Local executers: the use starts the executer here, outside any room.
    StartClient([](Json& data) {
        // The executer name matches nothing on purpose: a use then ends at once with a log line,
        // which the test counts as proof that the tap got through. The line names the ability by
        // its type, UAV for id 0 and Helicopter for id 2.
        data["killStreaksAbilities"] = Json::array({Ability("Alpha", 0, 3, false, false, "No Such Executer"),
                                                    Ability("Beta", 2, 5, false, false, "No Such Executer")});
    });
    auto tap = [this](const std::string& name) {
        Do(0, [name] {
            for (const auto& [entry, slot] : kx_KillStreakAbilityUI::Instance()->cacheListItems)
                if (entry->AbilityName == name) slot->ExecuteThis();
        });
    };
    Unlock(3);
    // Beta needs 5 kills and is still locked, so the tap must neither log a use nor touch Alpha.
    tap("Beta");
    EXPECT_EQ(Logged("Ability: Helicopter doesn't have an executer logic."), 0);
    EXPECT_EQ(Available(), std::vector<std::string>{"Alpha"});
    tap("Alpha");
    // Spent at its use (not interruptible); without its executer the handler is free again.
    EXPECT_EQ(Logged("Ability: UAV doesn't have an executer logic."), 1);
    EXPECT_TRUE(Available().empty());
    EXPECT_FALSE(Get<bool>(0, [] { return kx_KillStreakHandler::Instance()->isExecutingAbility; }));
    // Alpha is spent by now, so this streak passes it over and unlocks Beta, whose tap goes
    // through because the handler is no longer executing.
    Unlock(5);
    tap("Beta");
    EXPECT_EQ(Logged("Ability: Helicopter doesn't have an executer logic."), 1);
}

// The notice at 2.9 s is thrown away and not queued: it leaves the text alone, does not prolong
// the first notice, which is gone at 3.1 s, and is not logged. Once the display is free, a new
// notice appears at once.
TEST_F(KillStreakUnlockTest, ASecondAbilityNoticeWithinThreeSecondsIsDropped) {
    StartClient(ThreeAbilities);
    auto notice = [this](const std::string& text) {
        Do(0, [text] { kx_KillStreakAbilityUI::Instance()->ShowExecuterNotifier(text, true, nullptr); });
    };
    auto shown = [this] {
        return Get<std::string>(0, [] {
            kx_KillStreakAbilityUI* ui = kx_KillStreakAbilityUI::Instance();
            return ui->executerNotifier->activeSelf() ? ui->executerNotifierText->text() : std::string("-");
        });
    };
    EXPECT_EQ(shown(), "-");
    notice("FIRST");
    Seconds(2.9f);
    notice("SECOND");
    EXPECT_EQ(shown(), "FIRST");
    Seconds(0.2f);
    EXPECT_EQ(shown(), "-");
    notice("THIRD");
    EXPECT_EQ(shown(), "THIRD");
    EXPECT_EQ(Logged("Ability notice: SECOND"), 0);
}

TEST_F(KillStreakUnlockTest, TheFeedNamesEachAbilityAndAMissingIconIsAddedOnceWithoutAPicture) {
    // The empty edit keeps the shipped ability list, whose names the test looks up.
    StartClient([](Json&) {});
    Do(0, [] {
        Vantor::kx_KillFeedBase* feed = Vantor::kx_KillFeedBase::Instance();
        ASSERT_TRUE(feed);
        // The HUD listed the shipped abilities' icons under their names.
        for (const char* name : {"UAV", "Helicopter", "Missile Gust"}) {
            const int index = feed->GetCustomIconIndex(name);
            ASSERT_GE(index, 0) << name;
            // The weapon id is the bitwise complement of the icon index, so index 0 becomes -1 and
            // index 1 becomes -2. Any valid index gives a negative id, and applying ~ again
            // returns the index.
            EXPECT_EQ(AbilityWeaponID(name), ~index) << name;
            EXPECT_TRUE(feed->GetCustomIconByIndex(index)->Icon) << name;
        }
        // A feed that lost them gets each back, without a picture, the first time a kill needs it.
        feed->customIcons.clear();
        // Takes index 0, so the first icon added back gets index 1 and the next one index 2.
        feed->AddCustomIcon("Rifle Kill", nullptr);
        const int id = AbilityWeaponID("Missile Gust");
        EXPECT_EQ(id, ~1);
        EXPECT_EQ(feed->GetCustomIconByIndex(~id)->Name, "Missile Gust");
        EXPECT_FALSE(feed->GetCustomIconByIndex(~id)->Icon);
        // A repeated request finds the entry added before and returns the same id, which is why
        // the log holds a single line for this name.
        EXPECT_EQ(AbilityWeaponID("Missile Gust"), id);
        EXPECT_EQ(AbilityWeaponID("Helicopter"), ~2);
    });
    EXPECT_EQ(Logged("Kill feed icon \"Missile Gust\" was not registered"), 1);
    EXPECT_EQ(Logged("Kill feed icon \"Helicopter\" was not registered"), 1);
}

}  // namespace
}  // namespace killstreaktest
