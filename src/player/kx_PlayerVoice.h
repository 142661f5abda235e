#pragma once
// The player's voice switches: on the own player it listens to the touch
// controls' transmit button (without effect) and passes the push-to-talk
// flag to the touch controls. No voice is recorded, sent or played here.

#include "foundation/events/kx_Event.h"
#include "foundation/update/kx_Behaviour.h"

namespace Vantor {

class kx_PlayerVoice : public kx_Behaviour {
    KX_BEHAVIOUR(kx_PlayerVoice)
public:
    void OnEnable() override;
    void OnDisable() override;

    void OnPushToTalkChange(bool active);
    void OnMuteChange(bool) {}

private:
    kx_ListenerId m_transmit = 0;
};

}  // namespace Vantor
