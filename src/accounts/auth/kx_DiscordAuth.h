/*
 * Declares the Discord variant of the browser sign-in. The base class owns the flow and its state;
 * this class answers its questions about addresses, forms and the profile. Values such as the
 * client id come from the settings loaded in Awake.
 */
#pragma once
// Discord sign-in through the system browser; the code exchange goes through the account
// backend, which holds the client secret.

#include "accounts/auth/kx_BrowserOauth.h"

namespace Vantor {

class kx_DiscordAuth : public kx_BrowserOauth {
public:
    // Joined between the Discord host and "/users/@me" for the profile address, so it starts with
    // a slash and ends without one.
    static constexpr const char* API_ENDPOINT = "/api/v8";
    bool alwaysPromptConsent = false;
    UserData user;  // the last profile read

    void Awake() override;

protected:
    AuthenticationType Type() const override { return AuthenticationType::Discord; }
    const char* ProviderName() const override { return "Discord"; }
    const char* MissingClientWarning() const override {
        return "Discord Client ID or Client Secret values hasn't been assigned yet.";
    }
    std::string ConfiguredClientId() const override { return providers.DiscordClientId; }
    std::string AuthorizationUrl() const override;
    SignwellForm CodeForm() const override;
    SignwellForm ExchangeForm() const override;
    std::string ProfileUrl() const override;
    // Uses the token type of the reply and falls back to "Bearer" when it is empty, so the header
    // reads "Bearer abc" for the token "abc".
    std::string AuthorizationHeader() const override {
        return (tokenResult.token_type.empty() ? std::string("Bearer") : tokenResult.token_type) + " " +
               tokenResult.access_token;
    }
    bool ReadProfile(const std::string& text, CustomAuthCredentials& credentials) override;
    void UnreadableProfile(const std::string& text) override;
    std::string ReturnPage() const override;
};

}  // namespace Vantor
