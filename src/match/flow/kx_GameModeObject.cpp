/*
 * Switches the map object on only when the client is connected, in a room, and the room's mode
 * equals m_GameMode.
 */
#include "match/flow/kx_GameModeObject.h"

namespace Vantor {

void kx_GameModeObject::Awake() {
    if (!isConnected() || !engine::net::Network().InRoom()) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(GetGameMode() == m_GameMode);
}

}  // namespace Vantor
