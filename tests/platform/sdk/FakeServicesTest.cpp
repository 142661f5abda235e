/*
 * Checks that the scripted replacements for ads, store, wallet, analytics, sign-in and sharing
 * behave as a test sets them up. Most calls do not answer directly: their callbacks wait in one
 * shared CallbackQueue until Poll runs them, so a test sets the script, makes the call, polls and
 * then compares. What the services record, such as call counts, events and purchases, can be read
 * without polling. The last test covers a callback whose service is destroyed before the queue
 * runs.
 */
#include "platform/sdk/FakeAds.h"
#include "platform/sdk/FakeAnalytics.h"
#include "platform/sdk/FakeAttribution.h"
#include "platform/sdk/FakeGamesLauncher.h"
#include "platform/sdk/FakeSignIn.h"
#include "platform/sdk/FakeStore.h"
#include "platform/sdk/ShareSheet.h"
#include "platform/sdk/WalletRelay.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class FakeServicesTest : public ::testing::Test {
protected:
    // Shared with the services, so it is still there to run after one of them has been destroyed.
    std::shared_ptr<CallbackQueue> queue = CallbackQueue::Create();
    void Poll() { queue->RunPending(); }
};

TEST_F(FakeServicesTest, RewardedAdLifecycleFollowsTheScript) {
    FakeAdsService ads(queue);
    bool initialised = false;
    ads.Initialize([&] { initialised = true; });
    EXPECT_FALSE(initialised);  // never inside the call
    Poll();
    EXPECT_TRUE(initialised);

    std::shared_ptr<FullScreenAd> ad;
    ads.LoadRewarded("unit-reward", [&](std::shared_ptr<FullScreenAd> loaded, const AdError* error) {
        EXPECT_EQ(error, nullptr);
        ad = loaded;
    });
    Poll();
    ASSERT_TRUE(ad && ad->CanShowAd());

    std::vector<std::string> events;
    ad->onOpened = [&] { events.push_back("opened"); };
    ad->onRewardEarned = [&](const AdReward& r) { events.push_back("reward " + r.type); };
    ad->onClosed = [&] { events.push_back("closed"); };
    // Closing early means that opened and closed arrive but the reward callback does not.
    ads.showOutcome = FakeShowOutcome::ClosedEarly;
    ad->Show();
    // Show uses up the ad at once, even before its callbacks have run.
    EXPECT_FALSE(ad->CanShowAd());
    EXPECT_TRUE(events.empty());
    Poll();
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));

    ads.FailNextLoad({3, "No fill"});
    std::string failure;
    ads.LoadRewarded("unit-reward", [&](std::shared_ptr<FullScreenAd> loaded, const AdError* error) {
        EXPECT_EQ(loaded, nullptr);
        // The error pointer is null on success, as the first load checked, so it is tested before
        // it is read.
        failure = error ? error->message : "";
    });
    Poll();
    EXPECT_EQ(failure, "No fill");
    // Failed loads count too: one that succeeded plus one that failed.
    EXPECT_EQ(ads.CallCount("LoadRewarded:unit-reward"), 2u);
}

TEST_F(FakeServicesTest, StoreKeepsPendingPurchasesUntilConfirmedAndRedeliversThem) {
    FakeStoreService store(queue);
    StoreProduct coins;
    coins.id = "com.brentwick.korvane.5000";
    coins.localizedTitle = "5000 Coins";
    coins.localizedPriceString = "$4.99";
    coins.localizedPrice = 4.99;
    store.AddProduct(coins);
    store.purchaseFailures["com.brentwick.korvane.10000"] = PurchaseFailureReason::UserCancelled;
    std::vector<std::string> delivered;
    std::vector<PurchaseFailureReason> failed;
    StoreListener listener;
    listener.processPurchase = [&](const StoreProduct& p) {
        delivered.push_back(p.id + " " + p.transactionId);
        // Pending keeps the purchase open, so the store holds on to it until
        // ConfirmPendingPurchase is called.
        return PurchaseProcessingResult::Pending;
    };
    listener.onPurchaseFailed = [&](const StoreProduct&, PurchaseFailureReason r) { failed.push_back(r); };
    store.Initialize({{"com.brentwick.korvane.5000"}, {"com.brentwick.korvane.10000"}}, listener);
    Poll();
    ASSERT_TRUE(store.isInitialized());
    ASSERT_NE(store.FindProduct("com.brentwick.korvane.5000"), nullptr);
    EXPECT_EQ(store.FindProduct("com.brentwick.korvane.5000")->localizedPriceString, "$4.99");

    store.InitiatePurchase("com.brentwick.korvane.5000");
    store.InitiatePurchase("com.brentwick.korvane.50000");  // unknown to the store
    Poll();
    ASSERT_EQ(delivered.size(), 1u);
    // The unknown product goes to the failure callback and leaves no pending purchase behind, so
    // the count below stays at one.
    EXPECT_EQ(failed, (std::vector<PurchaseFailureReason>{PurchaseFailureReason::ProductUnavailable}));
    EXPECT_EQ(store.pendingPurchases().size(), 1u);
    EXPECT_FALSE(store.pendingPurchases()[0].receipt.empty());

    store.Initialize({{"com.brentwick.korvane.5000"}}, listener);  // next start: delivered again
    Poll();
    ASSERT_EQ(delivered.size(), 2u);
    // The delivered text includes the transaction id, so equality means the redelivery carries the
    // same id and a receiver can tell it from a new purchase.
    EXPECT_EQ(delivered[1], delivered[0]);
    store.ConfirmPendingPurchase("com.brentwick.korvane.5000");
    EXPECT_TRUE(store.pendingPurchases().empty());
    EXPECT_EQ(store.confirmedPurchases().size(), 1u);
}

