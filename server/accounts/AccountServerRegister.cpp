// The Register script and the sign-in of outside identities. The server decides what a new
// account gets (verification, starting coins, whether an e-mail may be shared); the client's
// "coins", "emailVerification" and "multiemail" are only read, never obeyed. An outside
// identity registers and signs in only with a proof of that identity from its provider.
#include <cctype>
#include <iostream>

#include "platform/crypto/Hash.h"
#include "platform/crypto/SecureBytes.h"
#include "platform/data/Hex.h"
#include "platform/data/Json.h"
#include "server/accounts/AccountServer.h"
#include "server/accounts/AccountServerContext.h"
#include "server/accounts/PasswordHash.h"

namespace vantor::accounts {

namespace {

// Creates accounts and signs in identities proven by an outside provider. Register checks the form
// and its signature, then the proof or the name rules, then asks the store about duplicates, and
// only then builds and inserts the row. ProviderLogin needs a proof, a matching account and the
// password before it opens a session. Both reach the provider through ProvenIdentity, which ties
// the proof to the "name" in the form, and VerifyProof, which picks the verifier for the sign-in
// type.
constexpr std::size_t kMaxName = 64;
constexpr std::size_t kMaxEmail = 254;
constexpr std::size_t kMaxPassword = 256;
constexpr std::size_t kSdkIdLength = 25;

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes above 127 can be.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsNameText(const std::string& text) {
    if (text.empty()) return false;
    for (unsigned char c : text)
        if (!std::isalnum(c) && c != '_' && c != ' ') return false;
    return true;
}

// The e-mail shape the game checks: local part of allowed characters with single dots, a domain
// of labels starting with a letter, at least two labels.
bool IsEmail(const std::string& email) {
    if (email.size() > kMaxEmail) return false;
    const std::size_t at = email.find('@');
    // Exactly one "@" and not in first place; this also guarantees that front() and back() below
    // have a character to read.
    if (at == std::string::npos || at == 0 || email.find('@', at + 1) != std::string::npos) return false;
    static const std::string kLocal = "-!#$%&'*+/=?^_{|}~";
    const std::string local = email.substr(0, at);
    if (local.front() == '.' || local.back() == '.' || local.find("..") != std::string::npos) return false;
    for (unsigned char c : local)
        if (!std::isalnum(c) && c != '.' && kLocal.find(static_cast<char>(c)) == std::string::npos) return false;
    const std::string domain = email.substr(at + 1);
    std::size_t labels = 0, start = 0;
    // Walks the labels between dots: "mail.example.com" is cut at positions 0, 5 and 13 and counts
    // three. A trailing dot leaves an empty last label and fails.
    for (;;) {
        const std::size_t dot = domain.find('.', start);
        const std::string label = domain.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (label.empty() || !std::isalpha(static_cast<unsigned char>(label.front())) || label.back() == '-' ||
            label.find("--") != std::string::npos)
            return false;
        for (unsigned char c : label)
            if (!std::isalnum(c) && c != '-') return false;
        ++labels;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return labels >= 2;
}

bool IsBrowserType(const std::string& auth) { return auth == "google" || auth == "discord"; }

// An exact, case-sensitive list. "signwell" is not on it, so such an account cannot enter through
// ProviderLogin. A listed type without a verifier is still refused in VerifyProof.
bool IsProviderType(const std::string& auth) {
    static const char* kTypes[] = {"facebook", "googleplay", "steam",   "google", "discord",    "epicgames",
                                   "playfab",  "mirrorworld", "apple", "gamecenter", "twitter"};
    for (const char* type : kTypes)
        if (auth == type) return true;
    return false;
}


}  // namespace

// Length is counted in bytes. Filter words match anywhere and in either case: the word "bad"
// refuses "xBaDy".
bool AccountServer::NameAllowed(const std::string& name) const {
    if (name.size() < 3 || name.size() > 16 || !IsNameText(name)) return false;
    const std::string lower = Lower(name);
    // An empty filter word is skipped because find would report it in every name and refuse them
    // all.
    for (const std::string& word : settings_.nameFilters)
        if (!word.empty() && lower.find(Lower(word)) != std::string::npos) return false;
    return true;
}

// Refusal is the default: an empty proof, one above 4096 bytes or a type without a verifier ends
// here before any verifier runs.
std::optional<ProviderUser> AccountServer::VerifyProof(const std::string& auth, const std::string& proof) {
    if (proof.empty() || proof.size() > 4096) return std::nullopt;
    auto verifier = verifiers_.find(auth);
    if (verifier == verifiers_.end()) return std::nullopt;
    return verifier->second->Verify(proof);
}

// The proven identity of a provider request, checked against its "name"; nothing when refused.
std::optional<ProviderUser> AccountServer::ProvenIdentity(const Context& context, const std::string& auth) {
    const std::string name = context.form.Get("name");
    std::optional<ProviderUser> user = VerifyProof(auth, context.form.Get("proof"));
    if (!user) return std::nullopt;
    // Browser types compare the whole id, the others its first 25 characters, so a 32-character id
    // must arrive as a 25-character name. A shorter id is compared whole, and the returned user
    // keeps the uncut id.
    const std::string id = IsBrowserType(auth) ? user->id : user->id.substr(0, kSdkIdLength);
    if (id != name) return std::nullopt;
    return user;
}

AccountResponse AccountServer::Register(Context& context) {
    const FormFields& f = context.form;
    if (!signUps_.Allow(context.request.remoteAddress)) return Reply(429, "too many sign-ups");
    for (const char* field : {"name", "nick", "password", "hash", "auth"})
        if (!f.Has(field)) return Reply(400, "missing fields");
    const std::string name = f.Get("name"), nick = f.Get("nick"), password = f.Get("password");
    const std::string auth = f.Get("auth"), referral = f.Get("referral");
    std::string email = f.Get("email") == "none" ? std::string() : f.Get("email");
    if (name.size() > kMaxName || nick.size() > kMaxName || password.empty() || password.size() > kMaxPassword ||
        email.size() > kMaxEmail || referral.size() > kMaxName)
        return Reply(400, "field too long");
    if (f.Get("hash") != SigningHash(name + password)) return Reply(403, "bad signature");

    const bool provider = auth != "signwell";
    if (provider) {
        if (!IsProviderType(auth)) return Reply(400, "unknown sign-in type");
        std::optional<ProviderUser> user = ProvenIdentity(context, auth);
        if (!user) {
            std::cerr << "vantor-accountd: a " << auth << " registration came without a valid proof of identity\n";
            return Reply(403, "proof of identity refused");
        }
        // Only an address the provider verified is kept: no account claims another's address.
        email = user->verified ? user->email : std::string();
        if (name.empty() || !IsNameText(name)) return Reply(400, "name not allowed");
    } else if (!NameAllowed(name)) {
        return Reply(400, "name not allowed");
    }
    if (!NameAllowed(nick)) return Reply(400, "nickname not allowed");
    if (store_.FindByName(name)) return Reply(200, "3");
    if (store_.NickTaken(nick)) return Reply(200, provider ? "008" : "11");
    if (!referral.empty() && !store_.ReferralCodeExists(referral)) return Reply(200, "12");
    if (!provider) {
        if (settings_.emailVerification && email.empty()) return Reply(200, "4");
        if (!email.empty() && !IsEmail(email)) return Reply(200, "4");
    }
    if (!email.empty() && !settings_.sameEmail)
        if (std::optional<AccountRow> owner = store_.FindByEmail(email))
            return Reply(200, engine::JsonDump(engine::Json{{"auth", owner->auth}}));

    AccountRow row;
    row.name = name;
    row.nick = nick;
    row.email = email;
    row.auth = provider ? auth : "signwell";
    row.verify = !provider && settings_.emailVerification ? "pending" : "done";
    row.coins = settings_.initialCoins;
    row.passwordHash = HashPassword(password, settings_.passwordIterations);
    row.referralCode = RandomKey(8);
    if (!referral.empty()) row.referralMeta = engine::JsonDump(engine::Json{{"referredBy", referral}});
    const std::optional<std::int64_t> made = store_.Insert(row);
    if (!made) return Reply(200, "3");
    if (row.verify == "pending" && settings_.mail) SendVerifyMail(*made, row.email);
    return Reply(200, "success");
}

AccountResponse AccountServer::ProviderLogin(Context& context) {
    const FormFields& f = context.form;
    const std::string auth = f.Get("appAuth");
    if (!IsProviderType(auth)) return Reply(400, "unknown sign-in type");
    if (!ProvenIdentity(context, auth)) {
        std::cerr << "vantor-accountd: a " << auth << " sign-in came without a valid proof of identity\n";
        return Reply(403, "proof of identity refused");
    }
    std::optional<AccountRow> account = store_.FindByName(f.Get("name"));
    // A missing account, another sign-in type and a wrong password give one and the same answer,
    // so the reply does not tell which it was.
    if (!account || account->auth != auth) return Reply(401, "no account");
    if (!VerifyPassword(account->passwordHash, f.Get("password"))) return Reply(401, "no account");
    const std::string token = engine::HexEncode(engine::SecureRandomBytes(32));
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // The store receives only the SHA-256 of the token, while the token itself goes out in the
    // reply. RealtimeAuth hashes a token the same way to find its session, so both must change
    // together.
    store_.AddSession(engine::Sha256Hex(token), account->id, now + settings_.sessionSeconds);
    // The address is recorded only while the account has none. The row was read before this
    // update, so its own ip stays empty and LoginReply is given the address separately.
    if (account->ip.empty()) store_.Update(account->id, {{"ip", context.request.remoteAddress}});
    // No remembered-session token: a provider sign-in always needs a fresh proof.
    return Reply(200, LoginReply(*account, token, "", context.request.remoteAddress));
}

}  // namespace vantor::accounts
