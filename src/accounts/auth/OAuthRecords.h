#pragma once
// The records of the browser sign-ins: the token and profile replies of Google and Discord, and
// the providers' settings asset "OAuthProviders" (client ids and hosts; no secrets: the account
// backend holds those).

#include <cstdint>
#include <optional>
#include <string>

#include "platform/data/Json.h"

namespace Vantor {

struct TokenResult {
    std::string access_token;
    std::string token_type;
    std::int64_t expires_in = 0;
    std::string scope;
    std::string refresh_token;
    // Nothing when the text is not a JSON object.
    static std::optional<TokenResult> Read(const std::string& text);
};

struct GoogleAccountProfile {
    std::string id, name, email;
    bool verified_email = false;
    std::string given_name, family_name, picture, locale;
    // Nothing when the text is not a JSON object with an id.
    static std::optional<GoogleAccountProfile> Read(const std::string& text);
};

struct UserData {
    std::string id, username, email, discriminator, avatar;
    bool verified = false;
    int flags = 0;
    std::string banner;
    int accent_color = 0, premium_type = 0, public_flags = 0;
    static std::optional<UserData> Read(const std::string& text);
};

struct OAuthProviders {
    std::string GoogleClientId;
    std::string DiscordClientId;
    bool alwaysPromptConsent = false;
    // "" = the account backend's test provider: its script folder + "oauth-test/google" or "/discord".
    std::string GoogleAuthHost, GoogleTokenHost, GoogleApiHost, DiscordHost;

    // The asset of the data folder; the defaults when it is missing or unreadable (logged).
    static OAuthProviders Load();
    std::string GoogleHost(const std::string& host) const;
    std::string Discord() const;
};

// The text with the values of token fields replaced by "***", for logs.
std::string RedactTokens(const std::string& text);

}  // namespace Vantor
