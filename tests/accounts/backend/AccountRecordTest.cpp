// The account record from the sign-in reply, its metadata, roles and the
// column-update list; the settings asset and the wire's small helpers.

#include <gtest/gtest.h>

#include <cstdlib>

#include "AccountClientSupport.h"
#include "accounts/backend/LoginUserInfo.h"
#include "accounts/backend/kx_DataBaseUtils.h"
#include "platform/core/Log.h"
#include "progression/spinwheel/zt_SpinWheelData.h"

using namespace Vantor;

namespace {

class AccountRecordTest : public vantor_test::AccountClient {};

// A complete sign-in reply, returned by value so that a case can change or erase one key. The
// lists use different separators: '&' for coins, '/' for friends, ',' for invitations, and '-'
// between "type,id" purchases.
std::map<std::string, std::string> Reply() {
    return {{"name", "alice"},         {"nick", "Al"},        {"email", "a@example.com"}, {"kills", "12"},
            {"deaths", "3"},           {"score", "450"},      {"playtime", "95"},         {"status", "1"},
            {"verify", "done"},        {"auth", "signwell"},  {"id", "42"},               {"friends", "bob/carl"},
            {"coins", "120&5"},        {"ip", "10.0.0.2"},    {"meta", ""},               {"referral_code", "R1"},
            {"referral_meta", R"({"referred_by":"zed","total_referred":2})"},            {"purchases", "0,3-1,12-"},
            {"clan", "7"},             {"clan_invitations", "3,,9"}};
}

}  // namespace

// Reads the same pairs twice: ParseFullData fills the user record and keeps the raw pairs, from
// which the clan record then takes its own part.
TEST_F(AccountRecordTest, ASignInReplyBecomesTheRecord) {
    LoginUserInfo user;
    ASSERT_TRUE(user.ParseFullData(Reply()));
    EXPECT_EQ(user.ID, 42);
    EXPECT_EQ(user.LoginName, "alice");
    EXPECT_EQ(user.NickName, "Al");
    EXPECT_EQ(user.Kills, 12);
    EXPECT_EQ(user.Score, 450);
    EXPECT_EQ(user.PlayTime, 95);
    EXPECT_EQ(user.Coins, (std::vector<int>{120, 5}));
    EXPECT_EQ(user.FriendList, (std::vector<std::string>{"bob", "carl"}));
    // The address from the reply goes to SavedIP, a separate field from the IP that the ban check
    // sends.
    EXPECT_EQ(user.SavedIP, "10.0.0.2");
    EXPECT_TRUE(user.IsVerified());
    EXPECT_EQ(user.Role.ToString(), "Moderator") << "status 1: the second role of the shipped settings";
    EXPECT_TRUE(user.HaveModerationRights());
    EXPECT_EQ(user.GetStatusPrefix(), "<color=#0000FFFF>(Moderator)</color>");
    EXPECT_EQ(user.referralMetaData.referred_by, "zed");
    EXPECT_EQ(user.referralMetaData.total_referred, 2);
    ASSERT_TRUE(user.ShopData);
    // "1,12" is item 12 of type 1. Type and id have to match together, so item 12 of type 0 is not
    // owned.
    EXPECT_TRUE(user.ShopData->isItemPurchase(1, 12));
    EXPECT_FALSE(user.ShopData->isItemPurchase(0, 12));
    EXPECT_EQ(user.rawData.size(), Reply().size());
    // rfind with position 0 can match only at the start, so this tests a prefix and leaves the
    // rest of the text open.
    EXPECT_EQ(user.metaData.ToString().rfind(R"({"rawData":{"WeaponsLoadouts":"","ClassKit":0,)", 0), 0u)
        << "an empty meta: every default, under the root rawData";

    kx_ClanInfo clan;
    ASSERT_TRUE(clan.GetSplitInfo(user.rawData));
    EXPECT_EQ(clan.ClanID, 7);
    // The empty part in "3,,9" is skipped and does not become an invitation from clan 0.
    EXPECT_EQ(clan.Invitations, (std::vector<int>{3, 9}));
}

