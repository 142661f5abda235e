/*
 * Keeps the first manager alive across scene changes and starts the ads SDK. Awake finds or adds
 * both ad components, so they exist before Start's callback loads the rewarded ad.
 */
#include "foundation/services/zt_AdManager.h"

#include "foundation/services/Ads_Data.h"
#include "foundation/services/SdkServices.h"

namespace Vantor {

namespace {
thread_local engine::Ref<zt_AdManager> t_instance;
}

zt_AdManager* zt_AdManager::Instance() { return t_instance.get(); }

void zt_AdManager::Awake() {
    if (!t_instance) {
        t_instance = this;
        engine::DontDestroyOnLoad(gameObject());
    }
    rewardAd = GetComponent<zt_RewardAd>();
    if (!rewardAd) rewardAd = gameObject()->AddComponent<zt_RewardAd>();
    interstitialAd = GetComponent<zt_InterstitialAd>();
    if (!interstitialAd) interstitialAd = gameObject()->AddComponent<zt_InterstitialAd>();
}

void zt_AdManager::Start() {
    if (!Ads_Data::Instance()->enableAds) return;
    // The callback may run after this manager is gone, so it holds a Ref and checks it first.
    engine::Ref<zt_AdManager> self(this);
    SdkServices::Ads().Initialize([self] {
        if (zt_AdManager* me = self.get(); me && me->rewardAd) me->rewardAd->LoadRewardedAd();
    });
}

void zt_AdManager::OnDestroy() {
    // A later manager's destruction must leave the first one registered.
    if (t_instance.get() == this) t_instance.reset();
}

}  // namespace Vantor
