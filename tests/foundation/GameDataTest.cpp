// The game data asset: the shipped file, defaults for missing fields, caching,
// look-ups, the staff check and the role prefix.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "accounts/backend/kx_DataBase.h"
#include "accounts/backend/kx_SignwellDataBase.h"
#include "foundation/config/kx_GameData.h"
#include "platform/assets/AssetService.h"

using namespace Vantor;

namespace {

class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The asset is cached across tests, so it is dropped before and after each one; otherwise
        // a test would read the previous test's file.
        kx_GameData::UnloadAsset();
        dir = std::filesystem::temp_directory_path() /
              ("vantor-gamedata-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        kx_GameData::UnloadAsset();
        std::filesystem::remove_all(dir);
    }
    void UseFile(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the data directory points to it. Call UseFile before the first Instance(), because a
        // cached asset is not read again.
        std::ofstream(dir / "GameData.json", std::ios::binary) << text;
        engine::Assets::SetDataDirectory(dir.string());
    }

    engine::Engine engine{engine::EngineOptions{1, "", false}};
    std::filesystem::path dir;
};

}  // namespace

// UseFile is not called here, so the load reads the data directory the engine starts with. The log
// capture is opened first to catch whatever that load reports.
TEST_F(GameDataTest, TheShippedFileLoadsCleanly) {
    engine::LogCapture log;
    kx_GameData* data = kx_GameData::Instance();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(log.Warnings(), 0);
    EXPECT_EQ(log.Errors(), 0);
    EXPECT_FALSE(data->gameModes.empty());
    EXPECT_EQ(data->MainMenuScene, "MainMenu");
}

TEST_F(GameDataTest, FieldsMissingFromTheFileKeepTheirDefaults) {
    // ScoreReward names just one of its fields. ScorePerKill becomes 80 while ScorePerHeadShot
    // keeps 25, so defaults are kept field by field inside nested objects too.
    UseFile(R"({"CountDownTime": 3, "Team1Name": "Red", "ScoreReward": {"ScorePerKill": 80}})");
    const kx_GameData* data = kx_GameData::Instance();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->CountDownTime, 3);
    EXPECT_EQ(data->Team1Name, "Red");
    EXPECT_EQ(data->ScoreReward.ScorePerKill, 80);
    // Everything else: the coded defaults.
    EXPECT_EQ(data->ScoreReward.ScorePerHeadShot, 25);
    EXPECT_EQ(data->DefaultServer, SeverRegionCode::usw);
    EXPECT_TRUE(data->verifySingleSession);
    EXPECT_EQ(data->lobbyJoinMethod, LobbyJoinMethod::WaitingRoom);
    EXPECT_EQ(data->guestNameFormat, "Guest {0}");
    EXPECT_EQ(data->botsNameFormat, "BOT {0}");
    EXPECT_FLOAT_EQ(data->PlayerRespawnTime, 5.0f);
    EXPECT_FLOAT_EQ(data->AFKTimeLimit, 60.0f);
    EXPECT_EQ(data->maxSuicideAttempts, 3);
    EXPECT_EQ(data->OnDisconnectScene, "MainMenu");
    EXPECT_EQ(data->VirtualCoins.CoinScoreValue, 1000);
    // 0.9215686 is 235 / 255.
    EXPECT_FLOAT_EQ(data->spawnColor.g, 0.9215686f);
    EXPECT_FLOAT_EQ(data->Team2Color.g, 1.0f);
    EXPECT_EQ(data->Team2Name, "Team2");
    EXPECT_TRUE(data->AllWeapons.empty());
}

