/*
 * Runs the rewarded ad through load, show and result. Loading raises the not-ready event first and
 * the ready event once an ad is stored. Showing sets showing_, the ad's callbacks record the
 * reward and the end of the show, and OnShowEnded() settles one result, normally delivered a frame
 * later by DeliverResult(), which then loads the next ad. showing_ blocks new loads and shows
 * until that delivery.
 */
#include "foundation/services/zt_RewardAd.h"

#include "foundation/services/Ads_Data.h"
#include "foundation/services/SdkServices.h"
#include "platform/text/Format.h"

namespace Vantor {

// An ad on screen does not count as loaded, whatever CanShowAd() answers.
bool zt_RewardAd::IsAdLoaded() const { return ad_ && !showing_ && ad_->CanShowAd(); }

void zt_RewardAd::LoadRewardedAd() {
    if (showing_) {
        // The ad on screen stays; its result reloads once it has been delivered.
        engine::Debug::Log("A rewarded ad is showing; the next one loads after it.");
        return;
    }
    RewardAdIsNotReady.Invoke();
    if (ad_) {
        ad_->Destroy();
        ad_.reset();
    }
    engine::Debug::Log("Loading the rewarded ad.");
    // Ties the callback to this request; a later load or OnDestroy() raises loadGeneration_ and
    // makes it stale.
    const int generation = ++loadGeneration_;
    engine::Ref<zt_RewardAd> self(this);
    SdkServices::Ads().LoadRewarded(
        Ads_Data::Instance()->REWARD_ID_ANDROID,
        [self, generation](std::shared_ptr<engine::FullScreenAd> ad, const engine::AdError* error) {
            zt_RewardAd* me = self.get();
            if (!me) {
                if (ad) ad->Destroy();
                return;
            }
            // Checked before the generation, so a superseded request that failed is still logged.
            if (!ad || error) {
                engine::Debug::LogError("Rewarded ad failed to load an ad with error : " +
                                        (error ? error->message : std::string("no ad")));
                return;
            }
            if (generation != me->loadGeneration_) {  // a newer load replaced this one
                ad->Destroy();
                return;
            }
            engine::Debug::Log("Rewarded ad loaded with response : " + ad->responseInfo());
            me->ad_ = ad;
            ad->onPaid = [](const engine::AdValue& value) {
                engine::Debug::LogFormat("Rewarded ad paid {0} {1}.", value.valueMicros, value.currencyCode);
            };
            ad->onImpression = [] { engine::Debug::Log("Rewarded ad recorded an impression."); };
            ad->onClicked = [] { engine::Debug::Log("Rewarded ad was clicked."); };
            ad->onOpened = [] { engine::Debug::Log("Rewarded ad full screen content opened."); };
            ad->onRewardEarned = [self](const engine::AdReward& reward) {
                engine::Debug::LogFormat("Rewarded ad rewarded the user. Type: {0}, amount: {1}.", reward.type,
                                         reward.amount);
                // The notice only sets a flag. The payout is decided when the show ends, and a
                // notice outside a show is ignored.
                if (zt_RewardAd* m = self.get(); m && m->showing_) m->rewardEarned_ = true;
            };
            ad->onClosed = [self] {
                if (zt_RewardAd* m = self.get()) m->OnShowEnded(true);
            };
            ad->onFailedToOpen = [self](const engine::AdError& e) {
                engine::Debug::LogError("Rewarded ad failed to open full screen content with error : " + e.message);
                if (zt_RewardAd* m = self.get()) m->OnShowEnded(false);
            };
            me->RewardAdIsReady.Invoke();
        });
}

void zt_RewardAd::ShowRewardedAd(std::function<void(bool)> handler) {
    if (showing_) {
        // The ad on screen keeps running and keeps its own handler.
        engine::Debug::LogWarning("A rewarded ad is already showing; this request is refused.");
        if (handler) handler(false);
        return;
    }
    if (IsAdLoaded()) {
        // Listeners left from the previous show are removed so that an old handler cannot receive
        // this show's result.
        RewardClosed.RemoveAllListeners();
        if (handler) RewardClosed.AddListener(std::move(handler));
        // Both flags are set before Show(), since the ad's callbacks test showing_ and an earlier
        // reward must not carry over.
        showing_ = true;
        rewardEarned_ = false;
        ad_->Show();
        return;
    }
    // The request is not held until the new ad arrives: a load starts and the caller is told false
    // straight away.
    LoadRewardedAd();
    if (handler) handler(false);
}

// Called for both closing and failing to open. A reward followed by a close gives true; a close
// without a reward, or a failure to open, gives false.
void zt_RewardAd::OnShowEnded(bool closed) {
    if (!showing_ || resultPending_) return;  // one result per show
    resultPending_ = true;
    // Fixed here, so a reward notice that arrives while delivery is waiting for the next frame
    // does not change the result.
    const bool paid = closed && rewardEarned_;
    if (closed && !rewardEarned_) engine::Debug::Log("Rewarded ad closed before its reward; nothing is granted.");
    // The routine is used only while the component is active and enabled; otherwise the result is
    // delivered within this call.
    if (gameObject()->activeInHierarchy() && enabled()) {
        StartCoroutine(DeliverResult(paid));
    } else {
        showing_ = false;
        resultPending_ = false;
        RewardClosed.Invoke(paid);
    }
}

engine::Routine zt_RewardAd::DeliverResult(bool result) {
    co_await engine::NextFrame();
    // Cleared before the listeners run, so one of them may ask for another show. If it starts one,
    // LoadRewardedAd() below sees showing_ and leaves that ad alone.
    showing_ = false;
    resultPending_ = false;
    RewardClosed.Invoke(result);
    LoadRewardedAd();
}

void zt_RewardAd::OnDestroy() {
    ++loadGeneration_;
    // An ad still on screen is not destroyed here; only this component's hold on it is released.
    if (ad_ && !showing_) ad_->Destroy();
    ad_.reset();
}

}  // namespace Vantor
