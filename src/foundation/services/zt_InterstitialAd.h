/*
 * Declares a component that owns at most one loaded ad; ShowInterstitialAd() needs an earlier
 * LoadInterstitialAd() whose callback has delivered.
 */
#pragma once
// An interstitial ad, loaded on request and shown once.

#include <functional>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/sdk/Ads.h"

namespace Vantor {

class zt_InterstitialAd : public engine::Behaviour {
public:
    // Receives true when the ad closed and false when it failed to open.
    std::function<void(bool)> interstitalClosed;

    void LoadInterstitialAd();
    void ShowInterstitialAd(std::function<void(bool)> handler);
    bool IsAdLoaded() const { return ad_ && ad_->CanShowAd(); }

    void OnDestroy() override;

private:
    void Closed(bool result);
    std::shared_ptr<engine::FullScreenAd> ad_;
    // Number of the latest load request; callbacks carrying an older number are discarded.
    int loadGeneration_ = 0;
};

}  // namespace Vantor
