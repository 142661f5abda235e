// Registration against the backend stand-in over real HTTP: the referral bonus and the automatic
// sign-in, refused names, nicknames, referrals and e-mails, what the server decides alone, and
// an outside identity's registration and sign-in needing the provider's proof.
#include <gtest/gtest.h>

#include "SignInSceneSupport.h"
#include "accounts/auth/kx_SignUp.h"
#include "accounts/backend/kx_DataBase.h"
#include "platform/core/Log.h"

using namespace Vantor;

namespace {

class RegistrationStandInTest : public vantor_test::SignInScene {
protected:
    // Merges the overrides over the two defaults key by key, so an override of "DetectBan"
    // replaces the default and a new key is added to it. alice must already be in the store once
    // Serve returns, since her row is dereferenced straight away.
    void Start(vantor::accounts::AccountServerSettings settings = {}, const engine::Json& overrides = {}) {
        settings.oauthTestProvider = true;
        engine::Json all = {{"DetectBan", false}, {"checkInternetConnection", false}};
        for (auto it = overrides.begin(); it != overrides.end(); ++it) all[it.key()] = it.value();
        Serve(settings, all);
        // alice hands out the referral code "ALICE123".
        vantor::accounts::AccountRow alice = *store->FindByName("alice");
        store->Update(alice.id, {{"meta", "{}"}});
        // bob exists to be collided with: his nickname is spelled "Bob" so that "bob" tests the
        // comparison without case, and his e-mail belongs to a discord account so that the refusal
        // has an owner to name.
        vantor::accounts::AccountRow bob;
        bob.name = "bob";
        bob.nick = "Bob";
        bob.email = "bob@example.com";
        bob.auth = "discord";
        bob.verify = "done";
        bob.referralCode = "ALICE123";
        bob.passwordHash = vantor::accounts::HashPassword("x", 1000);
        store->Insert(bob);
    }
    // No slash is put between the two parts, so callers pass script names without a leading one.
    std::string Url(const std::string& script) const { return server->baseUrl() + script; }
    // A registration form as the game builds it, with these fields changed.
    Vantor::SignwellForm RegisterForm(std::map<std::string, std::string> changes) {
        std::map<std::string, std::string> f = {{"name", "dave"},         {"nick", "dave"},    {"password", "Secret1"},
                                                {"coins", "0"},           {"email", "dave@example.com"},
                                                {"multiemail", "0"},      {"emailVerification", "0"},
                                                {"uIP", "1.2.3.4"},       {"referral", ""},    {"auth", "signwell"}};
        // Overwrites a default or adds a field, which is how "proof" gets in: it has no default.
        for (auto& [k, v] : changes) f[k] = v;
        // Computed after the changes are applied, so the hash fits the changed name and password:
        // name "one" hashes "oneSecret1". A hash given by the test wins, which lets a case send a
        // wrong one.
        f["hash"] = changes.count("hash") ? changes["hash"] : kx_DataBaseUtils::CreateSecretHash(f["name"] + f["password"]);
        Vantor::SignwellForm form;
        // The fields are added in this written order, since the map alone would give them
        // alphabetically. A key outside this list is dropped without a word, so a new form field
        // has to be added here too.
        for (const char* key : {"name", "nick", "password", "coins", "email", "multiemail", "emailVerification", "uIP",
                                "hash", "referral", "auth", "proof"})
            if (f.count(key)) form.AddField(key, f[key]);
        return form;
    }
    // Returns the body whatever the HTTP status is, so a caller that cares about 400, 403 or 429
    // must pass status.
    std::string Register(std::map<std::string, std::string> changes, int* status = nullptr) {
        std::optional<Vantor::SignwellResult> result = Post(Url("kx_Register.php"), RegisterForm(std::move(changes)));
        // A text that no test expects, so a lost connection fails the comparison legibly. The
        // caller's status then keeps its earlier value.
        if (!result) return "no reply";
        if (status) *status = result->HTTPCode();
        return result->RawText();
    }
    // The reply's body is the proof itself. Without a reply the result is empty, which a caller
    // should rule out before using it, because an empty proof means "send none" in the identity
    // test.
    std::string Mint(const std::string& type, const std::string& id, const std::string& email = "p@example.com") {
        Vantor::SignwellForm form;
        form.AddField("type", type);
        form.AddField("id", id);
        form.AddField("email", email);
        std::optional<Vantor::SignwellResult> result = Post(Url("oauth-test/mint"), std::move(form));
        return result ? result->RawText() : std::string();
    }
};

TEST_F(RegistrationStandInTest, AReferralGivesThirtyCoinsAtTheSignInTwoSecondsLater) {
    // With verification off the new account is "done" at once, so the automatic sign-in can go
    // through instead of stopping at the verification window.
    vantor::accounts::AccountServerSettings off;
    off.emailVerification = false;
    Start(off);
    LoadLogin();
    ASSERT_TRUE(Ready());
    Login()->SinUp("carol", "carol", "Secret1", "carol@example.com", "ALICE123");
    // The bonus text marks the gap between registration and sign-in. The check that nobody is
    // logged in must stand between the two waits; after the second one it would fail.
    ASSERT_TRUE(RunUntil([this] { return Status() == kx_Signwell::kReferralBonusText; }));
    EXPECT_FALSE(kx_DataBase::IsUserLogged()) << "the sign-in waits its 2 s";
    ASSERT_TRUE(RunUntil([this] { return Login()->isLogin; }));
    EXPECT_EQ(kx_DataBase::LocalUserInstance()->LoginName, "carol");
    // The coins are awaited on their own, so the test does not assume that the store already holds
    // them when isLogin turns true.
    ASSERT_TRUE(RunUntil([this] { return store->FindByName("carol")->coins == "30"; }));
    const auto carol = *store->FindByName("carol");
    EXPECT_EQ(carol.auth, "signwell");
    EXPECT_EQ(carol.verify, "done");
    // The stored hash must not contain the clear password anywhere, not merely differ from it.
    EXPECT_EQ(carol.passwordHash.find("Secret1"), std::string::npos);
}

TEST_F(RegistrationStandInTest, AnEncryptedReplyIsReadInClearBeforeItsSuccessCounts) {
    vantor::accounts::AccountServerSettings settings;
    // Both sides have to be switched together: encrypt on the server, PeerToPeerEncryption in the
    // client, and the client's ReplyIV copied from the same settings object so the two cannot
    // drift apart.
    settings.encrypt = true;
    settings.emailVerification = false;
    Start(settings, {{"PeerToPeerEncryption", true}, {"ReplyIV", settings.replyIV}});
    LoadLogin();
    ASSERT_TRUE(Ready());
    // Capturing starts before SinUp, because the line looked for below is written while the reply
    // is handled.
    engine::LogCapture log;
    Login()->SinUp("gina", "gina", "Secret1", "gina@example.com", "");
    ASSERT_TRUE(RunUntil([this] { return Login()->isLogin; })) << Status();
    EXPECT_TRUE(log.Contains("Register Success : response from server : success"));
    EXPECT_EQ(kx_DataBase::LocalUserInstance()->LoginName, "gina");

    // As it comes, the reply holds no "success": only its readable text does.
    SignwellForm form = kx_DataBaseUtils::CreateWWWForm(FormHashParm::None, true);
    // This form is built by hand to see the reply before the client reads it. The hash is written
    // out for "hank" plus "Secret1", and every field goes through AddSecureField instead of the
    // plain AddField of RegisterForm. The map hands them over in alphabetical order, from auth to
    // password.
    for (auto [key, value] : std::map<std::string, std::string>{
             {"name", "hank"}, {"nick", "hank"}, {"password", "Secret1"}, {"email", "hank@example.com"},
             {"auth", "signwell"}, {"hash", kx_DataBaseUtils::CreateSecretHash("hankSecret1")}})
        kx_DataBaseUtils::AddSecureField(form, key, value);
    std::optional<SignwellResult> reply = Post(Url("kx_Register.php"), std::move(form));
    ASSERT_TRUE(reply);
    // rfind with position 0 matches at the start alone, so this asks for a prefix. Together with
    // the next check it proves that a search for "success" in the raw text would miss a good
    // registration.
    EXPECT_EQ(reply->RawText().rfind("encrypt", 0), 0u);
    EXPECT_EQ(reply->RawText().find("success"), std::string::npos);
    EXPECT_EQ(reply->RawTextReadable(), "success");
}

TEST_F(RegistrationStandInTest, WithVerificationTheAutomaticSignInEndsAtTheVerificationWindow) {
    Start();
    LoadLogin();
    ASSERT_TRUE(Ready());
    Login()->SinUp("erin", "erin", "Secret1", "erin@example.com", "");
    // Start was called without settings, so verification is on: the account is created as
    // "pending" and the sign-in that follows ends at window 2 with nobody logged in.
    ASSERT_TRUE(RunUntil([this] { return UI()->CurrentWindow == 2; }));
    EXPECT_FALSE(kx_DataBase::IsUserLogged());
    EXPECT_EQ(store->FindByName("erin")->verify, "pending");
}

TEST_F(RegistrationStandInTest, TheServerDecidesAndRefusesWithTheErrorCodes) {
    vantor::accounts::AccountServerSettings settings;
    // An amount that no client field in this test carries, so finding it in dave's row proves that
    // it came from the server's settings.
    settings.initialCoins = "5&0";
    // The table and the two registrations after it make 13 requests from one address, and refused
    // ones count as well, so a low limit would turn later cases into 429.
    settings.signUpsPerHour = 100;
    Start(settings);
    // reply holds the body when the status is 200, otherwise the status written as text: "3" is an
    // error code in a normal reply, "400" an HTTP status.
    struct Case {
        std::map<std::string, std::string> changes;
        std::string reply;
    };
    // Each row breaks one rule. The rows about the nickname also change the name to "frank", which
    // is free, and the later check on frank shows that neither of them left an account behind. The
    // names "ab", with 2 characters, and "a_very_long_name_x", with 18, lie on either side of the
    // accepted length.
    const Case cases[] = {
        {{{"name", "alice"}}, "3"},
        {{{"nick", "AL"}, {"name", "frank"}}, "400"},  // a nickname of two letters
        {{{"nick", "bob"}, {"name", "frank"}}, "11"},   // taken, whatever the case
        {{{"referral", "NOPE"}}, "12"},
        {{{"email", "not-an-email"}}, "4"},
        {{{"email", "none"}}, "4"},  // verification on: an address is needed
        {{{"email", "bob@example.com"}}, R"({"auth":"discord"})"},
        {{{"name", "ab"}}, "400"},
        {{{"name", "a_very_long_name_x"}}, "400"},
        {{{"name", "xxWanKxx"}}, "400"},
        {{{"hash", "0"}}, "403"},
    };
    for (const Case& c : cases) {
        int status = 0;
        const std::string reply = Register(c.changes, &status);
        // The failure text is the first changed value in key order. Both nickname rows therefore
        // print "frank", as "name" sorts before "nick"; the differing replies tell them apart.
        EXPECT_EQ(status == 200 ? reply : std::to_string(status), c.reply) << c.changes.begin()->second;
    }
    EXPECT_FALSE(store->FindByName("frank"));
    // What the client asks for changes nothing: coins, verification and shared e-mails are the server's.
    EXPECT_EQ(Register({{"coins", "999999"}, {"emailVerification", "1"}, {"multiemail", "1"}}), "success");
    const auto dave = *store->FindByName("dave");
    EXPECT_EQ(dave.coins, "5&0");
    EXPECT_EQ(dave.verify, "pending");
    EXPECT_FALSE(dave.referralCode.empty());
    EXPECT_EQ(Register({{"name", "dave2"}, {"nick", "dave2"}}), R"({"auth":"signwell"})");
}

TEST_F(RegistrationStandInTest, AnOutsideIdentityNeedsTheProofOfItsOwnId) {
    Start();
    const std::string id = "112233445566778899001122334455";  // 30 characters: the SDK's id is cut to 25
    // The account's name is this shortened id, while the proof below is minted for all 30
    // characters. The server must therefore shorten the proven id before it compares.
    const std::string cut = id.substr(0, 25);
    const std::string proof = Mint("googleplay", id, "gp@example.com");
    // Stops the test if minting failed. An empty proof would make the later calls leave the field
    // out and test something else.
    ASSERT_EQ(proof.size(), 48u);
    const std::string other = Mint("googleplay", "999");
    // Shared with the lambda by reference and overwritten by each call, so a status check belongs
    // directly after the call it is about.
    int status = 0;
    auto provider = [&](const std::string& name, const std::string& withProof) {
        std::map<std::string, std::string> f = {{"name", name}, {"nick", "Player"}, {"password", "pw"},
                                                {"auth", "googleplay"}, {"email", "someone@else.com"}};
        // An empty proof leaves the field out of the form entirely, unlike signIn below, which
        // sends it with an empty value.
        if (!withProof.empty()) f["proof"] = withProof;
        return Register(f, &status);
    };
    EXPECT_EQ(provider(cut, ""), "proof of identity refused");
    EXPECT_EQ(status, 403);
    EXPECT_EQ(provider(cut, other), "proof of identity refused") << "a proof of another id";
    EXPECT_EQ(provider(id, proof), "proof of identity refused") << "the SDK's id is its first 25 characters";
    // The same proof was refused a moment ago for the uncut id and is accepted now, so a refusal
    // does not use it up. It serves again for the repeated registration and the sign-in below.
    EXPECT_EQ(provider(cut, proof), "success");
    EXPECT_EQ(store->FindByName(cut)->email, "gp@example.com") << "the provider's verified address, not the form's";
    EXPECT_EQ(store->FindByName(cut)->auth, "googleplay");
    // The proof still holds, but the name now has an account, so the answer is the ordinary code
    // for a taken name.
    EXPECT_EQ(provider(cut, proof), "3");

    // A provider sign-in: no proof 403, a good proof of an identity without account 401.
    auto signIn = [&](const std::string& name, const std::string& withProof) {
        Vantor::SignwellForm form;
        form.AddField("name", name);
        form.AddField("password", "pw");
        form.AddField("appAuth", "googleplay");
        form.AddField("proof", withProof);
        std::optional<Vantor::SignwellResult> result = Post(Url("kx_Login.php"), std::move(form));
        // -1 is no HTTP status, so a missing reply cannot pass for an expected one.
        return result ? result->HTTPCode() : -1;
    };
    EXPECT_EQ(signIn(cut, ""), 403);
    EXPECT_EQ(signIn(cut, proof), 200);
    // The proof of "999" is good, but no account has that name. 401 keeps this apart from the 403
    // of a bad proof, and the client relies on the difference: a 401 opens its nickname prompt.
    EXPECT_EQ(signIn("999", other), 401);
}

TEST_F(RegistrationStandInTest, SignUpsFromOneAddressAreLimited) {
    vantor::accounts::AccountServerSettings settings;
    settings.signUpsPerHour = 2;
    Start(settings);
    int status = 0;
    EXPECT_EQ(Register({{"name", "one"}, {"nick", "one"}, {"email", "one@example.com"}}, &status), "success");
    // The refused attempt counts too: one success and one refusal use up the limit of 2, so the
    // third request gets 429 although its name, nickname and e-mail are all free.
    EXPECT_EQ(Register({{"name", "alice"}}, &status), "3");
    Register({{"name", "three"}, {"nick", "three"}, {"email", "three@example.com"}}, &status);
    EXPECT_EQ(status, 429);
    EXPECT_FALSE(store->FindByName("three"));
}

}  // namespace
