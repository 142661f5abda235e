/*
 * Keeps one interstitial ad in hand and reports the outcome of a show to a one-time handler. A
 * load drops the current ad and requests another, and its callback stores the result and wires the
 * ad's events. When a shown ad closes or fails to open, Closed() hands over the result and starts
 * the next load. A failed load is logged and not retried here.
 */
#include "foundation/services/zt_InterstitialAd.h"

#include "foundation/services/Ads_Data.h"
#include "foundation/services/SdkServices.h"

namespace Vantor {

void zt_InterstitialAd::LoadInterstitialAd() {
    if (ad_) {
        ad_->Destroy();
        ad_.reset();
    }
    engine::Debug::Log("Loading the interstitial ad.");
    // The number taken here identifies this request. If another load starts or the component is
    // destroyed first, loadGeneration_ moves on and the late callback no longer matches.
    const int generation = ++loadGeneration_;
    engine::Ref<zt_InterstitialAd> self(this);
    SdkServices::Ads().LoadInterstitial(
        Ads_Data::Instance()->INTERSTITIAL_ID_ANDROID,
        [self, generation](std::shared_ptr<engine::FullScreenAd> ad, const engine::AdError* error) {
            zt_InterstitialAd* me = self.get();
            // A late ad is destroyed rather than stored, because nothing would own it or it would
            // replace a newer one.
            if (!me || generation != me->loadGeneration_) {
                if (ad) ad->Destroy();
                return;
            }
            if (!ad || error) {
                engine::Debug::LogError("interstitial ad failed to load an ad with error : " +
                                        (error ? error->message : std::string("no ad")));
                return;
            }
            engine::Debug::Log("Interstitial ad loaded with response : " + ad->responseInfo());
            me->ad_ = ad;
            ad->onPaid = [](const engine::AdValue& value) {
                engine::Debug::LogFormat("Interstitial ad paid {0} {1}.", value.valueMicros, value.currencyCode);
            };
            ad->onImpression = [] { engine::Debug::Log("Interstitial ad recorded an impression."); };
            ad->onClicked = [] { engine::Debug::Log("Interstitial ad was clicked."); };
            ad->onOpened = [] { engine::Debug::Log("Interstitial ad full screen content opened."); };
            ad->onClosed = [self] {
                if (zt_InterstitialAd* m = self.get()) m->Closed(true);
            };
            ad->onFailedToOpen = [self](const engine::AdError& e) {
                if (zt_InterstitialAd* m = self.get()) m->Closed(false);
                engine::Debug::LogError("Interstitial ad failed to open full screen content with error : " +
                                        e.message);
            };
        });
}

void zt_InterstitialAd::Closed(bool result) {
    // The handler is moved out and the member cleared before the call, so a handler runs at most
    // once and may set a new one without it being wiped afterwards.
    auto handler = std::move(interstitalClosed);
    interstitalClosed = nullptr;
    if (handler) handler(result);
    LoadInterstitialAd();
}

void zt_InterstitialAd::ShowInterstitialAd(std::function<void(bool)> handler) {
    if (IsAdLoaded()) {
        engine::Debug::Log("Showing interstitial ad.");
        interstitalClosed = std::move(handler);
        ad_->Show();
        return;
    }
    // With no ad ready the handler gets false at once; the request is not queued and no load is
    // started.
    if (handler) handler(false);
    engine::Debug::LogError("Interstitial ad is not ready yet.");
}

void zt_InterstitialAd::OnDestroy() {
    // Makes any load still under way stale.
    ++loadGeneration_;
    if (ad_) ad_->Destroy();
    ad_.reset();
}

}  // namespace Vantor
