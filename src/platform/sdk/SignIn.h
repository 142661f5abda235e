#pragma once
// Sign-in SDKs of outside identity providers: Google sign-in, Google Play
// Games (with achievements) and its authentication bridge, Facebook login,
// Sign in with Apple. Completions arrive on the client's thread.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class SignInStatus { Success, Canceled, Failed };

// Google sign-in -----------------------------------------------------------------
struct GoogleSignInConfig {
    std::string webClientId;
    bool requestEmail = true;
    bool requestIdToken = true;
    bool useGameSignIn = false;
};

struct GoogleUser {
    std::string userId;
    std::string email;
    std::string displayName;
    std::string idToken;
};

struct GoogleSignInResult {
    SignInStatus status = SignInStatus::Failed;
    GoogleUser user;
    std::string errorStatus;   // the SDK's status name, when it failed with one
    std::string errorMessage;  // empty when the failure carries no SDK error
};

class IGoogleSignIn {
public:
    virtual ~IGoogleSignIn() = default;
    virtual void Configure(const GoogleSignInConfig& config) = 0;
    virtual void SignIn(std::function<void(const GoogleSignInResult&)> callback) = 0;
    virtual void SignOut() = 0;
};

// Play Games ---------------------------------------------------------------------
struct PlayGamesAchievement {
    std::string id;
    bool completed = false;
    double percentCompleted = 0.0;
};

class IPlayGames {
public:
    virtual ~IPlayGames() = default;
    virtual void Activate() = 0;
    virtual void Authenticate(std::function<void(SignInStatus)> callback) = 0;
    virtual bool isAuthenticated() const = 0;
    // A server authorization code for the backend (empty on failure).
    virtual void RequestServerSideAccess(bool forceRefreshToken, std::function<void(const std::string& code)> callback) = 0;
    // Reports progress (100 unlocks); the callback hears whether the service accepted it.
    virtual void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> callback) = 0;
    virtual void LoadAchievements(std::function<void(const std::vector<PlayGamesAchievement>&)> callback) = 0;
    virtual void ShowAchievementsUI() = 0;
};

// The hosted authentication bridge that turns a Play Games code into a user.
struct BridgeUser {
    std::string userId;
    std::string email;
};

struct BridgeSignInResult {
    SignInStatus status = SignInStatus::Failed;  // Failed: the task faulted
    BridgeUser user;
    std::string error;
};

class IAuthBridge {
public:
    virtual ~IAuthBridge() = default;
    virtual void SignInWithPlayGamesCode(const std::string& serverAuthCode,
                                         std::function<void(const BridgeSignInResult&)> callback) = 0;
};

// Facebook -------------------------------------------------------------------------
struct FacebookAccessToken {
    std::string userId;
    std::string tokenString;
};

struct FacebookLoginResult {
    bool cancelled = false;
    std::string error;
    std::optional<FacebookAccessToken> accessToken;  // set when a user is logged in
};

struct FacebookGraphResult {
    bool ok = false;
    std::string error;
    std::string rawResult;  // the JSON reply
};

class IFacebookLogin {
public:
    virtual ~IFacebookLogin() = default;
    virtual bool isInitialized() const = 0;
    // onHideGame(false) while the SDK's own screen covers the game, (true) when it is shown again.
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideGame) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          std::function<void(const FacebookLoginResult&)> callback) = 0;
    virtual void GraphGet(const std::string& path, std::function<void(const FacebookGraphResult&)> callback) = 0;
};

// Apple ------------------------------------------------------------------------------
struct AppleSignInResult {
    SignInStatus status = SignInStatus::Failed;
    std::string userId;
    std::string email;
    std::string identityToken;
    std::string error;
};

class IAppleSignIn {
public:
    virtual ~IAppleSignIn() = default;
    virtual bool isSupported() const = 0;
    virtual void SignIn(std::function<void(const AppleSignInResult&)> callback) = 0;
};

}  // namespace engine
