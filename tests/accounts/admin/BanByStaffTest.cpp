// A moderator's ban on the stand-in reaches a signed-in player at the next periodic ban check:
// the player is signed out, and the ban record names the moderator, not the form's "author".

#include <gtest/gtest.h>

#include "../backend/AccountClientSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/crypto/Hash.h"
#include "server/accounts/AccountServer.h"

using namespace vantor_test;

namespace {

class BanByStaff : public AccountClient {};

TEST_F(BanByStaff, TheBannedPlayerIsSignedOutAtHisNextCheck) {
    std::string error;
    auto store = vantor::accounts::AccountStore::Open(vantor::accounts::OpenSqlite("", &error), &error);
    ASSERT_TRUE(store) << error;
    vantor::accounts::AccountServer server(*store, {});
    // Port 0 lets the system pick a free port, so baseUrl can be read only after Start.
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    // The ban check is switched on with an interval of 10 seconds, which the frame counts below
    // are built around.
    Settings({{"PhpHostPath", server.baseUrl()}, {"BanComprobationInMid", true}, {"CheckBanEach", 10}});
    std::int64_t ids[2] = {};
    const char* names[] = {"mod", "bob"};
    // The first account gets status 1, the moderator, and the second status 3, an ordinary player.
    for (int i = 0; i < 2; ++i) {
        vantor::accounts::AccountRow row;
        row.name = names[i];
        row.nick = i == 0 ? "Moddy" : "Bob";
        row.status = i == 0 ? 1 : 3;
        row.passwordHash = "x";
        ids[i] = *store->Insert(row);
        // The store holds the SHA-256 of the token, while the client and the request below present
        // the plain text, such as "bob-token".
        store->AddSession(engine::Sha256Hex(std::string(names[i]) + "-token"), ids[i], 4102444800);
    }

    Vantor::kx_DataBase* db = MakeDataBase();
    auto bob = std::make_shared<Vantor::LoginUserInfo>();
    bob->ID = static_cast<int>(ids[1]);
    bob->LoginName = "bob";
    bob->NickName = "Bob";
    db->OnLogin(bob);
    db->SessionToken = "bob-token";
    // 660 frames of 1/60 second make 11 seconds, just past the first 10-second check.
    for (int i = 0; i < 11 * 60; ++i) client.Tick(1.0f / 60.0f);
    // The condition is never true, so all 30 frames are run to give the reply time to arrive.
    FramesUntil([] { return false; }, 30);  // the first check's reply
    ASSERT_TRUE(Vantor::kx_DataBase::IsUserLogged()) << "no ban yet: the checks let him on";

    // The form claims the author "Mod1", but the bearer token belongs to "mod", whose nick is
    // "Moddy". The record has to follow the token.
    const std::string body = "name=bob&type=1&data=cheating&author=Mod1&hash=" + server.SigningHash("bob");
    const vantor::accounts::AccountResponse ban =
        server.Handle({"POST", "/kx_Admin.php", body, "127.0.0.1", "Bearer mod-token", "", ""});
    ASSERT_EQ(ban.status, 200) << ban.body;
    const auto record = store->FindBan("bob", "", "");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->by, "Moddy");

    engine::LogCapture log;
    // The limit of 720 frames exceeds one check interval, which is 600 frames at 60 a second, so
    // the next check falls within it.
    EXPECT_TRUE(FramesUntil([] { return !Vantor::kx_DataBase::IsUserLogged(); }, 12 * 60));
    EXPECT_EQ(log.Count("You're banned"), 1);
    server.Stop();
}

}  // namespace
