// The account script's mail and password operations and the verification page:
// - "type" 5: the verification mail again (by address from the sign-in window, or for the
//   session's account from the lobby's panel); "type" 7: whether the session's account is verified;
// - "type" 1: the session's account changes its password (the current one checked here);
// - "type" 2: a reset key mailed for a login name and its e-mail; "type" 3: the password set
//   with that key.
// Mail goes to the outbox only. Codes and keys are kept as their SHA-256 and never logged.
#include <sys/stat.h>

#include <cctype>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>

#include "platform/crypto/Hash.h"
#include "platform/data/Json.h"
#include "server/accounts/AccountServer.h"
#include "server/accounts/AccountServerContext.h"
#include "server/accounts/PasswordHash.h"

namespace vantor::accounts {

namespace {

constexpr std::int64_t kVerifyCodeSeconds = 24 * 3600;
constexpr std::int64_t kResetKeySeconds = 30 * 60;
constexpr int kMaxResetFailures = 5;
constexpr std::size_t kMaxPassword = 256;
constexpr std::size_t kMaxField = 254;

std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Every "hash" field of the form (the form builder's and the request's own) signs this subject.
bool SignedBy(const FormFields& form, const std::string& expected) {
    const std::vector<std::string> hashes = form.All("hash");
    if (hashes.empty()) return false;
    for (const std::string& hash : hashes)
        if (hash != expected) return false;
    return true;
}

AccountResponse Refused(const char* why) { return Reply(403, why); }

}  // namespace

std::string AccountServer::SessionTokenHash(const Context& context) const {
    const std::string& header = context.request.authorization;
    constexpr std::string_view kBearer = "Bearer ";
    if (header.size() <= kBearer.size() || header.compare(0, kBearer.size(), kBearer) != 0) return {};
    return engine::Sha256Hex(header.substr(kBearer.size()));
}

AccountResponse AccountServer::AccountMail(Context& context) {
    const std::string type = context.form.Get("type");
    if (type == "5") return ResendVerification(context);
    if (type == "7") return AskVerified(context);
    if (type == "1") return ChangePassword(context);
    if (type == "2") return RequestReset(context);
    if (type == "3") return ResetPassword(context);
    return Reply(404, "not found");
}

void AccountServer::SendMail(const std::string& to, const std::string& kind, const std::string& subject,
                             const std::string& content) {
    AccountStore::MailRow mail{to, kind, subject, content, UtcStamp()};
    store_.AddMail(mail);
    if (settings_.mailOutboxFile.empty()) return;
    engine::Json line = {{"to", to}, {"kind", kind}, {"subject", subject}, {"at", mail.at}};
    line[kind == "reset" ? "key" : "link"] = content;
    std::ofstream out(settings_.mailOutboxFile, std::ios::app);
    out << engine::JsonDump(line) << "\n";
    out.close();
    // The outbox holds reset keys: only its owner reads it.
    if (!out || ::chmod(settings_.mailOutboxFile.c_str(), 0600) != 0)
        std::cerr << "vantor-accountd: the mail outbox file cannot be written\n";
}

void AccountServer::SendVerifyMail(std::int64_t accountId, const std::string& email) {
    const std::string code = RandomKey(32);
    store_.SetVerifyCode(engine::Sha256Hex(code), accountId, NowSeconds() + kVerifyCodeSeconds);
    const std::string base = settings_.publicUrl.empty() ? baseUrl() : settings_.publicUrl;
    SendMail(email, "verify", "Verify your e-mail address", base + "kx_Verify.php?code=" + code);
}

AccountResponse AccountServer::ResendVerification(Context& context) {
    const FormFields& f = context.form;
    const std::string id = f.Get("id");
    const std::string email = f.Get("email");
    if (!SignedBy(f, SigningHash(id))) return Refused("bad signature");
    if (email.empty() || email.size() > kMaxField) return Reply(400, "no address");
    std::optional<AccountRow> account;
    if (id == "0") {
        // The sign-in window: anyone may ask for an address; the reply never says more than
        // whether a mail went out.
        account = store_.FindByEmail(email);
    } else {
        account = SessionAccount(context);
        if (!account) return Refused("not signed in");
        if (std::to_string(account->id) != id || account->email != email) return Refused("another account");
    }
    if (!account || account->auth != "signwell") return Reply(204, "");
    if (account->verify == "done") return Reply(200, "verified");
    if (!settings_.mail) return Reply(206, "mail is off");
    const std::string from = "from:" + context.request.remoteAddress;
    const std::string to = "to:" + Lower(email);
    if (mailFrom_.Exceeded(from) || mailMinute_.Exceeded(to) || mailDay_.Exceeded(to))
        return Reply(429, "too many mails");
    mailFrom_.Add(from);
    mailMinute_.Add(to);
    mailDay_.Add(to);
    SendVerifyMail(account->id, account->email);
    return Reply(202, "sent");
}

AccountResponse AccountServer::AskVerified(Context& context) {
    const FormFields& f = context.form;
    const std::string id = f.Get("id");
    if (!SignedBy(f, SigningHash(id))) return Refused("bad signature");
    std::optional<AccountRow> account = SessionAccount(context);
    if (!account) return Refused("not signed in");
    if (std::to_string(account->id) != id) return Refused("another account");
    return account->verify == "done" ? Reply(200, "verified") : Reply(201, "not verified");
}

AccountResponse AccountServer::ChangePassword(Context& context) {
    const FormFields& f = context.form;
    const std::string id = f.Get("id");
    if (!SignedBy(f, SigningHash(id))) return Refused("bad signature");
    std::optional<AccountRow> account = SessionAccount(context);
    if (!account) return Refused("not signed in");
    if (std::to_string(account->id) != id) return Refused("another account");
    if (account->auth != "signwell") return Refused("no password to change");
    const std::string accountKey = "account:" + account->name;
    if (failedSignIns_.Exceeded(accountKey)) return Reply(429, "too many wrong passwords");
    const std::string current = f.Get("password");
    const std::string next = f.Get("data");
    if (current.size() > kMaxPassword || next.size() > kMaxPassword) return Reply(400, "field too long");
    if (!VerifyPassword(account->passwordHash, current)) {
        failedSignIns_.Add(accountKey);
        return Reply(200, "2");
    }
    if (next.size() < static_cast<std::size_t>(settings_.minPassword)) return Reply(200, "14");
    store_.Update(account->id, {{"password_hash", HashPassword(next, settings_.passwordIterations)}});
    store_.RevokeSessions(account->id, SessionTokenHash(context));
    return Reply(200, "success");
}

AccountResponse AccountServer::RequestReset(Context& context) {
    const FormFields& f = context.form;
    const std::string name = f.Get("id");
    const std::string email = f.Get("email");
    if (!SignedBy(f, SigningHash(name))) return Refused("bad signature");
    if (name.size() > kMaxField || email.size() > kMaxField) return Reply(400, "field too long");
    const std::string from = "from:" + context.request.remoteAddress;
    if (!resetFrom_.Allow(from)) return Reply(429, "too many reset requests");
    std::optional<AccountRow> account = store_.FindByName(name);
    if (!account || account->auth != "signwell" || account->email.empty() || Lower(account->email) != Lower(email))
        return Reply(200, "9");
    if (!resetAccount_.Allow("account:" + std::to_string(account->id))) return Reply(429, "too many reset requests");
    if (!settings_.mail) return Reply(200, "6");
    const std::string key = "RE-" + RandomKey(8);
    store_.SetResetKey(account->id, engine::Sha256Hex(key), NowSeconds() + kResetKeySeconds);
    SendMail(account->email, "reset", "Your password reset key", key);
    return Reply(200, "success");
}

AccountResponse AccountServer::ResetPassword(Context& context) {
    const FormFields& f = context.form;
    const std::string name = f.Get("id");
    if (!SignedBy(f, SigningHash(name))) return Refused("bad signature");
    const std::string password = f.Get("password");
    const std::string key = f.Get("data");
    if (password.size() > kMaxPassword || key.size() > kMaxField) return Reply(400, "field too long");
    std::optional<AccountRow> account = store_.FindByName(name);
    if (!account || account->auth != "signwell") return Reply(200, "13");
    if (password.size() < static_cast<std::size_t>(settings_.minPassword)) return Reply(200, "14");
    if (store_.CheckResetKey(account->id, engine::Sha256Hex(key), NowSeconds(), kMaxResetFailures) !=
        AccountStore::ResetKeyCheck::Accepted)
        return Reply(200, "13");
    store_.Update(account->id, {{"password_hash", HashPassword(password, settings_.passwordIterations)}});
    store_.RevokeSessions(account->id, "");
    return Reply(200, "success");
}

AccountResponse AccountServer::VerifyPage(Context& context) {
    std::string error;
    std::optional<FormFields> query = ReadForm(context.request.query, &error);
    const std::string code = query ? query->Get("code") : std::string();
    std::optional<std::int64_t> id;
    if (!code.empty() && code.size() <= 64) id = store_.TakeVerifyCode(engine::Sha256Hex(code), NowSeconds());
    if (!id || !store_.Update(*id, {{"verify", "done"}})) return Reply(404, "This link is not valid or has expired.");
    return Reply(200, "Your e-mail is verified.");
}

}  // namespace vantor::accounts
