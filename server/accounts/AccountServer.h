#pragma once
// The account backend stand-in: the backend's scripts under "/" over HTTP on
// a loopback or configured address. It decides what only a server may decide
// (passwords, sessions, which columns change and by how much, coins, roles,
// bans); a client's request is only a request.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/crypto/RsaPrivateKey.h"
#include "server/accounts/AccountServerSettings.h"
#include "server/accounts/AccountStore.h"
#include "server/accounts/FormReader.h"
#include "server/accounts/OAuthState.h"
#include "server/accounts/ProofVerifier.h"
#include "server/accounts/RateLimiter.h"

namespace httplib {
class Server;
}

namespace vantor::accounts {

struct AccountRequest {
    std::string method;         // "GET" or "POST"
    std::string path;           // "/kx_Login.php"
    std::string body;
    std::string remoteAddress;  // the connection's address
    std::string authorization;  // the "Authorization" header
    std::string apikey = {};    // the "apikey" header
    std::string query = {};     // the query string of the address, form-encoded
};

struct AccountResponse {
    int status = 200;
    std::string body;
    std::string location = {};  // a redirect's target
};

class AccountServer {
public:
    AccountServer(AccountStore& store, AccountServerSettings settings);
    ~AccountServer();
    AccountServer(const AccountServer&) = delete;
    AccountServer& operator=(const AccountServer&) = delete;

    // Serves on its own threads; port 0 takes a free one. False (logged) when it cannot bind.
    bool Start(const std::string& host, int port);
    void Stop();
    int port() const { return port_; }
    std::string baseUrl() const;  // "http://host:port/"

    // One request, as the HTTP layer hands it over.
    AccountResponse Handle(const AccountRequest& request);

    // The server's public key in the XML form the game reads.
    std::string PublicKeyXml() const { return key_.PublicKeyXml(); }
    const engine::RsaPrivateKey& privateKey() const { return key_; }
    const AccountServerSettings& settings() const { return settings_; }

    // The signing hash the game computes: lower-case MD5 of subject + secret.
    std::string SigningHash(const std::string& subject) const;
    // "encrypt" + Base64 of the AES-256-CBC encryption under the key of that request id.
    std::string EncryptReply(const std::string& text, const std::string& sid) const;

private:
    struct Context;
    AccountResponse Dispatch(Context& context);
    AccountResponse Init(Context& context);
    AccountResponse Security(Context& context);
    AccountResponse Login(Context& context);
    AccountResponse DataBase(Context& context);
    AccountResponse Account(Context& context);
    // The Account script's nickname change (AccountServerProfile.cpp).
    AccountResponse Rename(Context& context);
    AccountResponse BanList(Context& context);
    AccountResponse Admin(Context& context);
    AccountResponse Clans(Context& context);
    AccountResponse SpinWheel(Context& context);
    // POST /realtime/auth: the room server's custom authentication (AccountServerRealtime.cpp).
    AccountResponse RealtimeAuth(const AccountRequest& request);
    // Staff tools and the hosted database (AccountServerStaff.cpp, AccountServerRest.cpp).
    AccountResponse StaffAdmin(Context& context);
    AccountResponse StaffCoins(Context& context, const AccountRow& actor);
    AccountResponse Support(Context& context);
    AccountResponse Creator(Context& context);
    AccountResponse Rest(const AccountRequest& request, const std::string& table);
    // The position of a role key in the roles list, or -1.
    int RoleIndex(const std::string& key) const;
    bool Moderates(const AccountRow& account) const { return account.status == 0 || account.status == 1; }
    bool IsAdmin(const AccountRow& account) const { return account.status == 0; }
    // The signed-in actor of a staff operation, when it has moderation rights and is not banned.
    std::optional<AccountRow> StaffActor(Context& context);
    // Registration and provider sign-in (AccountServerRegister.cpp).
    AccountResponse Register(Context& context);
    AccountResponse ProviderLogin(Context& context);
    // The user a provider's proof shows for that sign-in type; nothing (logged) when refused.
    std::optional<ProviderUser> VerifyProof(const std::string& auth, const std::string& proof);
    std::optional<ProviderUser> ProvenIdentity(const Context& context, const std::string& auth);
    // 3 to 16 letters, digits, underscores or blanks, and no filtered word.
    bool NameAllowed(const std::string& name) const;
    // Browser sign-ins (AccountServerOAuth.cpp): the OAuth script, the return pages, the test provider.
    AccountResponse OAuth(Context& context);
    bool IsOAuthPage(const std::string& script) const;
    AccountResponse OAuthPage(Context& context);

    // E-mail verification, password change and reset, the verification page (AccountServerMail.cpp).
    AccountResponse AccountMail(Context& context);
    AccountResponse ResendVerification(Context& context);
    AccountResponse AskVerified(Context& context);
    AccountResponse ChangePassword(Context& context);
    AccountResponse RequestReset(Context& context);
    AccountResponse ResetPassword(Context& context);
    AccountResponse VerifyPage(Context& context);
    // A new verification code for the account, mailed to its address.
    void SendVerifyMail(std::int64_t accountId, const std::string& email);
    void SendMail(const std::string& to, const std::string& kind, const std::string& subject, const std::string& content);
    // The SHA-256 of the request's session token, or "".
    std::string SessionTokenHash(const Context& context) const;

    bool DecryptSecureFields(Context& context, std::string* error);
    // The account of the request's session, or nothing.
    std::optional<AccountRow> SessionAccount(const Context& context);
    bool IsBanned(const AccountRow& account, const Context& context);
    std::string LoginReply(const AccountRow& account, const std::string& session, const std::string& remember,
                           const std::string& address) const;
    void Log(const Context& context, int status) const;

    AccountStore& store_;
    AccountServerSettings settings_;
    engine::RsaPrivateKey key_;
    RateLimiter requests_;
    RateLimiter failedSignIns_;
    RateLimiter signUps_;
    OAuthState oauth_;
    // Verification mails: to an address a minute and a day, from a connection address an hour;
    // reset requests: an account and a connection address an hour.
    RateLimiter mailMinute_{1, std::chrono::seconds(60)};
    RateLimiter mailDay_{5, std::chrono::seconds(24 * 3600)};
    RateLimiter mailFrom_{20, std::chrono::seconds(3600)};
    RateLimiter resetAccount_{3, std::chrono::seconds(3600)};
    RateLimiter resetFrom_{10, std::chrono::seconds(3600)};
    std::map<std::string, std::unique_ptr<ProofVerifier>> verifiers_;
    std::mutex handling_;  // one request at a time: checks and writes never interleave
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    std::string host_;
    std::atomic<int> port_{0};
};

}  // namespace vantor::accounts