// Parsing is all or nothing: one missing or unreadable key refuses the reply, and keys that were
// readable leave no trace either.
TEST_F(AccountRecordTest, AnInvalidReplyLeavesTheRecordAsItWas) {
    // Metadata fails at several depths: text that is not JSON, a root that is an array, and a
    // known member of the wrong type.
    const struct {
        const char* key;
        std::optional<std::string> value;  // none: the key is missing
    } cases[] = {{"referral_meta", std::nullopt}, {"kills", "many"},           {"id", ""},
                 {"coins", "12x"},              {"meta", "{not json"},         {"meta", R"({"rawData":{"ClassKit":"two"}})"},
                 {"meta", "[1]"},               {"referral_meta", "{oops"}};
    for (const auto& c : cases) {
        LoginUserInfo user;
        // Marker values: the reply itself is valid for nick and friends, so a parser that wrote as
        // it went would overwrite them.
        user.NickName = "before";
        user.FriendList = {"kept"};
        std::map<std::string, std::string> reply = Reply();
        if (c.value) reply[c.key] = *c.value;
        else reply.erase(c.key);
        engine::LogCapture log;
        EXPECT_FALSE(user.ParseFullData(reply)) << c.key;
        // The quotes around the key keep it from matching inside other words, and a count of one
        // means that the failure is reported once.
        EXPECT_EQ(log.Count(std::string("'") + c.key + "'"), 1) << "the log names the key " << c.key;
        EXPECT_EQ(user.NickName, "before") << c.key;
        EXPECT_EQ(user.FriendList, (std::vector<std::string>{"kept"})) << c.key;
        EXPECT_TRUE(user.rawData.empty()) << c.key;
    }
}

TEST_F(AccountRecordTest, CoinsFriendsAndRolesReadTheirEdgeCases) {
    // A coin's position is its identity, so an empty or unreadable part becomes 0 and keeps its
    // place: "1&x&3" is {1, 0, 3}. ParseFullData is stricter and refuses "12x" altogether.
    const struct {
        const char* text;
        std::vector<int> coins;
    } coins[] = {{"120", {120}}, {"120&5", {120, 5}}, {"120&", {120, 0}}, {"&5", {0, 5}}, {"1&x&3", {1, 0, 3}}};
    for (const auto& c : coins) EXPECT_EQ(LoginUserInfo::ParseCoins(c.text), c.coins) << c.text;

    LoginUserInfo user;
    user.SetFriends("");
    EXPECT_TRUE(user.FriendList.empty());
    user.SetFriends("ann//ben");
    // The empty name between two slashes is kept, so the list has three entries.
    EXPECT_EQ(user.FriendList, (std::vector<std::string>{"ann", "", "ben"}));
    user.SetFriends("");
    EXPECT_EQ(user.FriendList.size(), 3u) << "an empty line keeps the list";

    // The shipped list has four roles, 0 to 3, so 4 is the first value past its end.
    for (int status : {-1, 4, 99}) {
        SignwellAccountRoleRef none(status);
        EXPECT_EQ(none.ToString(), "None") << status;
        EXPECT_FALSE(none.HasRole()) << "outside the roles: no role";
        user.Role = none;
        EXPECT_EQ(user.GetStatusPrefix(), "");
        EXPECT_FALSE(user.HaveModerationRights());
    }
    // Converting a reference to int gives the list position, while index() is one higher and keeps
    // 0 for "no role". Admin is therefore 0 and 1, and the unknown "owner" has index 0. Names
    // match in any letter case.
    EXPECT_EQ(static_cast<int>(SignwellAccountRole::GetRoleRef("ADMIN")), 0);
    EXPECT_EQ(SignwellAccountRole::GetRoleRef("ADMIN").index(), 1);
    EXPECT_EQ(SignwellAccountRole::GetRoleRef("owner").index(), 0);
    EXPECT_TRUE(SignwellAccountRoleRef(1) == SignwellAccountRole::GetRoleRef("moderator"));
    SignwellAccountRole red;
    red.RoleName = "Admin";
    red.RoleColor = KitColor(1, 0, 0, 1);
    // A role has no prefix until InsertRoleInNickName is set, even with a name and colour.
    EXPECT_EQ(red.GetRolePrefix(), "");
    red.InsertRoleInNickName = true;
    // Each colour channel from 0 to 1 becomes two hexadecimal digits in the order red, green,
    // blue, alpha: (1, 0, 0, 1) gives FF0000FF.
    EXPECT_EQ(red.GetRolePrefix(), "<color=#FF0000FF>(Admin)</color>");

    CustomAuthCredentials credentials;
    credentials.UniqueID = "abc123";
    // The password is the unique id reversed, so the same id yields the same password at every
    // sign-in.
    EXPECT_EQ(credentials.GetUniquePassword(), "321cba");
    EXPECT_EQ(Signwell::ProviderText(AuthenticationType::GooglePlay), "googleplay");
}

