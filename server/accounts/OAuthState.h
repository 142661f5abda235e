#pragma once
// What the backend stand-in keeps for the browser sign-ins and the test identity provider:
// the authorization codes its return pages received (under the game's state, each handed out
// once within ten minutes), and the test provider's codes, access tokens and minted proofs.
// The server calls it one request at a time.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace vantor::accounts {

struct ProviderUser {
    std::string id;
    std::string email;
    bool verified = true;
};

class OAuthState {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kCodeLife{600};
    static constexpr std::size_t kMaxEntries = 4096;

    enum class Fetch { Found, NotFound, Expired };

    // --- Return pages: the code the provider sent the browser back with, under the state.
    bool KeepCode(const std::string& kind, const std::string& state, const std::string& code, Clock::time_point now);
    // The code of that state, once: it is deleted as it is handed out.
    Fetch TakeCode(const std::string& kind, const std::string& state, std::string* code, Clock::time_point now);

    // --- Test provider ("google" or "discord").
    // A new authorization code for the user, the client id and the return page.
    std::string Authorize(const std::string& kind, const ProviderUser& user, const std::string& clientId,
                          const std::string& redirect, Clock::time_point now);
    // The access token for a code issued to that client (once), or nothing.
    std::optional<std::string> Exchange(const std::string& kind, const std::string& code, const std::string& clientId,
                                        Clock::time_point now);
    // The user an access token was issued for.
    std::optional<ProviderUser> TokenUser(const std::string& kind, const std::string& token, Clock::time_point now);
    // A proof of an SDK sign-in ("googleplay", "facebook", "apple", ...) and its user.
    std::string Mint(const std::string& type, const ProviderUser& user, Clock::time_point now);
    std::optional<ProviderUser> MintUser(const std::string& type, const std::string& proof, Clock::time_point now);

private:
    struct Kept {
        std::string code;
        Clock::time_point expires;
        bool taken = false;
    };
    struct Issued {
        ProviderUser user;
        std::string clientId, redirect;
        Clock::time_point expires;
    };
    struct Token {
        ProviderUser user;
        Clock::time_point expires;
    };
    template <class Map>
    static void Trim(Map& map, Clock::time_point now);

    std::map<std::string, Kept> kept_;      // kind + "|" + state
    std::map<std::string, Issued> issued_;  // kind + "|" + code
    std::map<std::string, Token> tokens_;   // kind + "|" + token
};

// Random text for codes, tokens and proofs (OS random source).
std::string RandomKey(std::size_t length);

}  // namespace vantor::accounts