TEST_F(GameDataTest, SynchronousLoadIsNoticedOnceAndAsyncLoadStartsNoSecondLoad) {
    UseFile(R"({"SpectatorsCount": 4})");
    {
        engine::LogCapture log;
        auto* go = engine::GameObject::Create("loader");
        auto* runner = go->AddComponent<engine::Behaviour>();
        // Starting the coroutine runs it up to its first yield, so the loading state is already
        // visible before any tick.
        runner->StartCoroutine(kx_GameData::AsyncLoadData());
        EXPECT_TRUE(kx_GameData::isCaching());
        // Callers have to cope with null while an asynchronous load is under way; a synchronous
        // load here would read the asset twice.
        EXPECT_EQ(kx_GameData::Instance(), nullptr);  // none while loading, and no second load
        EXPECT_EQ(log.Count("cached synchronous"), 0);
        engine.Tick(0.016f);
        engine.Tick(0.016f);
        EXPECT_TRUE(kx_GameData::isDataCached());
        ASSERT_NE(kx_GameData::Instance(), nullptr);
        EXPECT_EQ(kx_GameData::Instance()->SpectatorsCount, 4);
    }
    // Dropping the cache forces the second half to load synchronously. Its first Instance() call
    // loads and logs, and the second is served from the cache, hence one notice for two calls.
    kx_GameData::UnloadAsset();
    engine::LogCapture log;
    ASSERT_NE(kx_GameData::Instance(), nullptr);
    ASSERT_NE(kx_GameData::Instance(), nullptr);
    EXPECT_EQ(log.Count("GameData was cached synchronous"), 1);
}

TEST_F(GameDataTest, LookUpsAndRules) {
    UseFile(R"({"AllWeapons": [{"Name": "M4"}, {"Name": "AK"}]})");
    kx_GameData& data = *kx_GameData::Instance();
    // An index outside the list falls back to the first weapon: with two entries, both -1 and 2
    // give M4. An unknown name gives the id -1, which GetWeapon would therefore also turn into M4.
    EXPECT_EQ(data.GetWeapon(-1).Name, "M4");
    EXPECT_EQ(data.GetWeapon(2).Name, "M4");
    EXPECT_EQ(data.GetWeapon(1).Name, "AK");
    EXPECT_EQ(data.GetWeaponID("AK"), 1);
    EXPECT_EQ(data.GetWeaponID("Nope"), -1);
    EXPECT_EQ(data.AllWeaponStringList(), (std::vector<std::string>{"M4", "AK"}));

    kx_GameData::VirtualCoin coins;
    // Below CoinScoreValue nothing is paid, so 999 gives 0 and not 14. From there on the payment
    // is proportional and rounded down: 2500 * 15 / 1000 = 37.5 becomes 37, where counting whole
    // thousands would give 30.
    for (auto [score, expected] : {std::pair{999, 0}, {1000, 15}, {2500, 37}, {0, 0}, {-5, 0}})
        EXPECT_EQ(coins.GetCoinsPerScore(score), expected) << score;
    // A zero CoinScoreValue would be a division by zero, so it has to yield no coins.
    coins.CoinScoreValue = 0;
    EXPECT_EQ(coins.GetCoinsPerScore(5000), 0);
    kx_GameData::ScoreRewards rewards;
    EXPECT_EQ(rewards.GetScorePerTimePlayed(120), 360);
    rewards.ScorePerTimePlayed = 0;
    EXPECT_EQ(rewards.GetScorePerTimePlayed(120), 0);
    // The mask 1 << 9 is 512, and the result is the position of its set bit.
    EXPECT_EQ(Internal::Scriptables::TagsAndLayersSettings::GetLayerMaskIndex(1 << 9), 9);
}

