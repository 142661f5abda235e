// The account saves of an online match: two clients of one room on the in-process room service,
// client 0 signed in as "alice" on the account backend stand-in over HTTP on loopback. The
// match's kills, deaths, score and minutes reach her row once (the end screen, then the room
// menu's leave), the saves are answered before the lobby loads, and a stand-in that stops
// mid-match holds the return at most its bound.

#include <unistd.h>

#include "AccountClientSupport.h"
#include "accounts/backend/kx_SignwellVantor.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "match/endscreen/kx_GameResumePro.h"
#include "match/flow/kx_MatchTimeManagerBase.h"
#include "match/hud/kx_UIReferences.h"
#include "match/room/kx_RoomMenu.h"
#include "server/accounts/AccountServer.h"
#include "server/accounts/PasswordHash.h"
#include "support/ModeScenario.h"

using namespace Vantor;
using engine::net::NetHashtable;
using engine::net::NetValue;

namespace {

// Alice's row before the match.
constexpr int kKills = 5, kDeaths = 3, kScore = 400, kPlayTime = 30;

class MatchSavesTest : public modetest::ModeScenario {
protected:
    void SetUp() override {
        std::string error;
        store = vantor::accounts::AccountStore::Open(vantor::accounts::OpenSqlite("", &error), &error);
        ASSERT_TRUE(store) << error;
        vantor::accounts::AccountServerSettings settings;
        settings.passwordIterations = 1000;
        standIn = std::make_unique<vantor::accounts::AccountServer>(*store, settings);
        ASSERT_TRUE(standIn->Start("127.0.0.1", 0));
        vantor::accounts::AccountRow row;
        row.name = "alice";
        row.nick = "Alice";
        row.email = "alice@example.com";
        row.verify = "done";
        row.kills = kKills;
        row.deaths = kDeaths;
        row.score = kScore;
        row.playtime = kPlayTime;
        row.coins = "100&5";
        row.passwordHash = vantor::accounts::HashPassword("alice-pw", 1000);
        ASSERT_TRUE(store->Insert(row));
    }
    void TearDown() override {
        ModeScenario::TearDown();
        if (standIn) standIn->Stop();
    }
    static void Tune(int, kx_GameData& data) {
        data.useCountDownOnStart = false;
        data.SpawnProtectedTime = 0;
        data.HealthRegeneration = false;
    }
    vantor::accounts::AccountRow Row() { return *store->FindByName("alice"); }

    // Frames until pred holds, the clients given a moment of wall time each frame for the
    // stand-in's replies.
    bool Until(const std::function<bool()>& pred, int maxFrames) {
        for (int f = 0; f < maxFrames; ++f) {
            if (pred()) return true;
            harness->Step();
            ::usleep(500);
        }
        return pred();
    }
    bool Running() {
        return Get<bool>(0, [] { return kx_DataBase::Instance() && kx_DataBase::Instance()->IsRunningTask(); });
    }

    // Client 0 gets the account client, pointed at the stand-in, and signs in as alice with the
    // session of the reply.
    void SignIn() {
        auto reply = std::make_shared<std::optional<SignwellResult>>();
        const std::string host = standIn->baseUrl();
        Do(0, [reply, host] {
            kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
            ASSERT_NE(settings, nullptr);
            settings->PhpHostPath = host;
            auto* db = engine::GameObject::Create("Database")->AddComponent<kx_DataBase>();
            kx_SignwellWebRequest(db).POST(db->GetURL(kx_SignwellDataBase::URLType::Login),
                                           vantor_test::SignInForm("alice", "alice-pw"),
                                           [reply](const SignwellResult& r) { *reply = r; });
        });
        ASSERT_TRUE(Until([&] { return Get<bool>(0, [reply] { return reply->has_value(); }); }, 600));
        Do(0, [reply] {
            ASSERT_EQ((*reply)->resultState, SignwellResult::Status::Success) << (*reply)->RawText();
            std::map<std::string, std::string> pairs = vantor_test::ReplyPairs((*reply)->Text());
            auto alice = std::make_shared<LoginUserInfo>();
            ASSERT_TRUE(alice->ParseFullData(pairs));
            kx_DataBase* db = kx_DataBase::Instance();
            db->OnLogin(alice);
            db->SessionToken = pairs["session"];
        });
    }
    std::shared_ptr<LoginUserInfo> Alice() {
        return Get<std::shared_ptr<LoginUserInfo>>(0, [] { return kx_DataBase::LocalUserInstance(); });
    }

