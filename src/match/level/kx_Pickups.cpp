/*
 * Runs the same sequence for each kind of pickup: check the player and the right to switch the
 * item, try Apply, then respawn or destroy. Apply decides whether the item is used up, and the
 * health and armour themselves are changed by whoever handles the dispatched events.
 */
#include "match/level/kx_Pickups.h"

#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_Extensions.h"
#include "match/level/kx_ItemManagerBase.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "player/health/kx_PlayerHealthManagerBase.h"

namespace Vantor {

kx_PlayerHealthManagerBase* kx_PickupItem::HealthOf(engine::Collider& other) {
    // The collider may sit on a child of the player, so the component is looked up on the root.
    engine::Transform* root = other.transform()->root();
    return root ? root->GetComponent<kx_PlayerHealthManagerBase>() : nullptr;
}

void kx_PickupItem::OnTriggerEnter(engine::Collider& other) {
    if (!isInitializated || !kx_Extensions::isLocalPlayerCollider(&other)) return;
    if (!isAuthorized()) return;
    if (!Apply(other)) return;
    if (autoRespawn) {
        if (kx_ItemManagerBase* manager = kx_ItemManagerBase::Instance()) manager->RespawnAfter(this, respawnAfter);
    } else {
        DestroySync();
    }
}

bool kx_ArmorKit::Apply(engine::Collider& other) {
    kx_PlayerHealthManagerBase* h = HealthOf(other);
    // A player at full armour leaves the kit for later.
    if (!h || h->GetArmor() >= h->GetMaxArmor()) return false;
    kx_EventHandler::DispatchPickUpArmor(armor);
    return true;
}

bool kx_MedicalKit::Apply(engine::Collider& other) {
    kx_PlayerHealthManagerBase* h = HealthOf(other);
    if (!h || h->GetHealth() >= h->GetMaxHealth()) return false;
    kx_EventHandler::DispatchPickUpHealth(health);
    return true;
}

bool kx_Ammo::Apply(engine::Collider&) {
    // For global ammunition -1 replaces the gun number; a false answer keeps the box and skips the
    // sound.
    if (!kx_EventHandler::OnAmmo(Bullets, Projectiles, isGlobal ? -1 : ForGun)) return false;
    if (PickSound) engine::AudioSource::PlayClipAtPoint(PickSound, transform()->position(), 1.0f);
    return true;
}

}  // namespace Vantor
