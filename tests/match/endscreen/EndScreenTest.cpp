// The end-of-match screen on Depot: the match's figures, the progression
// feeds and the saves of a collection, the countdown and the return.

#include <any>

#include "accounts/backend/kx_DataBase.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/services/SdkServices.h"
#include "match/endscreen/kx_GMScoreboard.h"
#include "match/endscreen/kx_GameResumePro.h"
#include "match/hud/scoreboard/kx_PlayerScoreboard.h"
#include "match/hud/scoreboard/kx_PlayerScoreboardTable.h"
#include "match/flow/kx_GameManager.h"
#include "match/hud/kx_UIReferences.h"
#include "match/room/kx_RoomSettings.h"
#include "modes/IGameMode.h"
#include "modes/bots/kx_AIMananger.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Sprite.h"
#include "platform/scene/SceneManager.h"
#include "progression/achievements/zt_GooglePlayAchievement.h"
#include "progression/missions/MissionsData.h"
#include "progression/quests/zt_InGameQuestData.h"
#include "support/MatchScenario.h"

using namespace Vantor;
using namespace Vantor::Addon::GameResumePro;
using engine::net::NetHashtable;
using engine::net::NetValue;

namespace {

// The match's outcome as a mode decides it.
class OutcomeMode : public engine::Behaviour, public IGameMode {
public:
    // The outcome a test wants; Collect writes it before each collection and isLocalPlayerWinner
    // hands it back unchanged.
    bool winner = false;
    // The mode callbacks are empty on purpose here: points, kills, deaths and players coming or
    // going leave the outcome as the test set it.
    void OnFinishTime(bool) override {}
    void OnLocalPoint(int, Team) override {}
    void OnLocalPlayerKill() override {}
    void OnLocalPlayerDeath() override {}
    void OnOtherPlayerEnter(const engine::net::PlayerPtr&) override {}
    void OnOtherPlayerLeave(const engine::net::PlayerPtr&) override {}
    void OnRoomPropertiesUpdate(const NetHashtable&) override {}
    bool isLocalPlayerWinner() const override { return winner; }
};

// Input of one Collect call. Kills, deaths and score become the local player's room record, and
// winner goes to OutcomeMode. A default Match is a loss with an empty record.
struct Match {
    int kills = 0, deaths = 0, score = 0;
    int seconds = 0;  // played since the first spawn
    bool winner = false;
};

// Fixture for one client on the end screen. A test calls Play once to host Depot and sign in,
// raises the events it needs, then calls Collect for each end of match. The results are read from
// the screen's labels and rows and from the requests waiting in the database's outbox. The screen,
// the database and the game data belong to the client, so they are reached inside Do or Get.
class EndScreenTest : public matchtest::MatchScenario {
protected:
    // The default tune of Play. A test that passes its own tune replaces this one and has to call
    // it itself, as the bot kill test does.
    static void NoCountdown(int, kx_GameData& data) { data.useCountDownOnStart = false; }
    static NetHashtable Room(const char* mode = "TDM") {
        return {{"rTr", NetValue(static_cast<std::int32_t>(600))},
                {"rGm", NetValue(mode)},
                {"rLn", NetValue("Depot")},
                {"rGpr", NetValue(static_cast<std::int32_t>(RoundStyle::OneMacht))}};
    }
    // Finds the end screen through the scene's UI hub, so Depot must be loaded first. It returns a
    // reference and therefore throws when the hub is absent or holds another kind of screen,
    // instead of passing on a null.
    static kx_GameResumePro& Screen() {
        auto* hub = kx_UIReferences::Instance();
        auto* screen = hub ? dynamic_cast<kx_GameResumePro*>(hub->ResumeScreen.get()) : nullptr;
        if (!screen) throw std::runtime_error("no end screen");
        return *screen;
    }
    static kx_GameResumeProUI& View() { return *Screen().resumeUI.get(); }
    static std::string TextOf(const engine::Ref<engine::ui::Text>& label) {
        return label ? label->text() : std::string("<none>");
    }
    // Client 0 hosts Depot, signed in (verified e-mail, a clan, `savedScore` on the account).
    void Play(int savedScore = 0, std::function<void(int, kx_GameData&)> tune = NoCountdown) {
        // Start has to come before Host, because it creates the harness that Host steps. The
        // account and the mode are added after Host, when the map is loaded and kx_GameManager has
        // an instance.
        Start(1, std::move(tune));
        Host(Room());
        Do(0, [savedScore] {
            // Quest progress is cleared first, so the exact counts a test expects come from its
            // own collections.
            zt_InGameQuestData::ResetProgress();
            engine::GameObject* account = engine::GameObject::Create("Account");
            auto* db = account->AddComponent<kx_DataBase>();
            auto user = std::make_shared<LoginUserInfo>();
            user->NickName = "p0";
            user->Email = "p0@example.com";
            user->Verify = "done";
            user->Auth = "signwell";
            user->Score = savedScore;
            user->Clan = std::make_shared<kx_ClanInfo>();
            user->Clan->ClanID = 7;
            db->SetLocalUser(user);
            engine::GameObject* modeObject = engine::GameObject::Create("Outcome");
            // OutcomeMode takes the place of the room's mode logic, which lets a test choose win
            // or loss without playing a match. The room still says TDM, and the quests and the
            // match line go by that.
            kx_GameManager::Instance()->SetGameModeLogic(modeObject->AddComponent<OutcomeMode>());
        });
        Seconds(2);
        // The account's play time is counted from here, after the two seconds of settling, so the
        // later play_time request covers just the time a test steps.
        Do(0, [] { kx_DataBase::Instance()->RecordTime(); });
    }
    // Sets the local player's room record and the play time, then collects.
    void Collect(const Match& m) {
        Do(0, [m] {
            Net().LocalPlayer()->SetCustomProperties({{PropertiesKeys::KillsKey, NetValue(m.kills)},
                                                      {PropertiesKeys::DeathsKey, NetValue(m.deaths)},
                                                      {PropertiesKeys::ScoreKey, NetValue(m.score)}});
            // Written on each call, also when false, so a win from an earlier collection does not
            // carry over to the next.
            engine::FindObjectOfType<OutcomeMode>(true)->winner = m.winner;
        });
        // The frames let the new properties settle before CollectData reads them.
        harness->StepFrames(3);
        Do(0, [m] {
            kx_GameResumePro& screen = Screen();
            // The start time is set while no play time has been recorded. Once a collection has
            // stored one, later calls keep the start and ignore m.seconds: after a first call with
            // 300, stepping 60 s and collecting again gives 360.
            if (!screen.firstSpawn || screen.GetStat("play-time") == 0) {
                // The first spawn `seconds` ago.
                std::erase_if(screen.stats, [](const auto& entry) { return entry.Key == "start-time"; });
                // The start may be negative: with the clock at 5.4 s and 300 seconds asked for, it
                // is 5 - 300 = -295.
                screen.SetStat("start-time", static_cast<int>(engine::Time::time()) - m.seconds);
                screen.firstSpawn = true;
            }
            // Runs in the same call that dated the first spawn, with no frame in between, so the
            // play time comes out as exactly the seconds asked for.
            screen.CollectData();
        });
    }
    // Lists the operation names in the order they were queued. The requests of earlier collections
    // stay in the list, so a test with several collections sees them all.
    std::vector<std::string> Operations() {
        return Get<std::vector<std::string>>(0, [] {
            std::vector<std::string> out;
            for (const auto& request : kx_DataBase::Instance()->Outbox()) out.push_back(request.operation);
            return out;
        });
    }
    // Returns the fields of the nth request of that operation, counting from 0 and across
    // collections. The counter moves only on a matching name, because && skips the second test
    // otherwise. Without such a request the result is an empty Json, which fails the comparison.
    engine::Json Request(const std::string& operation, int nth = 0) {
        return Get<engine::Json>(0, [operation, nth] {
            int seen = 0;
            for (const auto& request : kx_DataBase::Instance()->Outbox())
                if (request.operation == operation && seen++ == nth) return request.fields;
            return engine::Json();
        });
    }
    std::string Row(const std::string& name) {
        return Get<std::string>(0, [name] {
            for (const auto& row : View().cachedStats)
                if (row && row->nameText->text() == name) return row->valueText->text();
            return std::string("<none>");
        });
    }
};

TEST_F(EndScreenTest, KillDeathRatioText) {
    Play();
    struct Case {
        int kills, deaths;
        const char* shown;
    };
    // Without kills the deaths show as a negative number, without deaths the kills show undivided,
    // and otherwise the two are divided: 7 / 2 gives 3.5. One session serves all the rows because
    // each Collect overwrites the whole record.
    for (const Case& c : {Case{0, 3, "-3.0"}, Case{0, 0, "0.0"}, Case{5, 0, "5.0"}, Case{7, 2, "3.5"}}) {
        Collect({c.kills, c.deaths, 0, 0, false});
        EXPECT_EQ(Get<std::string>(0, [] { return TextOf(View().kdrText); }), c.shown) << c.kills << "/" << c.deaths;
    }
}

TEST_F(EndScreenTest, ExperienceAndCoinsOfTheMatch) {
    struct Case {
        Match match;
        const char* xp;
        const char* coins;
        bool coinRequest;
    };
    // Coins start at 1000 XP. By the rate alone 999 x 15 / 1000 would give 14, yet that row
    // expects 0, while 1000 gives the full 15.
    const Case cases[] = {
        {{0, 0, 450, 300, false}, "+1350", "+20", true},  // 450 + 3 x 300; 1350 x 15 / 1000
        {{0, 0, 0, 0, true}, "+100", "+0", false},       // the win alone
        {{0, 0, 999, 0, false}, "+999", "+0", false},     // below one coin's worth: no request
        {{0, 0, 1000, 0, false}, "+1000", "+15", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xp);
        // Each case needs its own session: a later collection in the same one pays out only what
        // was gained since the one before, which would change the coins.
        Play();
        Collect(c.match);
        EXPECT_EQ(Get<std::string>(0, [] { return TextOf(View().xpText); }), c.xp);
        EXPECT_EQ(Get<std::string>(0, [] { return TextOf(View().coinsText); }), c.coins);
        const auto ops = Operations();
        EXPECT_EQ(std::count(ops.begin(), ops.end(), "coins"), c.coinRequest ? 1 : 0);
        // Closes the client and deletes its folder with the saved preferences before the next
        // case. The test framework calls TearDown once more at the end, which then finds no
        // harness and no folder and does nothing.
        TearDown();
        // A new server has no room "arena" yet, so the next Play can create it again. The client
        // setup reads this member when it runs, so the server must be replaced before that Play.
        server = engine::net::InProcessServer::Create();
    }
}

TEST_F(EndScreenTest, AccuracyAndHeadshotRateNeedShotsAndHits) {
    Play();
    struct Case {
        int shots, hits, headshots;
        const char* accuracy;
        const char* headshotRate;
    };
    // Each row adds to the shots, hits and headshots recorded before it.
    for (const Case& c : {Case{0, 0, 0, "0.0%", "0.0%"}, Case{0, 2, 1, "0.0%", "50.0%"},
                          Case{6, 1, 0, "50.0%", "33.3%"}}) {
        // The totals run on. The second row has 2 hits and 1 headshot without a shot: accuracy
        // stays 0 and the headshot rate is 1 / 2. The third brings them to 6 shots, 3 hits and 1
        // headshot: 3 / 6 is 50% and 1 / 3 is 33.3%.
        Do(0, [c] {
            for (int i = 0; i < c.shots; ++i) kx_EventHandler::onLocalPlayerFire.Raise(1);
            for (int i = 0; i < c.hits; ++i) kx_EventHandler::onLocalPlayerHitEnemy.Raise(VantorHitData{});
            for (int i = 0; i < c.headshots; ++i)
                kx_EventHandler::onLocalKill.Raise(KillInfo{"p0", "p9", "Assault Rifle", true, false});
        });
        // The empty record shows that both rates come from the raised events and not from the
        // room's kills.
        Collect({});
        EXPECT_EQ(Get<std::string>(0, [] { return TextOf(View().accuracyText); }), c.accuracy);
        EXPECT_EQ(Get<std::string>(0, [] { return TextOf(View().headShotPercentageText); }), c.headshotRate);
    }
}

TEST_F(EndScreenTest, KillsRowLeavesBotKillsOutUnlessTheyCountLikePlayers) {
    struct Case {
        BotKillConsideration setting;
        const char* kills;
        bool note;
    };
    for (const Case& c : {Case{BotKillConsideration::OnlyAffectMatchScoreboard, "0", true},
                          Case{BotKillConsideration::SameAsRealPlayers, "4", false}}) {
        Play(0, [c](int i, kx_GameData& data) {
            NoCountdown(i, data);
            data.howConsiderBotsEliminations = c.setting;
        });
        // Six bot kills against a record of four kills: taking them off would give -2, and the row
        // has to show 0. The value is stored as a float inside std::any, so a reader has to cast
        // to exactly that type.
        Do(0, [] { kx_RoomSettings::AddMatchPersistData("bot-kills", std::any(6.0f)); });
        Collect({4, 1, 0, 0, false});
        EXPECT_EQ(Row("KILLS"), c.kills);
        // The note about bot kills shows just in the case where they are left out of the row.
        EXPECT_EQ(Get<bool>(0, [] { return View().botKillInfo->activeSelf(); }), c.note);
        TearDown();
        server = engine::net::InProcessServer::Create();
    }
}

TEST_F(EndScreenTest, StatisticsRowsBestWeaponMostKilledAndMvp) {
    Play(2000);
    // Sniper leads with four kills to one, which makes it the best weapon. p5 and p6 are each
    // killed twice, and p5 comes first, which settles the tie for the most killed player.
    Do(0, [] {
        for (const char* victim : {"p5", "p6", "p6", "p5"})
            kx_EventHandler::onLocalKill.Raise(KillInfo{"p0", victim, "Sniper", false, false});
        kx_EventHandler::onLocalKill.Raise(KillInfo{"p0", "p7", "Assault Rifle", true, false});
        kx_EventHandler::onLocalKill.Raise(KillInfo{"someone else", "p0", "Assault Rifle", false, false});
        // A bot with the player's score: the player is the MVP.
        engine::GameObject* bots = engine::GameObject::Create("Bots");
        auto* manager = bots->AddComponent<kx_AIMananger>();
        VantorBotProperties bot;
        bot.Name = "Bot Rex";
        bot.Score = 500;
        manager->BotsStatistics.push_back(bot);
    });
    Collect({5, 2, 500, 10, false});
    // Kills, deaths and score come from the record set by Collect. The one headshot comes from the
    // kill event whose fourth field is true. No hit event was raised, so SHOTS HIT stays 0 in
    // spite of five kills.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"KILLS", "5"}, {"DEATHS", "2"}, {"SCORE", "500"}, {"SHOTS HIT", "0"},
        {"HEAD SHOTS", "1"}, {"TIME PLAYED", "10"}, {"TOTAL SCORE", "2530"}};  // 500 + 3 x 10 + 2000 saved
    for (const auto& [name, value] : rows) EXPECT_EQ(Row(name), value) << name;
    EXPECT_EQ(Get<std::string>(0, [] { return TextOf(View().adoptedPlayerText); }), "p5");  // first of equals
    EXPECT_EQ(Get<std::string>(0, [] { return TextOf(View().mvpPlayerText); }), "p0");
    // The expected icon is looked up in the client's game data through the weapon's id, so the
    // test still holds when the weapon gets another icon.
    EXPECT_EQ(Get<std::string>(0, [] {
                  const auto& sprite = View().bestWeaponIcon->sprite();
                  return sprite ? sprite->name() : std::string("<none>");
              }),
              Get<std::string>(0, [] {
                  const kx_GameData* data = kx_GameData::Instance();
                  return data->AllWeapons[static_cast<std::size_t>(data->GetWeaponID("Sniper"))].GunIcon;
              }));
    EXPECT_EQ(Get<std::string>(0, [] { return TextOf(View().matchInfoText); }),
              Get<std::string>(0, [] {
                  return kx_Extensions::GetModeInfo(GameMode::TDM)->ModeName + " | " +
                         kx_RoomSettings::Instance()->CurrentRoomInfo.mapName;
              }));
    // A second collection replaces the rows instead of adding to them.
    Collect({5, 2, 500, 10, false});
    // The second collection makes the same seven rows; adding to the old ones would give 14.
    EXPECT_EQ(Get<int>(0, [] { return static_cast<int>(View().cachedStats.size()); }), 7);
}

