#pragma once
// The persistent ad manager: initialises the ads SDK when "Ad Data" enables
// ads and keeps one rewarded ad loaded.

#include "foundation/services/zt_InterstitialAd.h"
#include "foundation/services/zt_RewardAd.h"
#include "platform/core/Engine.h"

namespace Vantor {

class zt_AdManager : public engine::Behaviour {
public:
    static zt_AdManager* Instance();

    engine::Ref<zt_InterstitialAd> interstitialAd;
    engine::Ref<zt_RewardAd> rewardAd;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Vantor
