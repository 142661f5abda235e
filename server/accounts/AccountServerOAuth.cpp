// The browser sign-ins: the OAuth script (a state's code, once; the code exchange done by this
// server with its own secret, whatever address the client names), the providers' return pages
// "g-oauth.php" and "discord-oauth.php", and with --oauth-test-provider a test identity provider
// on Google's and Discord's paths under "oauth-test/" plus "oauth-test/mint" for SDK proofs.
#include <cctype>
#include <iostream>

#include "platform/data/Json.h"
#include "platform/data/UrlEncoding.h"
#include "server/accounts/AccountServer.h"
#include "server/accounts/AccountServerContext.h"

namespace vantor::accounts {

namespace {

// Carries a browser sign-in from the provider's return page back to the game. A return page stores
// the provider's code in oauth_ under its kind ("google" or "discord") and state; the OAuth script
// later takes it out by the same pair, and a second call swaps code and client id for an access
// token. With the test provider on, the same oauth_ also issues those codes and tokens, so the
// authorize, token and user info paths can play the provider's side. Kind has to stay the same
// through all steps.
constexpr const char* kTestPrefix = "oauth-test/";
constexpr const char* kDefaultGoogleId = "105551234567890123456";
constexpr const char* kDefaultDiscordId = "805551234567890123";
constexpr std::size_t kMaxValue = 512;


// Compares the exact text, so another 127.x address is not accepted. The last form is how an IPv4
// loopback client appears on an IPv6 socket.
bool Loopback(const std::string& address) {
    return address == "127.0.0.1" || address == "::1" || address == "::ffff:127.0.0.1";
}

// Accepts 1 to 512 characters of the set that needs no escaping in a URL. A value that passes
// cannot contain "|", "&" or "=", so it cannot break the "success|kind|code" reply: "a.b-1"
// passes, "a|b" and "" do not.
bool Plain(const std::string& text) {
    if (text.empty() || text.size() > kMaxValue) return false;
    for (unsigned char c : text)
        if (!std::isalnum(c) && c != '-' && c != '_' && c != '.' && c != '~') return false;
    return true;
}

// A query that cannot be read counts as one without fields and its error text is dropped; callers
// then judge the single values.
FormFields Query(const std::string& text) {
    std::string error;
    std::optional<FormFields> fields = ReadForm(text, &error);
    return fields ? *fields : FormFields{};
}

// The size test must come first: for a shorter text the unsigned subtraction would wrap round to a
// huge position.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A token reply for the game: never the refresh token.
std::string ClientTokenReply(const std::string& token) {
    // Both successful exchanges start from this text: the script sends it as it is, the test token
    // endpoint parses it again and adds a refresh token. The expiry is a constant here, not read
    // from oauth_.
    return engine::JsonDump(engine::Json{{"access_token", token}, {"token_type", "Bearer"}, {"expires_in", 3600},
                                         {"scope", "identify email"}});
}

}  // namespace

// The return pages match by their whole name, the test provider by prefix. A test path matches
// even with the provider switched off; OAuthPage then answers 404.
bool AccountServer::IsOAuthPage(const std::string& script) const {
    return script == "g-oauth" || script == "discord-oauth" || script.rfind(kTestPrefix, 0) == 0;
}

// Types 2 and 3 pick up a stored code, types 0 and 1 exchange one. Failures of the sign-in itself
// travel in the body with status 200; 400 and 404 are kept for an unknown session table or type.
AccountResponse AccountServer::OAuth(Context& context) {
    const FormFields& f = context.form;
    const std::string type = f.Get("type");
    const auto now = OAuthState::Clock::now();
    if (type == "2" || type == "3") {
        const std::string kind = type == "2" ? "google" : "discord";
        // The table name is only compared, never used to reach a table.
        if (type == "3" && f.Get("dbname") != "discordSessions") return Reply(400, "unknown session table");
        const std::string state = f.Get("state");
        // A malformed state gets the same answer as an unknown one and does not reach oauth_.
        if (!Plain(state)) return Reply(200, "not found");
        std::string code;
        // The code is read only in the Found case, giving for example "success|google|abc".
        switch (oauth_.TakeCode(kind, state, &code, now)) {
            case OAuthState::Fetch::Found: return Reply(200, "success|" + kind + "|" + code);
            case OAuthState::Fetch::Expired: return Reply(200, "expired");
            case OAuthState::Fetch::NotFound: return Reply(200, "not found");
        }
    }
    if (type == "0" || type == "1") {
        // Only the code and the client id are read; the token request goes to this server's
        // own provider endpoint, never to an address the client names.
        std::string code, clientId;
        if (type == "0") {
            // Type 0 packs its values into an address: one ending in "?code=abc&client_id=xyz"
            // gives code "abc" and client id "xyz". Everything before the question mark is
            // dropped, and without one both are looked up in an empty query.
            const std::string url = f.Get("url");
            const std::size_t question = url.find('?');
            const FormFields query = Query(question == std::string::npos ? std::string() : url.substr(question + 1));
            code = query.Get("code");
            clientId = query.Get("client_id");
        } else {
            code = f.Get("code");
            clientId = f.Get("client_id");
        }
        const std::string kind = type == "0" ? "google" : "discord";
        // Tested before the values are, so with the test provider off each exchange request ends
        // here, well formed or not.
        if (!settings_.oauthTestProvider)
            return Reply(200, R"({"error":"the provider's token endpoint is not reachable from this server"})");
        if (!Plain(code) || !Plain(clientId)) return Reply(200, R"({"error":"invalid_request"})");
        std::optional<std::string> token = oauth_.Exchange(kind, code, clientId, now);
        if (!token) return Reply(200, R"({"error":"invalid_grant"})");
        return Reply(200, ClientTokenReply(*token));
    }
    return Reply(404, "not found");
}

// The return pages come first because they work without the test provider; what follows them
// belongs to that provider.
AccountResponse AccountServer::OAuthPage(Context& context) {
    const std::string& script = context.script;
    const FormFields query = Query(context.request.query);
    const auto now = OAuthState::Clock::now();
    if (script == "g-oauth" || script == "discord-oauth") {
        const std::string kind = script == "g-oauth" ? "google" : "discord";
        const std::string code = query.Get("code"), state = query.Get("state");
        // The code is checked before it is kept, since the OAuth script later places it unescaped
        // in a reply separated by "|".
        if (!Plain(code) || !Plain(state)) return Reply(400, "The sign-in did not complete. Please try again in the game.");
        if (!oauth_.KeepCode(kind, state, code, now)) return Reply(409, "This sign-in was used already.");
        return Reply(200, "You are signed in. You can return to the game now.");
    }
    if (!settings_.oauthTestProvider) return Reply(404, "not found");
    // "oauth-test/google/token" becomes "google/token". This relies on IsOAuthPage having matched
    // the script, as substr throws when the name is shorter than the prefix.
    const std::string rest = script.substr(std::string(kTestPrefix).size());
    const FormFields& form = context.form;
    const bool post = context.request.method == "POST";

    if (rest == "mint") {
        if (!post || !Loopback(context.request.remoteAddress)) return Reply(403, "loopback only");
        // Only the value "0" makes the address unverified.
        ProviderUser user{form.Get("id"), form.Get("email"), form.Get("verified") != "0"};
        const std::string type = form.Get("type");
        if (!Plain(user.id) || type.empty() || type.size() > 32 || user.email.size() > 254)
            return Reply(400, "bad mint request");
        return Reply(200, oauth_.Mint(type, user, now));
    }
    std::string kind, path;
    // Splits "google/token" into kind "google" and path "/token". The slash in the comparison
    // keeps a longer word such as "googlex" from matching.
    for (const char* name : {"google", "discord"})
        if (rest.rfind(std::string(name) + "/", 0) == 0) {
            kind = name;
            path = rest.substr(kind.size());
        }
    if (kind.empty()) return Reply(404, "not found");
    const bool google = kind == "google";

    if (!post && path == (google ? "/o/oauth2/v2/auth" : "/api/oauth2/authorize")) {
        const std::string clientId = query.Get("client_id"), redirect = query.Get("redirect_uri");
        const std::string state = query.Get("state"), hint = query.Get("login_hint");
        // The redirect has to end in the return page of the same provider. An empty hint is fine,
        // but a given one must be plain because it can become the user id.
        if (!Plain(clientId) || !Plain(state) || redirect.size() > kMaxValue ||
            !EndsWith(redirect, google ? "g-oauth.php" : "discord-oauth.php") || (!hint.empty() && !Plain(hint)))
            return Reply(400, "invalid_request");
        ProviderUser user{google ? kDefaultGoogleId : kDefaultDiscordId, "", true};
        user.email = user.id + "@example.test";
        // --oauth-test-user ID:EMAIL[:unverified]
        const std::string& configured = settings_.oauthTestUser;
        const std::size_t colon = configured.find(':');
        if (colon != std::string::npos) {
            const std::size_t second = configured.find(':', colon + 1);
            user.id = configured.substr(0, colon);
            user.email = configured.substr(colon + 1, second == std::string::npos ? std::string::npos : second - colon - 1);
            user.verified = second == std::string::npos || configured.substr(second + 1) != "unverified";
        }
        // A hint naming another id replaces the whole user, including the verified flag. A hint
        // equal to the configured id keeps the configured address and flag.
        if (!hint.empty() && hint != user.id) user = ProviderUser{hint, hint + "@example.test", true};
        const std::string code = oauth_.Authorize(kind, user, clientId, redirect, now);
        return Reply(302, "", redirect + "?code=" + engine::UrlEncodeComponent(code) + "&state=" + engine::UrlEncodeComponent(state));
    }
    if (post && path == (google ? "/token" : "/api/v8/oauth2/token")) {
        // Presence decides, not content: a field sent empty in the form still wins over the query.
        const std::string code = form.Has("code") ? form.Get("code") : query.Get("code");
        const std::string clientId = form.Has("client_id") ? form.Get("client_id") : query.Get("client_id");
        const std::string secret = form.Has("client_secret") ? form.Get("client_secret") : query.Get("client_secret");
        // The secret is compared before the code is used, so a request with a wrong one never
        // reaches Exchange.
        if (secret != (google ? settings_.googleClientSecret : settings_.discordClientSecret))
            return Reply(401, R"({"error":"invalid_client"})");
        std::optional<std::string> token = Plain(code) ? oauth_.Exchange(kind, code, clientId, now) : std::nullopt;
        if (!token) return Reply(400, R"({"error":"invalid_grant"})");
        engine::Json reply = engine::JsonParse(ClientTokenReply(*token)).value;
        reply["refresh_token"] = RandomKey(32);
        return Reply(200, engine::JsonDump(reply));
    }
    if (!post && path == (google ? "/userinfo/v2/me" : "/api/v8/users/@me")) {
        const std::string& header = context.request.authorization;
        const std::string bearer = "Bearer ";
        // The scheme must match exactly, with its capital letter and one blank.
        if (header.rfind(bearer, 0) != 0) return Reply(401, R"({"error":"no token"})");
        std::optional<ProviderUser> user = oauth_.TokenUser(kind, header.substr(bearer.size()), now);
        if (!user) return Reply(401, R"({"error":"invalid token"})");
        // The two providers name the flag differently, "verified_email" and "verified". Only id,
        // address and flag come from the signed-in user; the rest is fixed test data.
        if (google)
            return Reply(200, engine::JsonDump(engine::Json{{"id", user->id}, {"name", "Test Player"},
                                                            {"email", user->email}, {"verified_email", user->verified},
                                                            {"given_name", "Test"}, {"family_name", "Player"},
                                                            {"picture", ""}, {"locale", "en"}}));
        return Reply(200, engine::JsonDump(engine::Json{{"id", user->id}, {"username", "testplayer"},
                                                        {"email", user->email}, {"discriminator", "0"},
                                                        {"avatar", ""}, {"verified", user->verified}, {"flags", 0},
                                                        {"banner", ""}, {"accent_color", 0}, {"premium_type", 0},
                                                        {"public_flags", 0}}));
    }
    return Reply(404, "not found");
}

}  // namespace vantor::accounts
