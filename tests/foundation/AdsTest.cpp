// Rewarded and interstitial ads over the ads SDK stand-in.

#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "foundation/services/SdkServices.h"
#include "foundation/services/zt_AdManager.h"
#include "foundation/services/zt_RewardUI.h"

using namespace Vantor;

namespace {

// Drives the rewarded and interstitial ads of zt_AdManager against a fake ads service whose show
// outcomes and load failures are set by the tests. SetUp supplies the unit ids, creates the
// manager and runs frames until a rewarded ad is loaded, so the tests start from a ready ad. Show
// calls report through Record into the results list, and frames have to pass before the outcome of
// a real show arrives, while a refused show answers at once. The fake's call counts reveal loads
// and destroyed ads that the callbacks do not.
class AdsTest : public vantor_test::ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        // The unit ids have to be in place before the manager is created, because its start-up
        // already loads the rewarded unit.
        UseData({{"Ad Data", R"({"enableAds": true, "REWARD_ID_ANDROID": "unit-reward",
                                 "INTERSTITIAL_ID_ANDROID": "unit-inter"})"}});
        fake = SdkServices::FakeAds();
        ASSERT_NE(fake, nullptr);
        manager = engine::GameObject::Create("Ads")->AddComponent<zt_AdManager>();
        Frames(3);  // start, initialisation notice, load notice
        ASSERT_TRUE(manager->rewardAd->IsAdLoaded());
    }
    std::vector<bool> results;
    std::function<void(bool)> Record() {
        return [this](bool paid) { results.push_back(paid); };
    }
    engine::FakeAdsService* fake = nullptr;
    zt_AdManager* manager = nullptr;
};

TEST_F(AdsTest, StartUpInitialisesAndLoadsOneRewardedAd) {
    EXPECT_EQ(zt_AdManager::Instance(), manager);
    EXPECT_EQ(fake->CallCount("Initialize"), 1u);
    EXPECT_EQ(fake->CallCount("LoadRewarded:unit-reward"), 1u);
    // Start-up does not load an interstitial; the last test has to ask for one itself.
    EXPECT_EQ(fake->CallCount("LoadInterstitial:unit-inter"), 0u);
}

TEST_F(AdsTest, PaysOnlyWhenTheRewardCameBeforeTheClose) {
    fake->showOutcome = engine::FakeShowOutcome::ClosedEarly;
    manager->rewardAd->ShowRewardedAd(Record());
    Frames(3);
    EXPECT_EQ(results, std::vector<bool>{false});

    Frames(2);  // the next ad has loaded
    fake->showOutcome = engine::FakeShowOutcome::RewardThenClosed;
    manager->rewardAd->ShowRewardedAd(Record());
    client.Tick(1.0f / 60);  // the close notice arrives; the result waits a frame
    // The single entry is still the false from the first show: the reward is not reported in the
    // frame that brings the close notice.
    EXPECT_EQ(results.size(), 1u);
    Frames(2);
    EXPECT_EQ(results, (std::vector<bool>{false, true}));

    Frames(2);
    fake->showOutcome = engine::FakeShowOutcome::FailsToOpen;
    manager->rewardAd->ShowRewardedAd(Record());
    Frames(3);
    EXPECT_EQ(results, (std::vector<bool>{false, true, false}));
    // One load from SetUp plus one after each of the three shows makes 4, so a show that fails to
    // open also triggers a reload.
    EXPECT_EQ(fake->CallCount("LoadRewarded:unit-reward"), 4u);  // one reload after every show
}

TEST_F(AdsTest, ASecondShowWhileShowingIsRefusedAndKeepsTheAdOnScreen) {
    std::vector<bool> second;
    manager->rewardAd->ShowRewardedAd(Record());
    manager->rewardAd->ShowRewardedAd([&](bool paid) { second.push_back(paid); });
    EXPECT_EQ(second, std::vector<bool>{false});  // at once
    manager->rewardAd->LoadRewardedAd();             // nor does a reload cut it short
    // A reload that dropped the current ad would count as a destroy of this unit.
    EXPECT_EQ(fake->CallCount("Destroy:unit-reward"), 0u);
    Frames(3);
    EXPECT_EQ(results, std::vector<bool>{true});  // the first show still pays
    EXPECT_EQ(second, std::vector<bool>{false});
}

TEST_F(AdsTest, ShowWithoutALoadedAdAnswersFalseOnceAndLoads) {
    // Only the next load fails. It also replaces the ad loaded in SetUp, so afterwards no ad is
    // ready.
    fake->FailNextLoad({3, "No fill"});
    engine::LogCapture log;
    manager->rewardAd->LoadRewardedAd();
    Frames(2);
    EXPECT_EQ(log.Count("Rewarded ad failed to load an ad with error : No fill", 2), 1);
    ASSERT_FALSE(manager->rewardAd->IsAdLoaded());

    engine::GameObject* buttonObject = engine::GameObject::Create("Watch");
    // The object stays inactive while its fields are filled, so the component is not enabled
    // before its button and message exist. Activating it then shows the loading text without a
    // frame passing.
    buttonObject->SetActive(false);
    auto* ui = buttonObject->AddComponent<zt_RewardUI>();
    ui->button = buttonObject->AddComponent<engine::ui::Button>();
    ui->message = buttonObject->AddComponent<engine::ui::Text>();
    buttonObject->SetActive(true);
    EXPECT_EQ(ui->message->text(), "Ads Loading");

    // Earlier loads are counted first, so the check below sees only the load started by this show.
    const std::size_t loads = fake->CallCount("LoadRewarded:unit-reward");
    manager->rewardAd->ShowRewardedAd(Record());
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(fake->CallCount("LoadRewarded:unit-reward"), loads + 1);
    Frames(3);
    // The ad that has loaded meanwhile must not produce a second answer for the show already
    // refused.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(ui->message->text(), "Watch Ads");
    EXPECT_TRUE(ui->button->interactable());
}

TEST_F(AdsTest, InterstitialNotReadyAnswersFalse) {
    engine::LogCapture log;
    manager->interstitialAd->ShowInterstitialAd(Record());
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(log.Count("Interstitial ad is not ready yet.", 2), 1);
    // The refused show is followed by an explicit load, and two frames later the same call pays.
    manager->interstitialAd->LoadInterstitialAd();
    Frames(2);
    manager->interstitialAd->ShowInterstitialAd(Record());
    Frames(2);
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
}

}  // namespace
