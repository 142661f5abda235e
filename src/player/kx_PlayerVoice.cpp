/*
 * Holds a transmit listener from enable to disable and forwards push-to-talk changes, both for the
 * own player only.
 */
#include "player/kx_PlayerVoice.h"

#include "player/input/kx_TouchHelper.h"

namespace Vantor {

void kx_PlayerVoice::OnEnable() {
    kx_Behaviour::OnEnable();
    if (isMine() && m_transmit == 0) m_transmit = kx_TouchHelper::OnTransmit.Add(this, [](bool) {});
}

void kx_PlayerVoice::OnDisable() {
    // Removal goes by the stored id alone and does not ask isMine again.
    if (m_transmit != 0) kx_TouchHelper::OnTransmit.Remove(m_transmit);
    m_transmit = 0;
    kx_Behaviour::OnDisable();
}

void kx_PlayerVoice::OnPushToTalkChange(bool active) {
    if (!isMine()) return;
    if (kx_TouchHelper* touch = kx_TouchHelper::Instance()) touch->OnPushToTalkChange(active);
}

}  // namespace Vantor
