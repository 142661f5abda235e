/*
 * Plays the part of an ads SDK: a load hands out an ad or a queued error, and showing an ad runs a
 * scripted sequence of its callbacks. Load settles the result at the call and passes it to
 * Deliver, so the caller hears it later. Each ad keeps a weak link to its service, through which
 * Show and Destroy record themselves. An ad can be shown once, and not after Destroy.
 */
#include "platform/sdk/FakeAds.h"

namespace engine {

class FakeAdsService::Ad final : public FullScreenAd, public std::enable_shared_from_this<Ad> {
public:
    Ad(std::weak_ptr<FakeAdsService*> owner, AdFormat format, std::string unit)
        : owner_(std::move(owner)), format_(format), unit_(std::move(unit)) {}

    AdFormat format() const override { return format_; }
    const std::string& adUnitId() const override { return unit_; }
    std::string responseInfo() const override { return "FakeAdsService response for " + unit_; }
    bool CanShowAd() const override { return !shown_ && !destroyed_; }

    void Show() override {
        auto owner = owner_.lock();
        if (!owner) return;
        FakeAdsService& service = **owner;
        // Recorded before the check, so a refused second Show still counts as a call.
        service.Record("Show:" + unit_);
        if (!CanShowAd()) return;
        shown_ = true;
        // The script is copied now; changing showOutcome before the callbacks run does not affect
        // this show.
        const FakeShowOutcome outcome = service.showOutcome;
        const AdReward reward = service.reward;
        const AdValue value = service.paidValue;
        // Held weakly, so an ad its holder has released stays silent.
        std::weak_ptr<Ad> weak = shared_from_this();
        service.Deliver([weak, outcome, reward, value] {
            auto self = weak.lock();
            if (!self || self->destroyed_) return;
            if (outcome == FakeShowOutcome::FailsToOpen) {
                if (self->onFailedToOpen) self->onFailedToOpen(AdError{1, "Ad failed to show full screen content"});
                return;
            }
            if (self->onOpened) self->onOpened();
            if (self->onImpression) self->onImpression();
            if (self->onPaid) self->onPaid(value);
            // An interstitial with the default RewardThenClosed outcome skips the reward and goes
            // from paid to closed.
            if (outcome == FakeShowOutcome::RewardThenClosed && self->format_ == AdFormat::Rewarded &&
                self->onRewardEarned) {
                self->onRewardEarned(reward);
            }
            if (self->onClosed) self->onClosed();
        });
    }

    void Destroy() override {
        if (auto owner = owner_.lock()) (*owner)->Record("Destroy:" + unit_);
        destroyed_ = true;
    }

private:
    std::weak_ptr<FakeAdsService*> owner_;
    AdFormat format_;
    std::string unit_;
    bool shown_ = false;
    bool destroyed_ = false;
};

void FakeAdsService::Initialize(std::function<void()> onInitializationComplete) {
    Record("Initialize");
    // In this case isInitialized() stays false and the callback is not called.
    if (!initializeCompletes) return;
    initialized_ = true;
    if (onInitializationComplete) Deliver(std::move(onInitializationComplete));
}

void FakeAdsService::LoadRewarded(const std::string& adUnitId, LoadCallback callback) {
    Record("LoadRewarded:" + adUnitId);
    Load(AdFormat::Rewarded, adUnitId, std::move(callback));
}

void FakeAdsService::LoadInterstitial(const std::string& adUnitId, LoadCallback callback) {
    Record("LoadInterstitial:" + adUnitId);
    Load(AdFormat::Interstitial, adUnitId, std::move(callback));
}

void FakeAdsService::Load(AdFormat format, const std::string& adUnitId, LoadCallback callback) {
    if (!callback) return;
    // One queued failure is used per load, oldest first; a load without a callback has returned
    // above and uses none.
    if (!loadFailures_.empty()) {
        AdError error = std::move(loadFailures_.front());
        loadFailures_.pop_front();
        // The callback gets a pointer to the copy inside the closure, so a receiver that needs the
        // error later must copy it.
        Deliver([callback = std::move(callback), error] { callback(nullptr, &error); });
        return;
    }
    auto ad = std::make_shared<Ad>(self_, format, adUnitId);
    Deliver([callback = std::move(callback), ad] { callback(ad, nullptr); });
}

}  // namespace engine