TEST_F(FakeServicesTest, WalletRelayAnswersOrTimesOutAfterTheLimitOnly) {
    FakeWalletRelay relay(queue);
    std::vector<std::string> keys;
    relay.Connect([&](const std::string& key) { keys.push_back(key); });
    // Set after the first Connect but before Poll. The first call still gets its key, so the
    // outcome is fixed when Connect is called, not when the callback runs.
    relay.refuses = true;
    relay.Connect([&](const std::string& key) { keys.push_back(key); });
    Poll();
    EXPECT_EQ(keys, (std::vector<std::string>{relay.publicKey, ""}));

    relay.neverAnswers = true;
    relay.Connect([&](const std::string& key) { keys.push_back("late:" + key); });
    // Stops one second short of the limit, where the callback must not have run: keys still holds
    // the two earlier answers. The further second below reaches the limit exactly, and that is
    // enough to end the wait.
    relay.AdvanceTime(IWalletRelay::kTimeLimitSeconds - 1.0);
    Poll();
    EXPECT_EQ(keys.size(), 2u);
    relay.AdvanceTime(1.0);
    Poll();
    EXPECT_EQ(keys.back(), "late:");
}

TEST_F(FakeServicesTest, SmallerStandInsRecordCallsAndAnswerAsScripted) {
    FakeAnalyticsService analytics(queue);
    analytics.dependencyResult = {true, DependencyStatus::UnavailableMissing};
    // Starts with a different value from the scripted one, so the check below passes only if the
    // callback ran.
    DependencyStatus status = DependencyStatus::Available;
    analytics.CheckAndFixDependencies([&](const DependencyCheckResult& r) { status = r.status; });
    EXPECT_TRUE(analytics.LogEvent("join_room", {{"room_players", "players_8"}}).ok);
    analytics.failSends = true;
    EXPECT_FALSE(analytics.LogEvent("click_store").ok);
    Poll();
    EXPECT_EQ(status, DependencyStatus::UnavailableMissing);
    // The failed click_store send is not recorded; just join_room is.
    ASSERT_EQ(analytics.events().size(), 1u);
    EXPECT_EQ(analytics.events()[0].parameters[0].second, "players_8");

    FakeAttributionService attribution(queue);
    attribution.deferredDeeplink = std::optional<std::string>{};  // a notice without a URL
    int notices = 0;
    // Starts as true, so the false expected below can only come from the callback, which runs once
    // and carries no URL.
    bool hadUrl = true;
    attribution.Initialize({"sdk-key", "production", "1", "secret", [&](const std::optional<std::string>& url) {
                                ++notices;
                                hadUrl = url.has_value();
                            }});
    Poll();
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(hadUrl);
    EXPECT_TRUE(attribution.secretConfigured());

    FakeFacebookLogin facebook(queue);
    // The id has 28 digits, more than a 64-bit integer can hold, so it has to stay text.
    facebook.nextLogin.accessToken = FacebookAccessToken{"1234567890123456789012345678", "token"};
    // Replies are looked up by the request text, so GraphGet below passes exactly the same string.
    facebook.graphReplies["/me?fields=first_name,last_name,email"] = {true, {}, R"({"first_name":"A"})"};
    std::string user, graph;
    // Reads the token without a check, which works because nextLogin was given one above.
    facebook.LogInWithReadPermissions({"email"}, [&](const FacebookLoginResult& r) { user = r.accessToken->userId; });
    facebook.GraphGet("/me?fields=first_name,last_name,email", [&](const FacebookGraphResult& r) { graph = r.rawResult; });
    Poll();
    EXPECT_EQ(user.size(), 28u);
    EXPECT_EQ(graph, R"({"first_name":"A"})");

    FakePlayGames games(queue);
    games.knownAchievements = {"CgkI_win_match", "CgkI_veteran"};
    bool unlockedBeforeSignIn = true;
    // Reported before Authenticate, so it fails and CgkI_win_match stays locked. The report after
    // sign-in counts, and the list below shows just the second achievement as completed.
    games.ReportProgress("CgkI_win_match", 100.0, [&](bool ok) { unlockedBeforeSignIn = ok; });
    games.Authenticate({});
    games.ReportProgress("CgkI_veteran", 100.0, {});
    std::vector<PlayGamesAchievement> list;
    games.LoadAchievements([&](const std::vector<PlayGamesAchievement>& l) { list = l; });
    Poll();
    EXPECT_FALSE(unlockedBeforeSignIn);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FALSE(list[0].completed);
    EXPECT_TRUE(list[1].completed);

    FakeShareSheet share(queue);
    share.result = ShareResult::NotShared;
    ShareResult shared = ShareResult::Unknown;
    share.Share({{"/tmp/sharedImage.png"}, "Let's celebrate my victory together!", "text"},
                [&](ShareResult r, const std::string&) { shared = r; });
    Poll();
    EXPECT_EQ(shared, ShareResult::NotShared);

    FakeGamesLauncher launcher(queue);
    // A user without a wallet is still fetched successfully; callers have to check the wallet on
    // its own.
    launcher.user = LauncherUser{"u1", "Nick", ""};
    bool fetched = false;
    launcher.FetchUser([&](bool ok) { fetched = ok; });
    Poll();
    EXPECT_TRUE(fetched);
    EXPECT_TRUE(launcher.currentUser()->wallet.empty());
}

TEST_F(FakeServicesTest, CallbacksOfADestroyedStandInAreDropped) {
    int calls = 0;
    {
        // The inner scope destroys the service while its callback is still queued. Poll then has
        // to skip that callback, or calls would become 1.
        FakeShareSheet share(queue);
        share.Share({}, [&](ShareResult, const std::string&) { ++calls; });
    }
    Poll();
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace engine
