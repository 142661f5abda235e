/*
 * Keeps short-lived sign-in secrets in three in-memory maps, each keyed by a kind, a '|' and a
 * random or given text. Return pages store a code with KeepCode, and TakeCode hands it out once.
 * On the test provider's side Authorize issues a code, Exchange swaps it for an access token, and
 * TokenUser looks the token up; Mint skips the code and writes straight into the token map.
 * Expired entries are swept when something is added, so each lookup checks the expiry itself.
 */
#include "server/accounts/OAuthState.h"

#include "platform/crypto/SecureBytes.h"

namespace vantor::accounts {

std::string RandomKey(std::size_t length) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string key;
    // Twice the needed bytes are drawn, so one round is normally enough; the outer loop draws
    // again if too many were skipped.
    while (key.size() < length)
        for (std::uint8_t byte : engine::SecureRandomBytes(length * 2)) {
            // 248 is 4 * 62. Without the skip, bytes 248 to 255 would map to 0 to 7 and favour the
            // first eight letters.
            if (byte >= 248) continue;  // keeps the draw uniform over 62 characters
            key.push_back(kAlphabet[byte % 62]);
            if (key.size() == length) break;
        }
    return key;
}

// Called before an insert: it leaves at most kMaxEntries - 1 entries, so the map holds no more
// than kMaxEntries afterwards.
template <class Map>
void OAuthState::Trim(Map& map, Clock::time_point now) {
    for (auto it = map.begin(); it != map.end();) it = it->second.expires <= now ? map.erase(it) : std::next(it);
    // A flood of entries drops the oldest keys first (by order, the map's order is enough here).
    while (map.size() >= kMaxEntries) map.erase(map.begin());
}

bool OAuthState::KeepCode(const std::string& kind, const std::string& state, const std::string& code,
                          Clock::time_point now) {
    Trim(kept_, now);
    // A state keeps its first code: a second visit of the return page cannot replace it.
    return kept_.try_emplace(kind + "|" + state, Kept{code, now + kCodeLife, false}).second;
}

OAuthState::Fetch OAuthState::TakeCode(const std::string& kind, const std::string& state, std::string* code,
                                       Clock::time_point now) {
    auto it = kept_.find(kind + "|" + state);
    if (it == kept_.end()) return Fetch::NotFound;
    // Expired covers both a spent code and one past its time. Once a later KeepCode has swept the
    // entry, the same state answers NotFound.
    if (it->second.taken || it->second.expires <= now) return Fetch::Expired;
    *code = it->second.code;
    // The state stays known as spent until its time is up: a second fetch answers "expired".
    it->second.code.clear();
    it->second.taken = true;
    return Fetch::Found;
}

std::string OAuthState::Authorize(const std::string& kind, const ProviderUser& user, const std::string& clientId,
                                  const std::string& redirect, Clock::time_point now) {
    Trim(issued_, now);
    const std::string code = RandomKey(40);
    issued_[kind + "|" + code] = Issued{user, clientId, redirect, now + kCodeLife};
    return code;
}

std::optional<std::string> OAuthState::Exchange(const std::string& kind, const std::string& code,
                                                const std::string& clientId, Clock::time_point now) {
    auto it = issued_.find(kind + "|" + code);
    if (it == issued_.end() || it->second.expires <= now || it->second.clientId != clientId) return std::nullopt;
    // The user is copied because erasing the entry, which makes the code single-use, would leave a
    // reference dangling.
    const ProviderUser user = it->second.user;
    issued_.erase(it);
    Trim(tokens_, now);
    const std::string token = RandomKey(48);
    tokens_[kind + "|" + token] = Token{user, now + std::chrono::hours(1)};
    return token;
}

// Looking up does not use the token up: it answers repeatedly until its hour has passed.
std::optional<ProviderUser> OAuthState::TokenUser(const std::string& kind, const std::string& token,
                                                  Clock::time_point now) {
    auto it = tokens_.find(kind + "|" + token);
    if (it == tokens_.end() || it->second.expires <= now) return std::nullopt;
    return it->second.user;
}

std::string OAuthState::Mint(const std::string& type, const ProviderUser& user, Clock::time_point now) {
    Trim(tokens_, now);
    const std::string proof = RandomKey(48);
    // The "sdk:" prefix keeps minted proofs apart from access tokens in the shared map; MintUser
    // must add the same one.
    tokens_["sdk:" + type + "|" + proof] = Token{user, now + std::chrono::hours(1)};
    return proof;
}

std::optional<ProviderUser> OAuthState::MintUser(const std::string& type, const std::string& proof,
                                                 Clock::time_point now) {
    return TokenUser("sdk:" + type, proof, now);
}

}  // namespace vantor::accounts
