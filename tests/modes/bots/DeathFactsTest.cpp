// The fight's facts on a match of Depot with bots: each fact reaches the
// map's listeners in their documented order, one raise of a death reaches
// each of them once, a listener destroyed during the raise is skipped and a
// listener that throws is logged once while the rest still run.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

#include "BotScenario.h"
#include "foundation/events/kx_EventHandler.h"
#include "match/flow/kx_GameManager.h"
#include "match/hud/crosshair/kx_Crosshair.h"
#include "match/hud/crosshair/kx_DamageIndicator.h"
#include "match/hud/killcam/kx_KillCamTrigger.h"
#include "match/hud/kx_KillCamBase.h"
#include "match/hud/kx_UIReferences.h"
#include "modes/killstreaks/kx_KillStreakManager.h"
#include "platform/core/Log.h"

using namespace Vantor;
using botstest::BotScenario;

namespace {

thread_local std::unique_ptr<engine::LogCapture> t_log;

// The scene's kill feed for these tests: keeps the kill lines it receives as "killer > victim".
class LineFeed : public kx_KillFeedBase {
public:
    void OnMessageReceive(const engine::net::NetHashtable& data) override {
        const std::string* killer = data.Find("killer") ? data.Find("killer")->Get<std::string>() : nullptr;
        const std::string* killed = data.Find("killed") ? data.Find("killed")->Get<std::string>() : nullptr;
        if (killer && killed) lines.push_back(*killer + " > " + *killed);
    }
    std::vector<std::string> lines;
};

// The map's listeners by what they are; an owner that is none of them reads "other".
std::map<const engine::Object*, std::string> KnownListeners() {
    std::map<const engine::Object*, std::string> known;
    known[kx_KillFeedBase::Instance()] = "kill feed";
    known[engine::FindObjectOfType<kx_KillCamTrigger>(true)] = "kill cam";
    known[kx_KillStreakManager::Instance()] = "kill-streak counter";
    known[kx_AIMananger::Instance()] = "bot manager";
    known[kx_GameManager::Instance()] = "game manager";
    known[kx_UIReferences::Instance()] = "HUD hub";
    known[kx_CrosshairBase::Instance()] = "crosshair";
    known[kx_DamageIndicatorBase::Instance()] = "damage indicator";
    known.erase(nullptr);
    return known;
}

template <class Event>
std::vector<std::string> Listeners(Event& event) {
    const auto known = KnownListeners();
    std::vector<std::string> out;
    for (const engine::Object* owner : event.CallOrder())
        if (auto it = known.find(owner); it != known.end()) out.push_back(it->second);
    return out;
}

class DeathFacts : public BotScenario {
protected:
    void SetUp() override {
        Start(1, [](int, kx_GameData& data) { data.PlayerRespawnTime = 0.2f; });
        ASSERT_NO_FATAL_FAILURE(HostWithBots(4, Team::Team1));
        Do(0, [] {
            for (auto* feed : engine::FindObjectsOfType<kx_KillFeedBase>(true)) engine::DestroyImmediate(feed);
            engine::GameObject::Create("Feed")->AddComponent<LineFeed>();
            kx_GameManager::Instance()->SpawnPlayer(Team::Team1);
        });
        harness->StepFrames(30);
        bot = Get<std::string>(0, [] {
            for (const auto& record : Bots().Records())
                if (record.Team == Team::Team2) return record.Name;
            return std::string();
        });
        ASSERT_FALSE(bot.empty());
    }

    // The local player killed by `bot` with a head shot, as its health raises it.
    static PlayerDied LocalDeathBy(const std::string& killer) {
        PlayerDied death;
        death.local = true;
        death.victim = kx_RoomNetwork::NickName();
        death.killer = killer;
        death.cause = DamageCause::Bot;
        death.gunID = 1;
        death.headShot = true;
        death.victimTeam = Team::Team1;
        if (engine::GameObject* body = kx_GameManager::Instance()->LocalPlayer.get()) death.body = body->transform();
        return death;
    }

    int BotKills() {
        return Get<int>(0, [this] {
            const VantorBotProperties* record = Bots().GetBotStatistics(bot);
            return record ? record->Kills : -1;
        });
    }
    std::vector<std::string> Lines() {
        return Get<std::vector<std::string>>(0, [] { return dynamic_cast<LineFeed*>(kx_KillFeedBase::Instance())->lines; });
    }

    std::string bot;
};

}  // namespace

