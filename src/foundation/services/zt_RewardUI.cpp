/*
 * Keeps a button and its label in step with the rewarded ad. Enabling subscribes to the ad's
 * ready, not-ready and closed events and disabling removes those listeners. Without an ad manager
 * or a rewarded ad, nothing is subscribed and the display is left as it was.
 */
#include "foundation/services/zt_RewardUI.h"

#include "foundation/services/zt_AdManager.h"

namespace Vantor {

void zt_RewardUI::Awake() {
    // Registered under fixed names so they can be invoked by name; renaming the strings breaks
    // such calls.
    RegisterMethod("IsLoading", [this] { IsLoading(); });
    RegisterMethod("ReadyToPlay", [this] { ReadyToPlay(); });
}

void zt_RewardUI::IsLoading() { engine::Debug::Log("IS LOADING"); }
void zt_RewardUI::ReadyToPlay() { engine::Debug::Log("READY TO PLAY"); }

void zt_RewardUI::ShowReady(bool ready) {
    if (button) button->SetInteractable(ready);
    if (message) message->SetText(ready ? "Watch Ads" : "Ads Loading");
}

void zt_RewardUI::OnEnable() {
    zt_AdManager* manager = zt_AdManager::Instance();
    if (!manager || !manager->rewardAd) return;
    zt_RewardAd* ad = manager->rewardAd.get();
    // Remembered because the listener ids belong to this ad, and OnDisable() must remove them from
    // the same one.
    subscribedTo_ = ad;
    engine::Ref<zt_RewardUI> self(this);
    readyId_ = ad->RewardAdIsReady.AddListener([self] {
        if (self) self->ShowReady(true);
    });
    notReadyId_ = ad->RewardAdIsNotReady.AddListener([self] {
        if (self) self->ShowReady(false);
    });
    closedId_ = ad->RewardClosed.AddListener([self](bool) {
        if (self) self->ShowReady(false);
    });
    // The events report only later changes, so the present state is applied once by hand.
    ShowReady(ad->IsAdLoaded());
}

void zt_RewardUI::OnDisable() {
    if (zt_RewardAd* ad = subscribedTo_.get()) {
        ad->RewardAdIsReady.RemoveListener(readyId_);
        ad->RewardAdIsNotReady.RemoveListener(notReadyId_);
        ad->RewardClosed.RemoveListener(closedId_);
    }
    subscribedTo_.reset();
}

}  // namespace Vantor