// The bar joins both lists on the wire, so one left inside a key or value would shift the pairs
// after it.
TEST_F(AccountRecordTest, UpdateFieldsKeepTheFirstValueAndDropSeparators) {
    SignwellUpdateFields fields;
    engine::LogCapture log;
    fields.AddField("kills", 5);
    // The second "kills" is logged and dropped, so 5 stays.
    fields.AddField("kills", 9);
    fields.AddField("", "x");
    // Separators are removed, not escaped: "no|te" becomes "note" and "a|b&&c" becomes "abc".
    fields.AddField("no|te", "a|b&&c");
    EXPECT_EQ(log.Count("A key 'kills' already exist in this list."), 1);
    EXPECT_EQ(log.Count("The 'key' value can't be null."), 1);
    SignwellForm form;
    fields.AddToWebForm(form);
    EXPECT_EQ(*form.Find("key"), "kills|note");
    EXPECT_EQ(*form.Find("values"), "5|abc");
    SignwellForm empty;
    // An empty list adds neither key nor values, so the form stays empty rather than carrying
    // blank fields.
    SignwellUpdateFields().AddToWebForm(empty);
    EXPECT_TRUE(empty.empty());
}

// Saving writes the whole metadata text back, so a key dropped while loading would be lost from
// the account.
TEST_F(AccountRecordTest, UndeclaredMetadataKeysSurviveALoadAndAreWrittenBack) {
    kx_UserMetaData meta;
    ASSERT_TRUE(meta.Parse(R"({"rawData":{"Missions":{"Kills":4},"Avatar":3,"SeasonData":{"PassXP":70},"Competitive":{"Wins":1}}})"));
    EXPECT_EQ(meta.rawData.Avatar, 3);
    EXPECT_EQ(meta.rawData.SeasonData.PassXP, 70);
    // The top-level "Competitive" key does not feed CompetitiveInfo; that member keeps its default
    // of one season, and the unknown key is carried along separately.
    EXPECT_EQ(meta.rawData.SeasonData.CompetitiveInfo.RankData.size(), 1u) << "fresh: season 1";
    const std::string text = meta.ToString();
    // adData is a declared member, used as the mark that unknown keys have to follow.
    const std::size_t adData = text.find("\"adData\"");
    const std::size_t missions = text.find(R"("Missions":{"Kills":4})");
    ASSERT_NE(missions, std::string::npos) << text;
    EXPECT_GT(missions, adData) << "after the declared members";
    EXPECT_NE(text.find(R"("Competitive":{"Wins":1})"), std::string::npos);
    kx_UserMetaData again;
    ASSERT_TRUE(again.Parse(text));
    // Writing, reading and writing again gives the same text, so repeated saves neither duplicate
    // nor reorder the extra keys.
    EXPECT_EQ(again.ToString(), text);
}

