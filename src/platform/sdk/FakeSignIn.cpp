/*
 * Answers the sign-in calls from results set beforehand. Each method that answers through a
 * callback records the call and settles its answer and state at once, leaving only the callback to
 * Deliver, so changing a result afterwards affects later calls only. A call without a callback is
 * still recorded and still changes state. The Play Games part also keeps an authenticated flag
 * that governs its server code, progress reports and achievement list.
 */
#include "platform/sdk/FakeSignIn.h"

namespace engine {

void FakeGoogleSignIn::Configure(const GoogleSignInConfig& config) {
    Record("Configure");
    config_ = config;
}

void FakeGoogleSignIn::SignIn(std::function<void(const GoogleSignInResult&)> callback) {
    Record("SignIn");
    if (callback) Deliver([callback = std::move(callback), result = nextResult] { callback(result); });
}

void FakePlayGames::Authenticate(std::function<void(SignInStatus)> callback) {
    Record("Authenticate");
    const SignInStatus status = authenticateResult;
    // Changes before the callback is delivered; an attempt that fails also ends an earlier
    // success.
    authenticated_ = status == SignInStatus::Success;
    if (callback) Deliver([callback = std::move(callback), status] { callback(status); });
}

void FakePlayGames::RequestServerSideAccess(bool forceRefreshToken, std::function<void(const std::string&)> callback) {
    Record(forceRefreshToken ? "RequestServerSideAccess:refresh" : "RequestServerSideAccess");
    // Without authentication the callback still runs, with an empty code.
    const std::string code = authenticated_ ? serverAuthCode : std::string();
    if (callback) Deliver([callback = std::move(callback), code] { callback(code); });
}

void FakePlayGames::ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> callback) {
    Record("ReportProgress:" + achievementId);
    const bool accepted = authenticated_;
    // A report of 99.9 is accepted but unlocks nothing; 100 unlocks, and lower reports later do
    // not lock it again.
    if (accepted && percent >= 100.0) unlocked_.insert(achievementId);
    if (callback) Deliver([callback = std::move(callback), accepted] { callback(accepted); });
}

void FakePlayGames::LoadAchievements(std::function<void(const std::vector<PlayGamesAchievement>&)> callback) {
    Record("LoadAchievements");
    std::vector<PlayGamesAchievement> list;
    if (authenticated_) {
        // Lists knownAchievements only, so an id unlocked by ReportProgress but missing there does
        // not appear.
        for (const auto& id : knownAchievements) {
            const bool done = unlocked(id);
            list.push_back({id, done, done ? 100.0 : 0.0});
        }
    }
    if (callback) Deliver([callback = std::move(callback), list = std::move(list)] { callback(list); });
}

void FakeAuthBridge::SignInWithPlayGamesCode(const std::string& serverAuthCode,
                                             std::function<void(const BridgeSignInResult&)> callback) {
    Record("SignInWithPlayGamesCode:" + serverAuthCode);
    if (callback) Deliver([callback = std::move(callback), result = nextResult] { callback(result); });
}

void FakeFacebookLogin::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) {
    Record("Init");
    // onInitComplete is delivered even when this is false, so a caller has to check
    // isInitialized().
    initialized_ = initSucceeds;
    (void)onHideGame;
    if (onInitComplete) Deliver(std::move(onInitComplete));
}

void FakeFacebookLogin::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                 std::function<void(const FacebookLoginResult&)> callback) {
    std::string joined;
    // The comma goes in only once joined has text: "email" and "user_friends" give
    // "email,user_friends".
    for (const auto& permission : permissions) joined += (joined.empty() ? "" : ",") + permission;
    Record("LogInWithReadPermissions:" + joined);
    if (callback) Deliver([callback = std::move(callback), result = nextLogin] { callback(result); });
}

void FakeFacebookLogin::GraphGet(const std::string& path, std::function<void(const FacebookGraphResult&)> callback) {
    Record("GraphGet:" + path);
    auto it = graphReplies.find(path);
    FacebookGraphResult result;
    // The path must match a key exactly; an unscripted path gets a default result with an error.
    if (it != graphReplies.end()) result = it->second;
    else result.error = "no reply";
    if (callback) Deliver([callback = std::move(callback), result = std::move(result)] { callback(result); });
}

void FakeAppleSignIn::SignIn(std::function<void(const AppleSignInResult&)> callback) {
    Record("SignIn");
    AppleSignInResult result = nextResult;
    if (!supported) {
        // Starting from a fresh result keeps anything set in nextResult out of the refusal.
        result = AppleSignInResult{};
        result.error = "not supported";
    }
    if (callback) Deliver([callback = std::move(callback), result = std::move(result)] { callback(result); });
}

}  // namespace engine