    // Alice hosts a team deathmatch of `seconds` on Depot, client 1 joins; both are spawned.
    void PlayMatch(int seconds) {
        Start(2, Tune);
        ASSERT_NO_FATAL_FAILURE(SignIn());
        Seconds(2);  // play time is measured from a match start recorded after the run's first second
        NetHashtable room = Room("TDM", seconds, 50);
        room.Set("rLn", NetValue("Depot"));
        Host(room);
        Join(1);
        for (const auto& [i, side] : {std::pair{0, Team::Team1}, std::pair{1, Team::Team2}}) {
            const Team team = side;  // a structured binding cannot be captured (clang)
            SetTeam(i, team);
            Do(i, [team] { kx_Vantor::LocalPlayer::Team = team; });
            Spawn(i, team);
        }
    }
    bool TimeUp() {
        return Get<bool>(0, [] {
            auto* timer = kx_MatchTimeManagerBase::Instance();
            return timer && timer->IsTimeUp();
        });
    }
    // Client 0's scene loads from now on, with whether account saves were still queued then.
    void WatchLoads() {
        Do(0, [this] {
            engine::SceneManager::AddSceneLoaded([this](engine::Scene& scene, engine::LoadSceneMode) {
                kx_DataBase* db = kx_DataBase::Instance();
                loads.push_back({scene.name(), db && (db->IsRunningTask() || !db->Outbox().empty())});
            });
        });
    }
    std::string Scene0() {
        return Get<std::string>(0, [] { return engine::SceneManager::GetActiveScene().name(); });
    }

    struct Load {
        std::string scene;
        bool savesQueued;
    };
    std::vector<Load> loads;  // written on client 0's thread, read between its frames
    std::unique_ptr<vantor::accounts::AccountStore> store;
    std::unique_ptr<vantor::accounts::AccountServer> standIn;
};

TEST_F(MatchSavesTest, TheMatchReachesAlicesRowOnceBeforeTheLobbyLoads) {
    ASSERT_NO_FATAL_FAILURE(PlayMatch(70));
    HeadShot(0, "p1");
    Seconds(3);
    Spawn(1, Team::Team2);
    HeadShot(1, "p0");
    ASSERT_TRUE(Until([&] { return TimeUp(); }, 75 * 60));

    // The end screen collected at time-up: the room's figures and the score it gained.
    struct Figures {
        int kills = 0, deaths = 0, gained = 0;
    };
    const Figures match = Get<Figures>(0, [] {
        const engine::net::PlayerPtr local = Net().LocalPlayer();
        auto* hud = kx_UIReferences::Instance();
        auto* screen = hud ? dynamic_cast<Addon::GameResumePro::kx_GameResumePro*>(hud->ResumeScreen.get()) : nullptr;
        return Figures{local->customProperties().ValueOr<std::int32_t>(PropertiesKeys::KillsKey, 0),
                       local->customProperties().ValueOr<std::int32_t>(PropertiesKeys::DeathsKey, 0),
                       screen ? screen->GetStat("total-score-gained") : -1};
    });
    EXPECT_EQ(match.kills, 1);
    EXPECT_EQ(match.deaths, 1);
    EXPECT_GT(match.gained, 200) << "the kill and 70 s of play";
    EXPECT_TRUE(Running()) << "the saves are queued or on the wire";

    // After the round's countdown she leaves through the room menu, which saves too.
    Seconds(11);
    WatchLoads();
    Do(0, [] { kx_RoomMenu::Instance()->LeaveRoom(true); });
    ASSERT_TRUE(Until([&] { return Scene0() == "MainMenu"; }, 13 * 60));
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].scene, "MainMenu");
    EXPECT_FALSE(loads[0].savesQueued) << "every save answered before the lobby loads";
    EXPECT_EQ(Count(0, "loading the lobby without waiting"), 0);

    // One match, counted once: the leave found nothing new to send.
    const vantor::accounts::AccountRow row = Row();
    EXPECT_EQ(row.kills, kKills + match.kills);
    EXPECT_EQ(row.deaths, kDeaths + match.deaths);
    EXPECT_EQ(row.score, kScore + match.gained);
    EXPECT_EQ(row.playtime, kPlayTime + 2) << "70 s rounded up to whole minutes";
    const auto alice = Alice();
    EXPECT_EQ(alice->Kills, row.kills);
    EXPECT_EQ(alice->Score, row.score);
    EXPECT_EQ(alice->PlayTime, row.playtime);
    EXPECT_EQ(Count(0, "Data update successfully for user: Alice"), 1);
    EXPECT_EQ(Count(0, "Exception in"), 0);
}

