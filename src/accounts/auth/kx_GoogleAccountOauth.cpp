/*
 * Supplies the Google side of the browser sign-in. Three hosts are used in turn: one for the
 * consent page, one for the token address and one for the profile. The base class runs the flow
 * and fills oauthPass, accessCode and the token before the methods that need them.
 */
#include "accounts/auth/kx_GoogleAccountOauth.h"

#include "accounts/auth/kx_Signwell.h"
#include "platform/core/Log.h"

namespace Vantor {

std::string kx_GoogleAccountOauth::ReturnPage() const {
    const kx_SignwellDataBase* settings = SignwellSettings();
    return (settings ? settings->GetPhpFolder() : std::string()) + "g-oauth.php";
}

std::string kx_GoogleAccountOauth::AuthorizationUrl() const {
    return providers.GoogleHost(providers.GoogleAuthHost) + "/o/oauth2/v2/auth?scope=email%20profile&client_id=" +
           clientID + "&redirect_uri=" + ReturnPage() + "&response_type=code&state=" + oauthPass;
}

// Type 2 asks for the code stored under the state; the exchange below uses type 0.
SignwellForm kx_GoogleAccountOauth::CodeForm() const {
    SignwellForm form;
    form.AddField("type", "2");
    form.AddField("state", oauthPass);
    return form;
}

SignwellForm kx_GoogleAccountOauth::ExchangeForm() const {
    SignwellForm form;
    form.AddField("type", "0");
    // The form carries the whole token address as one field, and the account server receives it
    // from there. The redirect address must equal the one sent to the consent page, so both come
    // from ReturnPage.
    form.AddField("url", providers.GoogleHost(providers.GoogleTokenHost) + "/token?code=" + accessCode +
                             "&client_id=" + clientID + "&redirect_uri=" + ReturnPage() +
                             "&grant_type=authorization_code");
    return form;
}

std::string kx_GoogleAccountOauth::ProfileUrl() const {
    return providers.GoogleHost(providers.GoogleApiHost) + "/userinfo/v2/me";
}

bool kx_GoogleAccountOauth::ReadProfile(const std::string& text, CustomAuthCredentials& credentials) {
    std::optional<GoogleAccountProfile> read = GoogleAccountProfile::Read(text);
    if (!read) return false;
    profile = *read;
    // The Google id fills both the unique id and the user name; Read has already refused a reply
    // without an id.
    credentials.UniqueID = profile.id;
    credentials.UserName = profile.id;
    credentials.Email = profile.email;
    return true;
}

void kx_GoogleAccountOauth::UnreadableProfile(const std::string& text) {
    engine::Debug::LogError("The Google profile reply is not a profile.");
    // The reply is also shown to the player, through the sign-in's log text.
    if (kx_Signwell* login = kx_Signwell::Instance()) login->SetLogText(text);
}

}  // namespace Vantor
