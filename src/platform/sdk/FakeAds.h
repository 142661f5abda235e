#pragma once

#include "platform/sdk/Ads.h"
#include "platform/sdk/FakeService.h"

#include <deque>
#include <optional>

namespace engine {

// What the stand-in ad does when shown.
enum class FakeShowOutcome {
    RewardThenClosed,  // opened, impression, reward earned, closed
    ClosedEarly,       // opened, impression, closed without a reward
    FailsToOpen,       // failed to open
};

// Scriptable ads SDK. Loads succeed unless a failure is queued with
// FailNextLoad; shows follow showOutcome. Calls are recorded as
// "Initialize", "LoadRewarded:<unit>", "LoadInterstitial:<unit>",
// "Show:<unit>", "Destroy:<unit>".
class FakeAdsService : public IAdsService, public FakeService {
public:
    using FakeService::FakeService;

    void Initialize(std::function<void()> onInitializationComplete) override;
    bool isInitialized() const override { return initialized_; }
    void LoadRewarded(const std::string& adUnitId, LoadCallback callback) override;
    void LoadInterstitial(const std::string& adUnitId, LoadCallback callback) override;

    // Script --------------------------------------------------------------------
    bool initializeCompletes = true;
    FakeShowOutcome showOutcome = FakeShowOutcome::RewardThenClosed;
    AdReward reward{"coins", 1.0};
    AdValue paidValue{1500, "USD"};
    void FailNextLoad(AdError error) { loadFailures_.push_back(std::move(error)); }

private:
    class Ad;
    void Load(AdFormat format, const std::string& adUnitId, LoadCallback callback);

    // Ads reach their service through this; it expires with the service.
    std::shared_ptr<FakeAdsService*> self_ = std::make_shared<FakeAdsService*>(this);
    bool initialized_ = false;
    std::deque<AdError> loadFailures_;
};

}  // namespace engine
