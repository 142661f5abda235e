/*
 * Reads the JSON records of the browser sign-ins and the providers' settings. The Read methods
 * share one pattern: Object parses the text and rejects what is not a JSON object, then Text, Flag
 * and Int take the fields one by one, so a missing field does not fail the whole record. Load uses
 * the same helpers on an asset file, and the host methods fall back to the backend's folder where
 * that file names no host. RedactTokens prepares such replies for display by masking the token
 * values.
 */
#include "accounts/auth/OAuthRecords.h"

#include <fstream>
#include <sstream>

#include "accounts/backend/kx_SignwellDataBase.h"
#include "platform/assets/AssetService.h"
#include "platform/core/Log.h"
#include "platform/text/Regex.h"

namespace Vantor {

namespace {

// Valid JSON of another kind is refused too: "[1]" parses but gives nothing, so callers can look
// up keys without checking the type.
std::optional<engine::Json> Object(const std::string& text) {
    engine::JsonParseResult parsed = engine::JsonParse(text);
    if (!parsed || !parsed.value.is_object()) return std::nullopt;
    return parsed.value;
}

// An integer is accepted as well and written out in decimal, so an id sent as 12345 reads the same
// as "12345". Other kinds, such as null or an object, give an empty string.
std::string Text(const engine::Json& json, const char* key) {
    std::string out;
    auto it = json.find(key);
    if (it != json.end()) {
        if (it->is_string()) engine::JsonToString(*it, out);
        else if (it->is_number_integer()) out = std::to_string(it->get<long long>());
    }
    return out;
}

bool Flag(const engine::Json& json, const char* key) {
    bool out = false;
    auto it = json.find(key);
    if (it != json.end()) engine::JsonToBool(*it, out);
    return out;
}

// Read as 64 bits and then narrowed, so this is meant for fields whose values fit an int.
int Int(const engine::Json& json, const char* key) {
    std::int64_t out = 0;
    auto it = json.find(key);
    if (it != json.end()) engine::JsonToInt64(*it, out);
    return static_cast<int>(out);
}

}  // namespace

// No field is required here: "{}" gives a record with an empty access_token, so a caller has to
// check the token itself.
std::optional<TokenResult> TokenResult::Read(const std::string& text) {
    std::optional<engine::Json> json = Object(text);
    if (!json) return std::nullopt;
    TokenResult token;
    token.access_token = Text(*json, "access_token");
    token.token_type = Text(*json, "token_type");
    auto expires = json->find("expires_in");
    // Written straight into the member, so a reply without this key keeps the member's initial
    // value.
    if (expires != json->end()) engine::JsonToInt64(*expires, token.expires_in);
    token.scope = Text(*json, "scope");
    token.refresh_token = Text(*json, "refresh_token");
    return token;
}

std::optional<GoogleAccountProfile> GoogleAccountProfile::Read(const std::string& text) {
    std::optional<engine::Json> json = Object(text);
    if (!json) return std::nullopt;
    GoogleAccountProfile p;
    p.id = Text(*json, "id");
    // The id is the one required field; without it the profile is refused, even when a name or an
    // e-mail is present.
    if (p.id.empty()) return std::nullopt;
    p.name = Text(*json, "name");
    p.email = Text(*json, "email");
    p.verified_email = Flag(*json, "verified_email");
    p.given_name = Text(*json, "given_name");
    p.family_name = Text(*json, "family_name");
    p.picture = Text(*json, "picture");
    p.locale = Text(*json, "locale");
    return p;
}

std::optional<UserData> UserData::Read(const std::string& text) {
    std::optional<engine::Json> json = Object(text);
    if (!json) return std::nullopt;
    UserData u;
    u.id = Text(*json, "id");
    // As with the Google profile, a record without an id is refused.
    if (u.id.empty()) return std::nullopt;
    u.username = Text(*json, "username");
    u.email = Text(*json, "email");
    u.discriminator = Text(*json, "discriminator");
    u.avatar = Text(*json, "avatar");
    u.verified = Flag(*json, "verified");
    u.flags = Int(*json, "flags");
    u.banner = Text(*json, "banner");
    u.accent_color = Int(*json, "accent_color");
    u.premium_type = Int(*json, "premium_type");
    u.public_flags = Int(*json, "public_flags");
    return u;
}

OAuthProviders OAuthProviders::Load() {
    OAuthProviders providers;
    std::optional<engine::Json> json;
    // A missing asset leaves json empty, so it ends in the same warning as an unreadable one, and
    // the caller gets the default settings instead of an error.
    if (engine::Assets::Exists("OAuthProviders")) {
        std::ifstream in(engine::Assets::PathOf("OAuthProviders"));
        std::ostringstream text;
        text << in.rdbuf();
        json = Object(text.str());
    }
    if (!json) {
        engine::Debug::LogWarning("The OAuth providers' settings are missing or unreadable; the browser sign-ins are off.");
        return providers;
    }
    providers.GoogleClientId = Text(*json, "GoogleClientId");
    providers.DiscordClientId = Text(*json, "DiscordClientId");
    providers.alwaysPromptConsent = Flag(*json, "alwaysPromptConsent");
    providers.GoogleAuthHost = Text(*json, "GoogleAuthHost");
    providers.GoogleTokenHost = Text(*json, "GoogleTokenHost");
    providers.GoogleApiHost = Text(*json, "GoogleApiHost");
    providers.DiscordHost = Text(*json, "DiscordHost");
    return providers;
}

// A host given by the caller wins; otherwise the path is joined directly to the backend's folder,
// with no separator added in between. Without settings only the relative path "oauth-test/google"
// remains.
std::string OAuthProviders::GoogleHost(const std::string& host) const {
    if (!host.empty()) return host;
    const kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
    return (settings ? settings->GetPhpFolder() : std::string()) + "oauth-test/google";
}

// The same fallback as GoogleHost, but the override is always the DiscordHost member.
std::string OAuthProviders::Discord() const {
    if (!DiscordHost.empty()) return DiscordHost;
    const kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
    return (settings ? settings->GetPhpFolder() : std::string()) + "oauth-test/discord";
}

std::string RedactTokens(const std::string& text) {
    // The first group keeps the key's name while the value is replaced: "access_token" : "abc"
    // becomes "access_token":"***". Only these three keys with quoted values match, and the rest
    // of the text is left as it is.
    return engine::Regex::Replace(text, "\"(access_token|refresh_token|id_token)\"\\s*:\\s*\"[^\"]*\"", "\"$1\":\"***\"");
}

}  // namespace Vantor