TEST_F(EndScreenTest, QuestsByLevelModeKillsAndMvp) {
    Play(33250);  // level 15
    Collect({3, 0, 100, 0, false});
    const auto progress = Get<std::vector<zt_InGameQuestData::Progress>>(0, [] { return zt_InGameQuestData::ProgressList(); });
    // Stops the test here when the list has another length, since entries up to index 8 are read
    // below.
    ASSERT_EQ(progress.size(), 9u);
    EXPECT_TRUE(progress[5].done);   // level above 14
    EXPECT_FALSE(progress[8].done);  // level 30 not reached
    EXPECT_EQ(progress[2].progress, 1);  // a TDM match
    EXPECT_EQ(progress[1].progress, 0);
    EXPECT_EQ(progress[3].progress, 3);  // kills
    EXPECT_EQ(progress[4].progress, 1);  // the only player is the MVP
    // The request carries the whole list of nine quests, including those this match did not
    // advance.
    EXPECT_EQ(Request("quests")["quests"].size(), 9u);
}

TEST_F(EndScreenTest, SavesReachTheOutboxInOrder) {
    Play(100);
    Seconds(130);  // over two minutes of play time for the account
    Collect({4, 2, 1350, 0, false});
    // The whole list is compared, so an extra, missing or reordered request fails the test too.
    EXPECT_EQ(Operations(), (std::vector<std::string>{"meta", "meta", "quests", "kds", "play_time", "coins",
                                                      "clan_score"}));  // missions, pass XP, quests, ...
    // The account's score is sent as a new total, 100 saved plus 1350 gained, while the clan
    // request further down carries just the 1350 gained.
    EXPECT_EQ(Request("kds"), (engine::Json{{"kills", 4}, {"deaths", 2}, {"score", 1450}}));
    // The account's clock has run a little over 130 s since RecordTime, and the request reports 3
    // minutes, not 2.
    EXPECT_EQ(Request("play_time")["minutes"], 3);
    EXPECT_EQ(Request("coins"), (engine::Json{{"amount", 20}, {"coin", 0}}));
    EXPECT_EQ(Request("clan_score"), (engine::Json{{"clan", 7}, {"score", 1350}}));
    // The second meta request comes after both the missions and the pass were updated, so one
    // document shows the two results. Its meta field is JSON kept as text and has to be parsed
    // again.
    const auto meta = engine::Json::parse(Request("meta", 1)["meta"].get<std::string>());
    EXPECT_EQ(meta["rawData"]["SeasonData"]["PassXP"], 100);
    EXPECT_EQ(meta["rawData"]["Missions"]["Kills"], 4);
    EXPECT_EQ(meta["rawData"]["Missions"]["LastMap"], 0);
}