TEST_F(MatchSavesTest, WithTheStandInStoppedMidMatchTheReturnWaitsAtMostItsBound) {
    ASSERT_NO_FATAL_FAILURE(PlayMatch(70));
    HeadShot(0, "p1");
    Seconds(30);
    standIn->Stop();
    ASSERT_TRUE(Until([&] { return TimeUp(); }, 45 * 60));
    Seconds(11);
    WatchLoads();
    Do(0, [] { kx_RoomMenu::Instance()->LeaveRoom(true); });
    // The fade's second, then at most the wait's bound.
    const int bound = static_cast<int>((1 + kx_UIReferences::kMaxAccountWait) * 60) + 30;
    ASSERT_TRUE(Until([&] { return Scene0() == "MainMenu"; }, bound));
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_FALSE(loads[0].savesQueued) << "the failed saves were answered too";
    EXPECT_EQ(Count(0, "Exception in"), 0);
    const vantor::accounts::AccountRow row = Row();
    EXPECT_EQ(row.kills, kKills);
    EXPECT_EQ(row.playtime, kPlayTime);
}

// Each room's figures are sent once: a second save in the room sends only what came after the
// first, another room starts from nothing.
TEST_F(MatchSavesTest, SaveLocalPlayerKDSSendsWhatEachRoomGainedSinceItsLastSave) {
    Start(1);
    ASSERT_NO_FATAL_FAILURE(SignIn());
    ASSERT_NO_FATAL_FAILURE(Connect(0));
    ASSERT_NO_FATAL_FAILURE(CreateRoom());
    struct Step {
        const char* room;  // the room the save is made in
        int kills, deaths, score;  // the room's figures then
        int overrideScore;
        bool sent;
        int rowKills, rowDeaths, rowScore;  // alice's row afterwards
    };
    const Step steps[] = {
        {"arena", 3, 1, 200, -1, true, kKills + 3, kDeaths + 1, kScore + 200},
        {"arena", 3, 1, 200, -1, false, kKills + 3, kDeaths + 1, kScore + 200},  // the room menu's leave
        {"arena", 4, 1, 260, -1, true, kKills + 4, kDeaths + 1, kScore + 260},
        {"arena", 4, 2, 260, 500, true, kKills + 4, kDeaths + 2, kScore + 760},  // the end screen's score
        {"second", 1, 0, 0, -1, true, kKills + 5, kDeaths + 2, kScore + 761},    // a new room: at least 1
        {"second", 1, 0, 0, -1, false, kKills + 5, kDeaths + 2, kScore + 761},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.room) + " " + std::to_string(s.kills) + "/" + std::to_string(s.deaths));
        if (Get<std::string>(0, [] { return Net().CurrentRoom()->name(); }) != s.room) {
            Do(0, [] { Net().LeaveRoom(); });
            ASSERT_TRUE(harness->StepUntil([&] { return !InRoom(0) && Get<bool>(0, [] { return Net().IsConnectedAndReady(); }); }));
            const std::string name = s.room;
            Do(0, [name] { Net().CreateRoom(name, engine::net::RoomOptions{}); });
            ASSERT_TRUE(harness->StepUntil([&] { return InRoom(0); }));
        }
        Do(0, [s] {
            Net().LocalPlayer()->SetCustomProperties({{PropertiesKeys::KillsKey, NetValue(s.kills)},
                                                      {PropertiesKeys::DeathsKey, NetValue(s.deaths)},
                                                      {PropertiesKeys::ScoreKey, NetValue(s.score)}});
        });
        Steps(3);
        auto outcome = std::make_shared<std::optional<bool>>();
        Do(0, [s, outcome] { kx_SignwellVantor::SaveLocalPlayerKDS([outcome](bool ok) { *outcome = ok; }, s.overrideScore); });
        EXPECT_EQ(Running(), s.sent);
        ASSERT_TRUE(Until([&] { return !Running(); }, 600));
        EXPECT_EQ(Get<bool>(0, [outcome] { return outcome->has_value(); }), s.sent) << "no callback when nothing is sent";
        const vantor::accounts::AccountRow row = Row();
        EXPECT_EQ(row.kills, s.rowKills);
        EXPECT_EQ(row.deaths, s.rowDeaths);
        EXPECT_EQ(row.score, s.rowScore);
        EXPECT_EQ(Alice()->Score, s.rowScore);
    }
}

}  // namespace