TEST_F(GameDataTest, StaffNamesAndSaltedPasswords) {
    UseFile("{}");
    kx_GameData& data = *kx_GameData::Instance();
    kx_GameData::GameTeamInfo admin;
    admin.UserName = "Boss";
    admin.Password = kx_GameData::MakePasswordDigest("s3cret", 1000);
    kx_GameData::GameTeamInfo open;  // an entry without a password
    open.UserName = "[Mod]";
    data.GameTeam = {admin, open};

    // The results are 1 for a staff name, 2 for a name with reserved bracket characters and 0 for
    // any other. The staff match takes precedence, which is why "[Mod]" gives 1 while "[X]" gives
    // 2.
    EXPECT_EQ(data.CheckPlayerName("Boss"), 1);
    EXPECT_EQ(data.CheckPlayerName("[Mod]"), 1);  // a staff member with exactly that name
    EXPECT_EQ(data.CheckPlayerName("[X]"), 2);
    EXPECT_EQ(data.CheckPlayerName("a{b"), 2);
    EXPECT_EQ(data.CheckPlayerName("Plain"), 0);

    EXPECT_EQ(admin.Password.find("s3cret"), std::string::npos);
    // Two digests of the same password differ, so a password cannot be checked by making a new
    // digest and comparing the texts.
    EXPECT_NE(kx_GameData::MakePasswordDigest("s3cret", 1000), admin.Password);  // salted
    // The wrong password is tried first, to show that a refusal leaves CurrentTeamUser empty and
    // only the later success fills it.
    EXPECT_FALSE(data.CheckPasswordUse("Boss", "wrong"));
    EXPECT_FALSE(data.CurrentTeamUser.has_value());
    EXPECT_TRUE(data.CheckPasswordUse("Boss", "s3cret"));
    ASSERT_TRUE(data.CurrentTeamUser.has_value());
    EXPECT_EQ(data.CurrentTeamUser->UserName, "Boss");
    // A staff entry without a password cannot be signed in to, not even with an empty password.
    EXPECT_FALSE(data.CheckPasswordUse("[Mod]", ""));
    EXPECT_FALSE(data.CheckPasswordUse("[Mod]", "anything"));
    // Malformed digests must give false and not throw: empty text, a second field that is not a
    // number, another scheme name, and a third field that is not Base64.
    for (const char* bad : {"", "pbkdf2-sha256$x$AA==$AA==", "md5$1$AA==$AA==", "pbkdf2-sha256$10$!!$AA=="})
        EXPECT_FALSE(kx_GameData::VerifyPasswordDigest(bad, "pw")) << bad;
}

TEST_F(GameDataTest, RolePrefixFollowsTheSignedInAccount) {
    UseFile("{}");
    kx_GameData& data = *kx_GameData::Instance();
    auto* db = engine::GameObject::Create("Database")->AddComponent<kx_DataBase>();
    // Nobody is signed in yet, and that gives an empty prefix.
    EXPECT_EQ(data.RolePrefix(), "");

    // Role 0 is shown before nicknames, role 1 is not.
    std::ofstream(dir / "SignwellDataBase.json", std::ios::binary)
        << R"({"roles": [{"RoleName": "VIP", "RoleKey": "vip", "RoleColor": {"r": 0, "g": 1, "b": 0, "a": 1},
                          "InsertRoleInNickName": true},
                         {"RoleName": "Quiet", "RoleKey": "quiet", "InsertRoleInNickName": false}]})";
    // Unloading makes the next look-up read the file just written; it is found because UseFile
    // already pointed the data directory here.
    kx_SignwellDataBase::UnloadAsset();
    auto clan = std::make_shared<kx_ClanInfo>();
    clan->ClanID = 4;
    clan->_clanTagPrefix = "[WOLF]";
    auto one = std::make_shared<LoginUserInfo>();
    one->Role = 1;  // no prefix: the clan tag alone, without a blank
    one->Clan = clan;
    db->SetLocalUser(one);
    EXPECT_EQ(data.RolePrefix(), "[WOLF]");

    auto two = std::make_shared<LoginUserInfo>();
    two->Role = 0;
    two->Clan = clan;
    db->SetLocalUser(two);
    // The role colour (0, 1, 0, 1) is written as the hex digits 00FF00FF, and a single blank
    // separates the role from the clan tag.
    EXPECT_EQ(data.RolePrefix(), "<color=#00FF00FF>(VIP)</color> [WOLF]");

    auto solo = std::make_shared<LoginUserInfo>();
    solo->Role = 0;  // a status prefix alone is not shown
    db->SetLocalUser(solo);
    EXPECT_EQ(data.RolePrefix(), "");
    // TearDown drops only the game data, so this second asset has to be unloaded here to keep its
    // roles out of later tests.
    kx_SignwellDataBase::UnloadAsset();
}