TEST_F(EndScreenTest, ALaterCollectionSavesOnlyWhatItGained) {
    Play();
    // The first collection is worth 450 + 3 x 300 = 1350 and grants 20 coins; the second is
    // measured against these figures.
    Collect({2, 1, 450, 300, false});
    EXPECT_EQ(Request("clan_score")["score"], 1350);
    // The next round: the room record starts over.
    Seconds(60);
    Collect({1, 0, 100, 0, false});
    // The clan gets the gain of this round alone: 100 points and the 60 new seconds, 280 in all.
    // The 300 seconds already paid for are not counted again.
    EXPECT_EQ(Request("clan_score", 1)["score"], 100 + 3 * 60);
    // Coins are worked out on the running total, and those already granted are taken off: 1630 x
    // 15 / 1000 is 24, less 20 leaves 4. The 280 on their own lie under 1000 and would bring none.
    EXPECT_EQ(Request("coins", 1)["amount"], (1350 + 280) * 15 / 1000 - 20);
    EXPECT_EQ(Get<int>(0, [] { return Screen().GetStat("total-score-gained"); }), 1630);
    EXPECT_EQ(Get<int>(0, [] { return Screen().GetStat("play-time"); }), 360);
}

TEST_F(EndScreenTest, WinMatchUnlocksFromTheSecondWinWhileNotUnlocked) {
    Play();
    Do(0, [] { SdkServices::FakePlayGames()->Authenticate([](engine::SignInStatus) {}); });
    harness->StepFrames(2);
    const std::string id = Get<std::string>(0, [] {
        return zt_GooglePlayAchievement::GetAchievementID(AchievementKey::AchievementWinMatch);
    });
    const auto unlocks = [&] {
        // Asks whichever fake service is current. The test swaps in a new one later, and its count
        // starts again at 0, so the 1 expected further down belongs to the third win alone.
        return Get<int>(0, [id] { return static_cast<int>(SdkServices::FakePlayGames()->CallCount("ReportProgress:" + id)); });
    };
    Collect({0, 0, 0, 0, true});
    EXPECT_EQ(unlocks(), 0);  // one win
    // The second win while signed out of the games service: nothing unlocks ...
    Do(0, [] { SdkServices::Current().SetPlayGames(std::make_shared<engine::FakePlayGames>()); });
    Collect({0, 0, 0, 0, true});
    // The win is counted although nothing could be unlocked; this lets the next win while signed
    // in catch up.
    EXPECT_EQ(Get<int>(0, [] { return zt_GooglePlayAchievement::GetGame(); }), 2);
    // ... so the third, signed in, does; later wins do not report it again.
    Do(0, [] { SdkServices::FakePlayGames()->Authenticate([](engine::SignInStatus) {}); });
    // Gives the sign-in time to complete before the next collection asks for it.
    harness->StepFrames(2);
    Collect({0, 0, 0, 0, true});
    EXPECT_EQ(unlocks(), 1);
    Collect({0, 0, 0, 0, true});
    EXPECT_EQ(unlocks(), 1);
    Collect({0, 0, 0, 0, false});  // a loss counts nothing
    // Four of the five collections were wins, so the count stays at 4 after the loss.
    EXPECT_EQ(Get<int>(0, [] { return zt_GooglePlayAchievement::GetGame(); }), 4);
}

