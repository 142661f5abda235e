/*
 * Checks how the client keeps sensitive text on the device. Text is encrypted with a key made from
 * the SecretKey and LocalStoreSalt settings, then kept in the preferences (the login lock-out) or
 * in the credential store (the remembered session), and reading runs the same way back. Equal text
 * gives equal ciphertext, which lets an encrypted name serve as a preference key and lets the
 * tests compare stored values directly. Whatever cannot be read comes back as an empty string.
 * Tests that swap the secret or salt do so last, because later calls use the new settings.
 */
#include <gtest/gtest.h>

#include "AccountClientSupport.h"
#include "accounts/backend/kx_DataBaseUtils.h"
#include "foundation/services/SdkServices.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/DateTime.h"

namespace vantor_test {
namespace {

using Vantor::kx_DataBaseUtils;
using Vantor::kx_SignwellDataBase;

// Salt bytes 01..0D.
constexpr const char* kSalt = "AQIDBAUGBwgJCgsMDQ==";

// Gives each test the same secret and salt and a clock standing at now, so that ciphertexts and
// remaining times come out the same on each run.
class LocalStoreTest : public AccountClient {
protected:
    void SetUp() override {
        AccountClient::SetUp();
        Settings({{"SecretKey", "804317"}, {"LocalStoreSalt", kSalt}});
        engine::UtcClock::Set(now);
    }
    void TearDown() override {
        // The clock is set through static calls, so a pinned time would carry over into later
        // tests.
        engine::UtcClock::Reset();
        AccountClient::TearDown();
    }
    // Writes the record without SetLoginBlockedUntil, which takes a date, so that text which is no
    // date can be stored properly encrypted.
    void LockOutUntil(const std::string& text) {
        engine::PlayerPrefs::SetString(kx_DataBaseUtils::LoginLockoutKey(), kx_DataBaseUtils::Encrypt(text));
    }

    const engine::DateTime now{2026, 3, 4, 13, 20, 0, engine::DateTimeKind::Utc};
};

TEST_F(LocalStoreTest, EncryptionIsDeterministicRoundTripsAnyTextAndToleratesLostPlusSigns) {
    EXPECT_EQ(kx_DataBaseUtils::Encrypt(""), "");
    EXPECT_EQ(kx_DataBaseUtils::Decrypt(""), "");
    // The lock-out's key name is stable: the secret and salt give the same key material every time.
    EXPECT_EQ(kx_DataBaseUtils::Encrypt("wrsn.ll.time"), "3ZLq2JZ6tfCJ+tzeJ1GmHK5rA5XpTu3lMEaN3uSh8tg=");
    // The preference key is itself a ciphertext, so another secret or salt also changes where the
    // lock-out is looked up, not just how it is read.
    EXPECT_EQ(kx_DataBaseUtils::LoginLockoutKey(), kx_DataBaseUtils::Encrypt("wrsn.ll.time"));
    for (const std::string& text : std::vector<std::string>{"p\u00e4ssw\u00f6rd\u2713", "0:alice:s3cret", "a", std::string(300, 'x')}) {
        const std::string cipher = kx_DataBaseUtils::Encrypt(text);
        EXPECT_NE(cipher, text);
        EXPECT_EQ(kx_DataBaseUtils::Decrypt(cipher), text) << text;
        // Form decoding turns '+' into a blank. Base64 has no blanks of its own, so they can be
        // read as '+' without ambiguity.
        std::string blanks = cipher;
        for (char& c : blanks)
            if (c == '+') c = ' ';
        EXPECT_EQ(kx_DataBaseUtils::Decrypt(blanks), text) << blanks;
    }
    // Another secret cannot read it.
    const std::string cipher = kx_DataBaseUtils::Encrypt("0:alice:s3cret");
    Settings({{"SecretKey", "other"}, {"LocalStoreSalt", kSalt}});
    EXPECT_EQ(kx_DataBaseUtils::Decrypt(cipher), "");
}

TEST_F(LocalStoreTest, UnreadableRecordsAndSettingsGiveNothingAndALogLine) {
    // Three ways to be unreadable: not base64 at all, well-formed base64 that is too short, and
    // the known ciphertext with its last character cut off.
    for (const char* bad : {"not base64!", "AAAA", "3ZLq2JZ6tfCJ+tzeJ1GmHK5rA5XpTu3lMEaN3uSh8t=="}) {
        // A fresh capture for each input, so the count of 1 belongs to that input alone.
        engine::LogCapture log;
        EXPECT_EQ(kx_DataBaseUtils::Decrypt(bad), "") << bad;
        EXPECT_EQ(log.Count("Local store:"), 1) << bad;
    }
    // A salt that is not 13 bytes encrypts nothing rather than something unreadable later.
    Settings({{"LocalStoreSalt", "AQID"}});
    EXPECT_EQ(kx_DataBaseUtils::Encrypt("secret"), "");
}

TEST_F(LocalStoreTest, TheLockOutBlocksOnlyWhileWholeSecondsRemain) {
    struct Case {
        const char* what;
        engine::TimeSpan ahead;
        bool blocked;
    };
    const Case cases[] = {
        {"150 s ahead", engine::TimeSpan::FromSeconds(150), true},
        {"one hour ahead", engine::TimeSpan::FromHours(1), true},
        {"two days ahead", engine::TimeSpan::FromDays(2), true},
        {"now", engine::TimeSpan(), false},
        {"10 s past", engine::TimeSpan::FromSeconds(-10), false},
    };
    for (const Case& c : cases) {
        // Each case overwrites the record of the one before, so the order of the table does not
        // matter.
        kx_DataBaseUtils::SetLoginBlockedUntil(now + c.ahead);
        EXPECT_EQ(kx_DataBaseUtils::IsLoginBlocked(), c.blocked) << c.what;
    }
    // The stored form is the en-US general one, and the check keeps the record.
    kx_DataBaseUtils::SetLoginBlockedUntil(now + engine::TimeSpan::FromSeconds(150));
    const std::string stored = engine::PlayerPrefs::GetString(kx_DataBaseUtils::LoginLockoutKey());
    // 13:20:00 plus 150 s is 13:22:30, written with a 12-hour clock and without leading zeros in
    // month, day and hour.
    EXPECT_EQ(kx_DataBaseUtils::Decrypt(stored), "3/4/2026 1:22:30 PM");
    EXPECT_TRUE(kx_DataBaseUtils::IsLoginBlocked());
    engine::UtcClock::Advance(engine::TimeSpan::FromSeconds(149));
    EXPECT_TRUE(kx_DataBaseUtils::IsLoginBlocked());
    // 149.5 of the 150 s have passed. The 0.5 s left holds no whole second, so the block is over
    // slightly before the stored time.
    engine::UtcClock::Advance(engine::TimeSpan::FromMilliseconds(500));  // half a second left
    EXPECT_FALSE(kx_DataBaseUtils::IsLoginBlocked());
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(kx_DataBaseUtils::LoginLockoutKey()));