TEST_F(DeathFacts, EachFactCallsTheMapsListenersInTheDocumentedOrder) {
    struct Row {
        const char* event;
        std::vector<std::string> listeners;
        bool ordered;  // false: the listeners share one key and do not depend on each other
    };
    const std::vector<Row> table = {
        {"onPlayerDied",
         {"game manager", "kill feed", "kill cam", "kill-streak counter", "bot manager", "game manager", "HUD hub"},
         true},
        {"onPlayerDamaged", {"crosshair", "damage indicator"}, false},
        {"onBotDied", {"bot manager"}, true},
        {"onPlayerSpawned", {"game manager"}, true},
    };
    for (const auto& [event, listeners, ordered] : table) {
        const std::string name = event;
        const auto listed = Get<std::vector<std::string>>(0, [name] {
            if (name == "onPlayerDied") return Listeners(kx_EventHandler::onPlayerDied);
            if (name == "onPlayerDamaged") return Listeners(kx_EventHandler::onPlayerDamaged);
            if (name == "onBotDied") return Listeners(kx_EventHandler::onBotDied);
            return Listeners(kx_EventHandler::onPlayerSpawned);
        });
        auto expected = listeners, got = listed;
        if (!ordered) {
            std::sort(expected.begin(), expected.end());
            std::sort(got.begin(), got.end());
        }
        EXPECT_EQ(got, expected) << event;
    }
}

TEST_F(DeathFacts, OneRaiseOfADeathReachesEachListenerOnce) {
    const int killsBefore = BotKills();
    auto pauses = std::make_shared<int>(0);
    auto spawns = std::make_shared<int>(0);
    Do(0, [this, pauses, spawns] {
        kx_KillStreakManager::Instance()->currentStreak = 3;
        engine::GameObject* probe = engine::GameObject::Create("Probe");
        kx_EventHandler::onGamePause.Add(probe, [pauses](bool paused) { *pauses += paused ? 1 : 0; });
        kx_EventHandler::onPlayerSpawned.Add(probe, [spawns](const PlayerSpawned& s) { *spawns += s.local ? 1 : 0; });
        kx_EventHandler::onPlayerDied.Raise(LocalDeathBy(bot));
    });
    harness->StepFrames(10);
    // Kill feed: the bot's kill line, once.
    EXPECT_EQ(Lines(), (std::vector<std::string>{bot + " > " + Get<std::string>(0, [] { return kx_RoomNetwork::NickName(); })}));
    // Kill cam: showing.
    EXPECT_TRUE(Get<bool>(0, [] { return kx_KillCamBase::Instance()->gameObject()->activeSelf(); }));
    // Kill-streak counter: the streak ended.
    EXPECT_EQ(Get<int>(0, [] { return kx_KillStreakManager::Instance()->currentStreak; }), 0);
    // Bot manager (the master): the bot's kill, once.
    EXPECT_EQ(BotKills(), killsBefore + 1);
    // HUD hub: the game paused for the death, once.
    EXPECT_EQ(*pauses, 1);
    // Game manager: the record marked dead and one respawn.
    EXPECT_FALSE(Get<bool>(0, [] {
        auto record = kx_GameManager::Instance()->GetVantorPlayer(kx_RoomNetwork::NickName());
        return record && record->isAlive;
    }));
    Seconds(3);
    EXPECT_EQ(*spawns, 1);
}

TEST_F(DeathFacts, AListenerDestroyedDuringTheRaiseIsSkippedAndAThrowingOneIsLoggedOnce) {
    const int killsBefore = BotKills();
    auto streakSeen = std::make_shared<int>(-1);
    Do(0, [this, streakSeen] {
        kx_KillStreakManager* counter = kx_KillStreakManager::Instance();
        counter->currentStreak = 3;
        // After the kill feed: destroys the kill-streak counter; at the kill cam's place: one that throws;
        // after the counter's place: reads the counter (detached at once, its memory kept while the raise runs).
        engine::GameObject* saboteur = engine::GameObject::Create("Saboteur");
        kx_EventHandler::onPlayerDied.Add(saboteur, kx_ListenerOrder::KillFeed,
                                          [counter](const PlayerDied&) { engine::DestroyImmediate(counter); });
        kx_EventHandler::onPlayerDied.Add(saboteur, kx_ListenerOrder::KillCam, [](const PlayerDied&) {
            throw std::runtime_error("listener broke");
        });
        kx_EventHandler::onPlayerDied.Add(saboteur, kx_ListenerOrder::Mode,
                                          [counter, streakSeen](const PlayerDied&) { *streakSeen = counter->currentStreak; });
        t_log = std::make_unique<engine::LogCapture>();
        kx_EventHandler::onPlayerDied.Raise(LocalDeathBy(bot));
    });
    harness->StepFrames(10);
    EXPECT_EQ(Get<int>(0, [] { return t_log->Count("listener broke", static_cast<int>(engine::LogType::Error)); }), 1);
    EXPECT_EQ(Get<int>(0, [] { return t_log->Count("Exception in onPlayerDied", static_cast<int>(engine::LogType::Error)); }),
              1);
    // The counter was destroyed before its turn and skipped: its streak stood; everyone else ran once.
    EXPECT_EQ(*streakSeen, 3);
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_TRUE(Get<bool>(0, [] { return kx_KillCamBase::Instance()->gameObject()->activeSelf(); }));
    EXPECT_EQ(BotKills(), killsBefore + 1);
    Do(0, [] { t_log.reset(); });
}
