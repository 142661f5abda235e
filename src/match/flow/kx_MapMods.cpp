/*
 * Gives the local player's equipped guns infinite ammunition at each local spawn, provided
 * infinityAmmo is set at that moment.
 */
#include "match/flow/kx_MapMods.h"

#include "foundation/events/kx_EventHandler.h"
#include "match/flow/kx_GameManager.h"
#include "player/kx_PlayerReferences.h"
#include "weapons/guns/kx_GunManager.h"

namespace Vantor {

// The callback captures this, so OnDisable must remove it by the kept id.
void kx_MapMods::OnEnable() {
    spawnListener_ = kx_EventHandler::onLocalPlayerSpawn.Add(this, [this] { OnLocalSpawn(); });
}

void kx_MapMods::OnDisable() { kx_EventHandler::onLocalPlayerSpawn.Remove(spawnListener_); }

void kx_MapMods::OnLocalSpawn() {
    if (!infinityAmmo) return;
    kx_GameManager* manager = kx_GameManager::Instance();
    kx_PlayerReferences* player = manager ? manager->LocalPlayerReferences.get() : nullptr;
    // A missing manager, player or gun manager ends the chain quietly and nothing is changed.
    if (kx_GunManager* guns = player ? player->gunManager.get() : nullptr) guns->SetInfinityAmmoToAllEquippeds(true);
}

}  // namespace Vantor
