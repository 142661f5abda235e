#pragma once
// The sign-in through the system browser (OAuth 2.0 authorization code), shared by Google and
// Discord: idle, waiting for the browser, checking the code, exchanging it, reading the profile,
// then the credentials go to kx_Signwell::Authenticate. The provider's specifics (addresses,
// requests, profile reply) are the subclass's.

#include <string>

#include "accounts/auth/OAuthRecords.h"
#include "accounts/backend/kx_SignwellBase.h"
#include "foundation/events/kx_Event.h"
#include "platform/core/Routine.h"

namespace Vantor {

class kx_BrowserOauth : public kx_SignwellBase {
public:
    std::string clientID;
    std::string accountProfile;  // the last profile reply
    TokenResult tokenResult;     // the last token reply
    std::string accessCode;      // the last authorization code
    bool isWaiting = false;
    std::string oauthPass;       // the state of the running flow
    bool checkingCode = false;

    // The length of the state: it is the bearer key of the code on the account server.
    static constexpr int kStateLength = 32;

    // Starts the flow when the type is this component's.
    void RequestOauth(AuthenticationType type);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The application regained (true) or lost the focus.
    void OnApplicationFocus(bool focus);

protected:
    virtual AuthenticationType Type() const = 0;
    virtual const char* ProviderName() const = 0;  // "Google", "Discord"
    virtual const char* MissingClientWarning() const = 0;
    virtual std::string ConfiguredClientId() const = 0;
    virtual std::string AuthorizationUrl() const = 0;
    // The code request's form (plain fields).
    virtual SignwellForm CodeForm() const = 0;
    virtual SignwellForm ExchangeForm() const = 0;
    virtual std::string ProfileUrl() const = 0;
    virtual std::string AuthorizationHeader() const = 0;
    // Fills the credentials from the profile reply; false when it is not a profile.
    virtual bool ReadProfile(const std::string& text, CustomAuthCredentials& credentials) = 0;
    // What the component does with a reply it cannot read as a profile.
    virtual void UnreadableProfile(const std::string& text) = 0;
    // The return page of the account server for this provider.
    virtual std::string ReturnPage() const = 0;

    OAuthProviders providers;

private:
    engine::Routine FetchCode();
    engine::Routine Exchange();
    engine::Routine ReadProfileRoutine();
    void HideLoading();
    bool FullLogs() const;

    kx_ListenerId listener_ = 0;
    int focusListener_ = 0;
    bool listening_ = false;
};

}  // namespace Vantor
