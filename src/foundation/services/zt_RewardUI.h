#pragma once
// Labels a "watch an ad" button with the rewarded ad's state.

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Vantor {

class zt_RewardAd;

class zt_RewardUI : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Text> message;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void IsLoading();
    void ReadyToPlay();

private:
    void ShowReady(bool ready);
    engine::Ref<zt_RewardAd> subscribedTo_;
    int readyId_ = 0;
    int notReadyId_ = 0;
    int closedId_ = 0;
};

}  // namespace Vantor
