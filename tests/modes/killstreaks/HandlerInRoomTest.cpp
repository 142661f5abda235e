// The ability handler in a room on Depot with bots: whether it plays at all,
// and the streak's score bonus for a bot victim.

#include "modes/bots/BotScenario.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_Extensions.h"
#include "match/flow/kx_GameManager.h"
#include "modes/killstreaks/kx_KillStreakData.h"
#include "modes/killstreaks/kx_KillStreakHandler.h"
#include "modes/killstreaks/kx_KillStreakManager.h"

namespace killstreaktest {
namespace {

using namespace Vantor;
using Vantor::Addon::KillStreak::kx_KillStreakData;
using Vantor::Addon::KillStreak::kx_KillStreakHandler;

// Hosts a room with bots and puts the local player into Team1, so that a bot of Team2 can serve as
// an enemy victim. The 30 frames after the spawn let the room settle before a test body runs.
class HandlerInRoomTest : public botstest::BotScenario {
protected:
    void SetUp() override {
        BotScenario::SetUp();
        Start(1);
        // A fatal assertion inside the helper would merely return from the helper; this wrapper
        // ends SetUp as well.
        ASSERT_NO_FATAL_FAILURE(HostWithBots(4, Team::Team1));
        Do(0, [] { kx_GameManager::Instance()->SpawnPlayer(Team::Team1); });
        harness->StepFrames(30);
    }
    // Takes the first Team2 record. An empty name means there is none, which the caller has to
    // check before using it as a victim.
    std::string Bot() {
        return Get<std::string>(0, [] {
            for (const auto& record : Bots().Records())
                if (record.Team == Team::Team2) return record.Name;
            return std::string();
        });
    }
    int Score() {
        return Get<int>(0, [] { return kx_Extensions::GetPlayerScore(Net().LocalPlayer()); });
    }
};

// The handler is rebuilt for each case because the test looks at the state a new handler settles
// into under the team and mode list set beforehand. The first check covers the handler that the
// room itself brought up.
TEST_F(HandlerInRoomTest, ASpectatorOrAModeTheAssetExcludesLeavesTheHandlerInactive) {
    EXPECT_TRUE(Get<bool>(0, [] { return kx_KillStreakHandler::Instance()->gameObject()->activeSelf(); }));
    struct Case {
        const char* what;
        Team team;
        bool excludeTDM;
        bool active;
    };
    const Case cases[] = {{"a Team1 player in TDM", Team::Team1, false, true},
                          {"a spectator", Team::Spectator, false, false},
                          {"TDM excluded", Team::Team1, true, false}};
    for (const Case& c : cases) {
        Do(0, [&c] {
            kx_Extensions::SetPlayerTeam(Net().LocalPlayer(), c.team);
            // Clearing the list first keeps each case independent of the exclusions left by the
            // one before.
            kx_KillStreakData::Instance()->NotAllowedGameMode.clear();
            if (c.excludeTDM) kx_KillStreakData::Instance()->NotAllowedGameMode.push_back(GameMode::TDM);
        });
        harness->StepFrames(5);
        Do(0, [] {
            // Immediate destruction takes the old handler away before its replacement is created,
            // so the two do not exist side by side.
            engine::DestroyImmediate(kx_KillStreakHandler::Instance()->gameObject());
            engine::GameObject::Create("KillStreak Handler")->AddComponent<kx_KillStreakHandler>();
        });
        harness->StepFrames(2);
        EXPECT_EQ(Get<bool>(0, [] { return kx_KillStreakHandler::Instance()->gameObject()->activeSelf(); }), c.active)
            << c.what;
    }
}

// Each case makes two kills and measures the score between them, so the difference holds just what
// the second kill added.
TEST_F(HandlerInRoomTest, ABotVictimGivesTheStreakBonusOnlyWhenBotsCountAsPlayers) {
    const std::string bot = Bot();
    ASSERT_FALSE(bot.empty());
    // The second kill of a streak is worth the shipped "Double Kill" bonus of 10.
    struct Case {
        BotKillConsideration rule;
        std::string victim;
        int bonus;
    };
    // The last row repeats the strictest rule with a victim who is not the bot and still expects
    // 10, which shows that the rule depends on the victim and does not switch off bonuses in
    // general.
    const Case cases[] = {{BotKillConsideration::SameAsRealPlayers, bot, 10},
                          {BotKillConsideration::OnlyAffectMatchScoreboard, bot, 0},
                          {BotKillConsideration::DoNotCountAtAll, bot, 0},
                          {BotKillConsideration::DoNotCountAtAll, "Somebody", 10}};
    for (const Case& c : cases) {
        Do(0, [&c] {
            kx_GameData::Instance()->howConsiderBotsEliminations = c.rule;
            // Without this reset the streak would run on from the previous case, and the second
            // kill here would be the fourth or later of the streak instead of the second.
            kx_KillStreakManager::Instance()->ResetStreak();
            KillInfo first;
            first.Killer = "p0";
            first.Killed = "Somebody";
            kx_EventHandler::DispatchLocalKillEvent(first);
        });
        harness->StepFrames(5);
        // Read after the first kill has been processed, so anything that kill scored is already in
        // the baseline.
        const int before = Score();
        Do(0, [&c] {
            KillInfo second;
            second.Killer = "p0";
            second.Killed = c.victim;
            kx_EventHandler::DispatchLocalKillEvent(second);
        });
        harness->StepFrames(5);
        EXPECT_EQ(Score() - before, c.bonus) << c.victim << " rule " << static_cast<int>(c.rule);
    }
}

}  // namespace
}  // namespace killstreaktest
