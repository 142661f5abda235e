/*
 * Subscribes to the reload event while enabled and plays a one-shot line on it; a listener id of 0
 * means unsubscribed, which prevents double subscription.
 */
#include "foundation/audio/DialogSystem.h"

#include "foundation/events/kx_EventHandler.h"

namespace Vantor {

void DialogSystem::OnEnable() {
    if (listener_ != 0) return;
    listener_ = kx_EventHandler::onReload.Add(this, [this] {
        if (audioSource && reloading) audioSource->PlayOneShot(reloading);
    });
}

void DialogSystem::OnDisable() {
    if (listener_ != 0) kx_EventHandler::onReload.Remove(listener_);
    listener_ = 0;
}

}  // namespace Vantor