    // No record, garbage, a record without a date: not blocked.
    engine::PlayerPrefs::DeleteKey(kx_DataBaseUtils::LoginLockoutKey());
    EXPECT_FALSE(kx_DataBaseUtils::IsLoginBlocked());
    // Stored unencrypted, so it fails at decryption. "next tuesday" below decrypts well and fails
    // only as a date.
    engine::PlayerPrefs::SetString(kx_DataBaseUtils::LoginLockoutKey(), "garbage");
    EXPECT_FALSE(kx_DataBaseUtils::IsLoginBlocked());
    LockOutUntil("next tuesday");
    EXPECT_FALSE(kx_DataBaseUtils::IsLoginBlocked());
}

TEST_F(LocalStoreTest, TheRememberedSessionLivesEncryptedInTheProtectedStore) {
    auto store = std::make_shared<engine::FakeCredentialStore>();
    Vantor::SdkServices::Current().SetCredentialStore(store);
    const std::string key = kx_SignwellDataBase::GetRememberMeKey();
    EXPECT_EQ(kx_SignwellDataBase::RememberCredentials(), "");

    kx_SignwellDataBase::SetRememberCredentials("0:alice:s3cret");
    ASSERT_TRUE(store->entries.count(key));
    EXPECT_EQ(store->entries[key].find("alice"), std::string::npos);
    // Can be compared directly because encryption is deterministic.
    EXPECT_EQ(store->entries[key], kx_DataBaseUtils::Encrypt("0:alice:s3cret"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(key));
    EXPECT_EQ(kx_SignwellDataBase::RememberCredentials(), "0:alice:s3cret");

    kx_SignwellDataBase::DeleteRememberCredentials();
    EXPECT_TRUE(store->entries.empty());
    EXPECT_EQ(kx_SignwellDataBase::RememberCredentials(), "");

    // A plain-preferences copy of an older build moves into the store.
    engine::PlayerPrefs::SetString(key, kx_DataBaseUtils::Encrypt("0:bob:pw"));
    // Reading is what moves it: the getter finds the preferences copy, puts it into the store and
    // deletes the old key. The second read below is answered from the store alone.
    EXPECT_EQ(kx_SignwellDataBase::RememberCredentials(), "0:bob:pw");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(key));
    EXPECT_EQ(store->entries[key], kx_DataBaseUtils::Encrypt("0:bob:pw"));
    EXPECT_EQ(kx_SignwellDataBase::RememberCredentials(), "0:bob:pw");
}

TEST_F(LocalStoreTest, TheDefaultStoreIsAFileOnlyTheUserReadsInTheProfile) {
    kx_SignwellDataBase::SetRememberCredentials("0:alice:s3cret");
    const std::filesystem::path file = dir / "profile" / "credentials.json";
    ASSERT_TRUE(std::filesystem::exists(file));
    // Masked with all and compared for equality, so a single bit for group or others fails the
    // test.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("alice"), std::string::npos);
    EXPECT_EQ(kx_SignwellDataBase::RememberCredentials(), "0:alice:s3cret");

    // The lobby's sign-out forgets it and signs the account client out.
    Vantor::kx_DataBase* db = MakeDataBase();
    auto alice = std::make_shared<Vantor::LoginUserInfo>();
    alice->LoginName = "alice";
    // Signs in and fills the cached token first, so that the checks after SignOut see values that
    // were really cleared.
    db->OnLogin(alice);
    db->CacheAccessToken = "digest";
    kx_SignwellDataBase::SignOut();
    EXPECT_EQ(kx_SignwellDataBase::RememberCredentials(), "");
    EXPECT_FALSE(Vantor::kx_DataBase::IsUserLogged());
    EXPECT_EQ(db->CacheAccessToken, "");
    // After signing out there is still a record, one with an empty name, so code reading LocalUser
    // does not meet a null pointer.
    ASSERT_TRUE(db->LocalUser);
    EXPECT_EQ(db->LocalUser->LoginName, "");
}

}  // namespace
}  // namespace vantor_test