TEST_F(EndScreenTest, FinalScoreboardMakesBothTeamTablesOnceWhenFirstShown) {
    Play();
    Collect({2, 1, 120, 60, false});
    // The player moves to Team2 before the screen is shown, so the row has to turn up in the
    // second table and the first stays empty.
    Do(0, [] { kx_Extensions::SetPlayerTeam(Net().LocalPlayer(), Team::Team2); });
    harness->StepFrames(3);
    Do(0, [] { Screen().Show(); });
    Do(0, [] { View().ChangeWindow(1); });
    harness->StepFrames(3);
    // A snapshot taken on the client and returned by value, so the checks do not touch the scene's
    // objects. Get needs a result type that can be default constructed, which these initial values
    // provide.
    struct Tables {
        int count = 0;
        Team first = Team::None, second = Team::None;
        int rows = 0;
        bool init = false;
    };
    auto tables = [] {
        Tables t;
        auto* final = engine::FindObjectOfType<kx_GMScoreboard>(true);
        auto* board = final->scoreboardManager.get();
        t.init = final->isInit;
        for (const auto& table : board->TwoTeamScoreboards)
            if (auto* kit = dynamic_cast<kx_PlayerScoreboardTable*>(table.get())) {
                // The first table found fills first and any later one fills second. A third table
                // would overwrite second, and the count is what reveals it.
                ++t.count;
                (t.count == 1 ? t.first : t.second) = kit->team;
                t.rows += static_cast<int>(kit->Rows().size());
            }
        return t;
    };
    const Tables shown = Get<Tables>(0, tables);
    EXPECT_TRUE(shown.init);
    EXPECT_EQ(shown.count, 2);
    EXPECT_EQ(shown.first, Team::Team1);
    EXPECT_EQ(shown.second, Team::Team2);
    EXPECT_EQ(shown.rows, 1) << "the one player of the room";
    // With one row over both tables, finding it in the second also proves that the first is empty.
    EXPECT_EQ(Get<int>(0, [] {
                  auto* final = engine::FindObjectOfType<kx_GMScoreboard>(true);
                  auto* second = dynamic_cast<kx_PlayerScoreboardTable*>(final->scoreboardManager->TwoTeamScoreboards[1].get());
                  return static_cast<int>(second->Rows().size());
              }),
              1)
        << "in the Team2 copy";
    // Shown again: no third table.
    Do(0, [] {
        View().ChangeWindow(0);
        View().ChangeWindow(1);
    });
    harness->StepFrames(2);
    // The template is itself one of its parent's children, so 2 means the template and a single
    // copy. Counting children also finds a table that was made but not added to the scoreboard's
    // list.
    EXPECT_EQ(Get<int>(0, [] {
                  auto* final = engine::FindObjectOfType<kx_GMScoreboard>(true);
                  return static_cast<int>(final->scoreboardTemplate.get()->transform()->parent()->childCount());
              }),
              2);
}