TEST_F(AccountRecordTest, TheSharedWheelIsRebuiltOnlyFromAReadableReply) {
    kx_DataBase* db = MakeDataBase();
    // metadata is itself JSON inside a string and is parsed a second time. Its itemType lands in
    // shopItemType.
    EXPECT_TRUE(db->RebuildSpinWheel(R"({"metadata":"[{\"itemID\":2,\"itemType\":10,\"quantity\":500}]","version":3})"));
    ASSERT_EQ(db->spinWheelCommon.metadata.size(), 1u);
    EXPECT_EQ(db->spinWheelCommon.metadata[0].shopItemType, 10);
    EXPECT_EQ(db->spinWheelCommon.metadata[0].quantity, 500);
    EXPECT_EQ(db->spinWheelCommon.version, 3);
    // The third text is readable outside but not inside. Its version 4 must not be taken over, so
    // both levels have to parse before the wheel changes.
    for (const char* bad : {"error", "{}", R"({"metadata":"[oops","version":4})"}) {
        EXPECT_FALSE(db->RebuildSpinWheel(bad)) << bad;
        EXPECT_EQ(db->spinWheelCommon.version, 3) << "the wheel stays as it was";
        EXPECT_EQ(db->spinWheelCommon.metadata.size(), 1u);
    }
}

// The order of the calls matters: building a URL completes the stored host path with a slash, so
// GetAPIEndpoint is tried before that.
TEST_F(AccountRecordTest, SettingsBuildScriptUrlsAndFilterNames) {
    Settings({{"PhpHostPath", "http://host/game"}});
    kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(kx_SignwellDataBase::GetAPIEndpoint("kx_News.php"), "http://host/gamekx_News.php")
        << "before any URL is built the name is glued on";
    EXPECT_EQ(settings->GetPhpFolder(), "http://host/game/");
    EXPECT_EQ(settings->GetUrl(kx_SignwellDataBase::URLType::Login), "http://host/game/kx_Login.php");
    // The slash is now part of the loaded settings and is not added a second time by the next URL.
    EXPECT_EQ(settings->PhpHostPath, "http://host/game/");
    EXPECT_EQ(settings->GetUrl(kx_SignwellDataBase::URLType::Admin), "http://host/game/kx_Admin.php");
    // A value outside the enumeration still gives a URL, with None as the script name.
    EXPECT_EQ(settings->GetUrl(static_cast<kx_SignwellDataBase::URLType>(99)), "http://host/game/None.php");

    Settings({{"PhpHostPath", ""}, {"banMethod", 2}});
    engine::LogCapture log;
    // An empty host leaves just "/kx_Login.php"; the text is returned and the problem logged once.
    EXPECT_EQ(kx_SignwellDataBase::Instance()->GetUrl(kx_SignwellDataBase::URLType::Login), "/kx_Login.php");
    EXPECT_EQ(log.Count("URL is not well formed"), 1);
    EXPECT_TRUE(kx_SignwellDataBase::UseDeviceId());
    // Position 4 is one past the last of the four roles; it and -1 give null instead of reading
    // outside the list.
    EXPECT_EQ(kx_SignwellDataBase::GetRole(4), nullptr) << "the shipped list: admin, moderator, banned, default";
    ASSERT_NE(kx_SignwellDataBase::GetRole(2), nullptr);
    EXPECT_FALSE(kx_SignwellDataBase::GetRole(2)->HasModerationRights);
    EXPECT_EQ(kx_SignwellDataBase::GetRole(-1), nullptr);
    EXPECT_EQ(kx_SignwellDataBase::Instance()->UserNameFilters.size(), 19u);
    // True means that the name is refused. The filtered word is found in the middle of a name and
    // in capitals.
    EXPECT_TRUE(kx_SignwellDataBase::Instance()->FilterName("xXSHITlordXx"));
    EXPECT_FALSE(kx_SignwellDataBase::Instance()->FilterName("Sniper_01"));

    ::setenv(kx_SignwellDataBase::kSecretVariable, "deployment-secret", 1);
    // The variable is read while the asset loads, so the settings must be unloaded before a change
    // takes effect. It then replaces the value from the file.
    kx_SignwellDataBase::UnloadAsset();
    EXPECT_EQ(kx_SignwellDataBase::Instance()->SecretKey, "deployment-secret");
    ::unsetenv(kx_SignwellDataBase::kSecretVariable);
    // With the variable gone, a new load falls back to the file. Leaving it set would affect later
    // tests in the same process.
    kx_SignwellDataBase::UnloadAsset();
    EXPECT_EQ(kx_SignwellDataBase::Instance()->SecretKey, "804317");
    Settings({});
    EXPECT_FALSE(kx_SignwellDataBase::UseDeviceId()) << "the shipped ban method is IP";
}

TEST_F(AccountRecordTest, SmallHelpersKeepTheirRules) {
    engine::LogCapture log;
    EXPECT_EQ(kx_DataBaseUtils::ToInt("42"), 42);
    // The whole text has to be a number; the leading 4 is not used, and the result is 0 with a log
    // line.
    EXPECT_EQ(kx_DataBaseUtils::ToInt("4x"), 0);
    EXPECT_EQ(log.Count("Can't parse this string: 4x"), 1);
    // The argument is in minutes: 125 = 2 * 60 + 5. Hours wrap after a day, so 1500 - 1440 = 60
    // minutes shows as 01h:00m.
    EXPECT_EQ(kx_DataBaseUtils::TimeFormat(125), "02h:05m");
    EXPECT_EQ(kx_DataBaseUtils::TimeFormat(1500), "01h:00m");
    EXPECT_EQ(kx_DataBaseUtils::GenerateKey(0), "");
    const std::string key = kx_DataBaseUtils::GenerateKey(64);
    EXPECT_EQ(key.size(), 64u);
    // npos means that no character outside letters and digits was found.
    EXPECT_EQ(key.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz"), std::string::npos);
    EXPECT_NE(kx_DataBaseUtils::GenerateKey(64), key);
    // Letters, digits, underscore and space are allowed; an empty name is not.
    for (const char* name : {"Al_1", "a b"}) EXPECT_TRUE(kx_DataBaseUtils::IsUsername(name)) << name;
    for (const char* name : {"", "al-1", "al!"}) EXPECT_FALSE(kx_DataBaseUtils::IsUsername(name)) << name;
    // The bar and the pair "&&" are removed, while a single '&' stays.
    EXPECT_EQ(kx_DataBaseUtils::SanitazeString("a|b&&c&d"), "abc&d");
    // Taking out the bar first leaves "&&", which then goes as well. In the other order a new "&&"
    // would be left behind.
    EXPECT_EQ(kx_DataBaseUtils::SanitazeString("&|&"), "");
    // Reverses by character, not by byte: the two bytes of the accented letter keep their order,
    // otherwise the result would not be valid UTF-8.
    EXPECT_EQ(kx_DataBaseUtils::ReverseChars("ab\xC3\xA9"), "\xC3\xA9" "ba");
}
