#pragma once
// Scriptable stand-ins of the sign-in SDKs: each answers with the result the
// test set, at the next poll, and records its calls.

#include "platform/sdk/FakeService.h"
#include "platform/sdk/SignIn.h"

#include <map>
#include <set>

namespace engine {

class FakeGoogleSignIn : public IGoogleSignIn, public FakeService {
public:
    using FakeService::FakeService;
    void Configure(const GoogleSignInConfig& config) override;
    void SignIn(std::function<void(const GoogleSignInResult&)> callback) override;
    // Only recorded; config_ and nextResult stay as they are.
    void SignOut() override { Record("SignOut"); }

    // The last configuration given; a default one before Configure.
    const GoogleSignInConfig& config() const { return config_; }
    GoogleSignInResult nextResult;

private:
    GoogleSignInConfig config_;
};

class FakePlayGames : public IPlayGames, public FakeService {
public:
    using FakeService::FakeService;
    void Activate() override { Record("Activate"); }
    void Authenticate(std::function<void(SignInStatus)> callback) override;
    bool isAuthenticated() const override { return authenticated_; }
    void RequestServerSideAccess(bool forceRefreshToken, std::function<void(const std::string&)> callback) override;
    void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> callback) override;
    void LoadAchievements(std::function<void(const std::vector<PlayGamesAchievement>&)> callback) override;
    void ShowAchievementsUI() override { Record("ShowAchievementsUI"); }

    // Looks at the accepted reports so far, whether or not still authenticated, and also for ids
    // outside knownAchievements.
    bool unlocked(const std::string& achievementId) const { return unlocked_.count(achievementId) > 0; }

    // Any value but Success leaves the service unauthenticated.
    SignInStatus authenticateResult = SignInStatus::Success;
    // Given out for both plain and refresh requests; forceRefreshToken changes only the call log
    // entry.
    std::string serverAuthCode = "fake-server-auth-code";
    std::vector<std::string> knownAchievements;  // what LoadAchievements lists (with their state)

private:
    bool authenticated_ = false;
    std::set<std::string> unlocked_;
};

class FakeAuthBridge : public IAuthBridge, public FakeService {
public:
    using FakeService::FakeService;
    // The code shows only in the call log; it does not influence the answer.
    void SignInWithPlayGamesCode(const std::string& serverAuthCode,
                                 std::function<void(const BridgeSignInResult&)> callback) override;
    BridgeSignInResult nextResult;
};

class FakeFacebookLogin : public IFacebookLogin, public FakeService {
public:
    using FakeService::FakeService;
    bool isInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) override;
    void ActivateApp() override { Record("ActivateApp"); }
    // Answers nextLogin whether or not Init has run; the order shows only in calls().
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const FacebookLoginResult&)> callback) override;
    void GraphGet(const std::string& path, std::function<void(const FacebookGraphResult&)> callback) override;

    bool initSucceeds = true;
    FacebookLoginResult nextLogin;
    std::map<std::string, FacebookGraphResult> graphReplies;  // by path; others fail

private:
    bool initialized_ = false;
};

class FakeAppleSignIn : public IAppleSignIn, public FakeService {
public:
    using FakeService::FakeService;
    bool isSupported() const override { return supported; }
    void SignIn(std::function<void(const AppleSignInResult&)> callback) override;

    // Off by default, so SignIn answers "not supported" until a test turns it on.
    bool supported = false;
    AppleSignInResult nextResult;
};

}  // namespace engine
