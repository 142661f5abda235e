// The server statistics and the setup diagnostic of the admin panel: each reply as shown, and
// the statistics request waiting for the server's key under request encryption.

#include "AdminSceneSupport.h"
#include "accounts/admin/kx_DataBaseCreator.h"
#include "accounts/admin/kx_DataBaseStatictics.h"
#include "foundation/config/kx_GameData.h"
#include "platform/crypto/RsaPrivateKey.h"
#include "platform/ui/Text.h"

using namespace vantor_test;

namespace {

// Kept as an int because the log counter is given the type as a number.
constexpr int kWarning = static_cast<int>(engine::LogType::Warning);

// Looked up on each call instead of being stored, because a test may open the panel more than
// once.
Vantor::kx_DataBaseStatictics* Stats() { return engine::FindObjectOfType<Vantor::kx_DataBaseStatictics>(true); }
Vantor::kx_DataBaseCreator* Creator() { return engine::FindObjectOfType<Vantor::kx_DataBaseCreator>(true); }

TEST_F(AdminScene, StatisticsShowTheFourFigures) {
    SignIn("moderator");
    Open();
    Vantor::kx_DataBaseStatictics* stats = Stats();
    ASSERT_NE(stats, nullptr);
    // The reply goes straight to the handler, so no request or server takes part and the texts can
    // be read at once.
    stats->OnStatsReply(Result("success|120|7|3|1500"));
    EXPECT_EQ(stats->PlayersCountText->text(), "120");
    EXPECT_EQ(stats->LastPlayersCountText->text(), "7");
    EXPECT_EQ(stats->BanPlayersCountText->text(), "3");
    EXPECT_EQ(stats->GamePlayTimeText->text(), "01h:00m");

    engine::LogCapture log;
    // A play time that is no number is shown as zero and logged once; it does not reject the rest
    // of the reply.
    stats->OnStatsReply(Result("success|1|2|3|abc"));
    EXPECT_EQ(stats->GamePlayTimeText->text(), "00h:00m");
    EXPECT_EQ(log.Count("Can't parse this string: abc", kWarning), 1);
    // Two figures arrive where four are needed, so the handler shows a dash instead of the part it
    // could read.
    stats->OnStatsReply(Result("success|1|2"));
    EXPECT_EQ(stats->PlayersCountText->text(), "-") << "a short reply shows no figures";
    EXPECT_EQ(log.Count("too short", kWarning), 1);
}

TEST_F(AdminScene, UnderEncryptionTheStatisticsWaitForTheKey) {
    // One key serves both passes, since generating a 2048-bit pair is slow and its value does not
    // matter here.
    const std::string key = engine::RsaPrivateKey::Generate(2048).key.PublicKeyXml();
    for (const bool keyComes : {true, false}) {
        SCOPED_TRACE(keyComes ? "the key comes" : "the key request fails");
        // A new server for each pass makes the request counts start from zero.
        engine::testing::FixtureHttpServer server;
        // The starting value 99 makes the later comparison with 0 fail if the key handler never
        // runs.
        std::size_t statsBeforeKey = 99;
        // The statistics requests are counted at the moment the key is asked for, which proves the
        // order; totals taken at the end could not.
        server.Handle("POST", "/kx_Security.php", [&server, &statsBeforeKey, &key, keyComes](const engine::testing::RecordedRequest&) {
            statsBeforeKey = server.RequestCount("/kx_Admin.php");
            return keyComes ? Answer(200, "success" + key) : Answer(500, "");
        });
        server.Reply("POST", "/kx_Admin.php", Answer(200, "success|1|1|0|60"));
        Settings({{"PhpHostPath", server.baseUrl() + "/"}, {"PeerToPeerEncryption", true}});
        SignIn("admin");
        // The database outlives the first pass, so a key learned there has to be cleared or the
        // second pass would have no reason to ask for one.
        if (db) db->RSAPublicKey.clear();
        Open();
        Panel();
        Manager()->OpenWindow("stats");
        // With a key the wait lasts until the statistics are answered. When the key request fails
        // no answer can come, so the request alone ends the wait.
        FramesUntil([&] { return server.RequestCount("/kx_Security.php") > 0 && (Stats()->answered || !keyComes); }, 600);
        // The extra frames give a late or repeated request time to show up in the counts below.
        for (int i = 0; i < 20; ++i) client.Tick(1.0f / 60.0f);
        EXPECT_EQ(server.RequestCount("/kx_Security.php"), 1u);
        EXPECT_EQ(statsBeforeKey, 0u) << "no statistics request before the key";
        // A failed key request must leave the statistics unsent, not send them in plain form.
        EXPECT_EQ(server.RequestCount("/kx_Admin.php"), keyComes ? 1u : 0u);
        if (keyComes) {
            EXPECT_EQ(Stats()->PlayersCountText->text(), "1");
        }
    }
}

TEST_F(AdminScene, TheDiagnosticListsEachCheckWithItsAdvice) {
    SignIn("admin");
    Open();
    Vantor::kx_DataBaseCreator* creator = Creator();
    ASSERT_NE(creator, nullptr);
    // Turns each line into "title=value", so that one comparison covers the texts and their order.
    auto values = [&creator] {
        std::vector<std::string> v;
        for (const auto& line : creator->lines) v.push_back(line.title + "=" + line.value);
        return v;
    };
    // Looks for a fragment, so the tests need not repeat the whole advice text.
    auto advised = [&creator](const std::string& part) {
        for (const std::string& a : creator->advice)
            if (a.find(part) != std::string::npos) return true;
        return false;
    };
    // The running game's own version goes into the reply, so the version check matches whatever
    // the data file says.
    const std::string version = Vantor::kx_GameData::GameVersion();
    // A diagnostic comes with code 202; further down, the same handler treats a reply with code
    // 200 as a wrong response.
    creator->OnReply(Result(R"({"data":{"db_reacheable":true,"db_info_changed":true,"db_table":true,"phpversion":"8.2",)"
                            R"("game_version":")" + version + R"(","p2p":false,"seclib_exist":true,"mailer_exist":true,)"
                            R"("mail_script":true,"shop_ready":true,"clan_ready":true}})",
                            202));
    // The first two rows have no field in the reply: they describe the configured address, here
    // the fixture server's plain HTTP one.
    EXPECT_EQ(values(), (std::vector<std::string>{"URL=Assigned", "Using HTTPS=No", "DataBase Connection=Reachable",
                                                  "DataBase Credentials=Defined", "DataBase Tables=Created", "PHP Version=8.2",
                                                  "Game Version=" + version, "Peer To Peer Encryption=Disabled",
                                                  "Security Library=Present", "Mailer Library=Present", "Shop Addon=Present",
                                                  "Clan Addon=Present"}));
    // Disabled peer-to-peer encryption is in the list too, so that value must not be marked as
    // negative.
    for (const auto& line : creator->lines) EXPECT_NE(line.positive, 0) << line.title;
    EXPECT_EQ(creator->advice.size(), 1u) << "only the shipped default secret";

    // Cleared before every further reply, so that the lines and advice counted afterwards belong
    // to that reply alone.
    creator->ClearResults();
    // An object without fields is still a valid diagnostic. Each absent field counts as a failed
    // check, and an absent version is shown as 0.
    creator->OnReply(Result(R"({"data":{}})", 202));
    const std::vector<std::string> absent = values();
    for (const char* row : {"DataBase Credentials=Undefined", "PHP Version=Undefined", "DataBase Tables=Not Found"})
        EXPECT_NE(std::find(absent.begin(), absent.end(), row), absent.end()) << row;
    EXPECT_NE(std::find(absent.begin(), absent.end(), "Game Version=0 No Match"), absent.end());
    for (const char* advice : {"Can't establish connection", "haven't set up your database credentials", "tables were not found",
                               "doesn't match, make sure to match them (kx_Common.php -> GAME_VERSION", "Mailer script was not found",
                               "phpseclib", "phpmailer", "Shop addon", "Clan System addon"})
        EXPECT_TRUE(advised(advice)) << advice;

    // The length of the advice list is checked as well as its texts, so an additional advice fails
    // the case.
    struct Failure {
        int code;
        const char* host;
        std::vector<const char*> advice;
    };
    // The scheme matters for a 404: an HTTPS address earns a second advice about HTTPS, the same
    // failure over HTTP just one.
    const Failure failures[] = {
        {404, "https://example.test/php/", {"is not reachable", "You defined a HTTPS URL"}},
        {404, "http://example.test/php/", {"is not reachable"}},
        {401, "http://example.test/php/", {"required authentication"}},
        {403, "http://example.test/php/", {"doesn't have execute permission."}},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(std::to_string(f.code) + " " + f.host);
        // The address is changed directly in the settings, because the handler reads it there when
        // it chooses the advice; nothing is sent to it.
        Vantor::kx_SignwellDataBase::Instance()->PhpHostPath = f.host;
        creator->ClearResults();
        creator->OnReply(Result("no", f.code, engine::WebResult::ProtocolError));
        EXPECT_EQ(creator->advice.size(), f.advice.size());
        for (const char* a : f.advice) EXPECT_TRUE(advised(a)) << a;
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix.
        EXPECT_EQ(Manager()->logText->text().rfind("Error: ", 0), 0u);
        EXPECT_TRUE(creator->lines.empty());
    }
    creator->ClearResults();
    creator->OnReply(Result("hello", 200));
    EXPECT_EQ(Manager()->logText->text(), "Wrong Response (200): hello");
    creator->ClearResults();
    // An array is valid JSON but has no "data" object, so it ends in the general error and not in
    // a list of failed checks.
    creator->OnReply(Result("[1,2]", 202));
    EXPECT_EQ(creator->advice, std::vector<std::string>{"Diagnostic error."});

    struct Secret {
        const char* key;
        const char* advice;  // "" for none
    };
    // The limit lies between five and six characters: "abcde" is weak and "abcdef" passes. The
    // default key also has six, so it is recognised by its value and not its length.
    for (const Secret& s : {Secret{"804317", "default secret key (804317)"}, Secret{"abcde", "weak secret key"}, Secret{"abcdef", ""}}) {
        SCOPED_TRACE(s.key);
        Vantor::kx_SignwellDataBase::Instance()->SecretKey = s.key;
        creator->ClearResults();
        // The PHP version and the encryption flag are left out here; their absence adds no advice,
        // so the count depends on the key alone.
        creator->OnReply(Result(R"({"data":{"db_reacheable":true,"db_info_changed":true,"db_table":true,"game_version":")" + version +
                                    R"(","seclib_exist":true,"mailer_exist":true,"mail_script":true,"shop_ready":true,"clan_ready":true}})",
                                202));
        EXPECT_EQ(creator->advice.size(), *s.advice ? 1u : 0u);
        if (*s.advice) {
            EXPECT_TRUE(advised(s.advice));
        }
    }
}

}  // namespace
