/*
 * Adapts kx_BrowserOauth to Google by overriding its protected hooks, so the base can ask for the
 * client id, addresses, forms and profile handling without knowing which provider it serves.
 */
#pragma once
// Google sign-in through the system browser.

#include "accounts/auth/kx_BrowserOauth.h"

namespace Vantor {

class kx_GoogleAccountOauth : public kx_BrowserOauth {
public:
    GoogleAccountProfile profile;  // the last profile read

protected:
    AuthenticationType Type() const override { return AuthenticationType::Google; }
    const char* ProviderName() const override { return "Google"; }
    const char* MissingClientWarning() const override {
        return "Goggle Client ID or Client Secret values hasn't been assigned yet.";
    }
    std::string ConfiguredClientId() const override { return providers.GoogleClientId; }
    std::string AuthorizationUrl() const override;
    SignwellForm CodeForm() const override;
    SignwellForm ExchangeForm() const override;
    std::string ProfileUrl() const override;
    // Built from tokenResult at the moment of the call, so the access token must already be stored
    // there; the space after Bearer belongs to the header's syntax.
    std::string AuthorizationHeader() const override { return "Bearer " + tokenResult.access_token; }
    bool ReadProfile(const std::string& text, CustomAuthCredentials& credentials) override;
    void UnreadableProfile(const std::string& text) override;
    std::string ReturnPage() const override;
};

}  // namespace Vantor