TEST_F(EndScreenTest, CountdownReturnsToTheLobbyOnce) {
    Play();
    Collect({1, 1, 10, 5, false});
    Do(0, [] { Screen().Show(); });
    // The label already reads 59 before a frame has run after Show. Three seconds later it reads
    // 56.
    EXPECT_EQ(Get<std::string>(0, [] { return TextOf(View().nextRoundCountText); }), "RETURN TO LOBBY IN 59");
    EXPECT_FALSE(Get<bool>(0, [] { return View().statsUI->activeSelf(); })) << "the level progress plays first";
    Seconds(3);
    EXPECT_EQ(Get<std::string>(0, [] { return TextOf(View().nextRoundCountText); }), "RETURN TO LOBBY IN 56");
    // The progress takes at most 2 s of wait, 2 s of fill and 0.5 s of flash; then the statistics show.
    Seconds(1.6f);
    // 3 s and 1.6 s make 4.6 s, just past the longest progress of 4.5 s.
    EXPECT_TRUE(Get<bool>(0, [] { return View().statsUI->activeSelf(); }));
    // Continue: the buttons stop answering and the room is left once, the countdown stops.
    Do(0, [] {
        // Both clicks come within one call, before a frame can run, so the first has to block the
        // second at once.
        View().continueButton->onClick.Invoke();
        View().continueButton->onClick.Invoke();
    });
    EXPECT_FALSE(Get<bool>(0, [] { return View().continueButton->interactable(); }));
    Seconds(0.5f);
    // Read while the map is still up, because the counter sits on the end screen and the menu
    // scene replaces it later.
    EXPECT_EQ(Get<int>(0, [] { return View().LobbyRequests(); }), 1);
    EXPECT_FALSE(Get<bool>(0, [] { return Net().InRoom(); }));
    // The room menu's left-room handling fades to the menu scene.
    Seconds(4.5f);
    EXPECT_EQ(Get<std::string>(0, [] { return engine::SceneManager::GetActiveScene().name(); }), "MainMenu");
    // Count searches the kept log lines, which outlast the scene change. Exactly one of each shows
    // that neither the cleanup nor the match completion ran twice after the double click.
    EXPECT_EQ(Count(0, "Avatar Data Cleared..."), 1);
    EXPECT_EQ(Count(0, "match_completed EVENT IS TRIGGER"), 1);
}

}  // namespace
