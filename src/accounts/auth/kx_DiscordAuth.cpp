/*
 * Supplies the Discord side of the browser sign-in: the consent page's address, the two forms for
 * the account server and the reading of the profile. The base class calls these in flow order, so
 * oauthPass is set before the address is built, accessCode before the exchange form and the token
 * before the profile request.
 */
#include "accounts/auth/kx_DiscordAuth.h"

#include "platform/core/Log.h"
#include "platform/data/UrlEncoding.h"

namespace Vantor {


void kx_DiscordAuth::Awake() {
    kx_BrowserOauth::Awake();
    // The base call above loads the providers this reads. Either switch is enough to ask for
    // consent each time.
    alwaysPromptConsent = alwaysPromptConsent || providers.alwaysPromptConsent;
}

std::string kx_DiscordAuth::ReturnPage() const {
    const kx_SignwellDataBase* settings = SignwellSettings();
    return (settings ? settings->GetPhpFolder() : std::string()) + "discord-oauth.php";
}

std::string kx_DiscordAuth::AuthorizationUrl() const {
    // The return page is percent-encoded because it is itself an address inside a query; the
    // scope's "%20" is already encoded.
    return providers.Discord() + "/api/oauth2/authorize?response_type=code&client_id=" + clientID +
           "&scope=identify%20email&state=" + oauthPass + "&redirect_uri=" + engine::UrlEncodeComponent(ReturnPage()) +
           "&prompt=" + (alwaysPromptConsent ? "consent" : "none");
}

SignwellForm kx_DiscordAuth::CodeForm() const {
    SignwellForm form;
    form.AddField("type", "3");
    form.AddField("state", oauthPass);
    form.AddField("dbname", "discordSessions");
    return form;
}

SignwellForm kx_DiscordAuth::ExchangeForm() const {
    SignwellForm form;
    form.AddField("type", "1");
    form.AddField("code", accessCode);
    form.AddField("state", oauthPass);
    form.AddField("client_id", clientID);
    return form;
}

std::string kx_DiscordAuth::ProfileUrl() const { return providers.Discord() + API_ENDPOINT + "/users/@me"; }

bool kx_DiscordAuth::ReadProfile(const std::string& text, CustomAuthCredentials& credentials) {
    std::optional<UserData> read = UserData::Read(text);
    if (!read) return false;
    user = *read;
    credentials.UniqueID = user.id;
    // Both the unique id and the user name are the Discord id; the display name stays in `user`.
    credentials.UserName = user.id;
    credentials.Email = user.email;
    return true;
}

void kx_DiscordAuth::UnreadableProfile(const std::string& text) {
    engine::Debug::LogWarning("The Discord profile reply is not a profile: " + text);
}

}  // namespace Vantor
