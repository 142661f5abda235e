#pragma once
// The rewarded ad: kept loaded, shown on request, one result per show.
// A show pays (true) only when the ad's reward notice came before it closed.

#include <functional>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/sdk/Ads.h"
#include "platform/ui/UIEvent.h"

namespace Vantor {

class zt_RewardAd : public engine::Behaviour {
public:
    engine::ui::UIEvent<bool> RewardClosed;
    engine::ui::UIEvent<> RewardAdIsReady;
    engine::ui::UIEvent<> RewardAdIsNotReady;

    // The handler receives exactly one result.
    void ShowRewardedAd(std::function<void(bool)> handler);
    bool IsAdLoaded() const;
    bool isShowing() const { return showing_; }
    void LoadRewardedAd();

    void OnDestroy() override;

private:
    engine::Routine DeliverResult(bool result);
    void OnShowEnded(bool closed);

    std::shared_ptr<engine::FullScreenAd> ad_;
    bool showing_ = false;
    bool rewardEarned_ = false;
    bool resultPending_ = false;
    int loadGeneration_ = 0;
};

}  // namespace Vantor
