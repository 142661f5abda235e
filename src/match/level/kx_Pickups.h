#pragma once
// The pickups of a map: armour kits, medical kits and ammunition boxes. Each
// acts when the local player's collider enters its trigger, gives its effect
// to the local player through the event bus, then hides itself for everybody
// until its respawn (autoRespawn) or destroys itself for everybody. A client
// that may not switch the item takes nothing from it: otherwise it could take
// the item again and again, since the item never goes away for it.

#include <memory>

#include "match/level/kx_NetworkItem.h"

namespace engine {
class AudioClip;
class Collider;
}  // namespace engine

namespace Vantor {

class kx_PlayerHealthManagerBase;

class kx_PickupItem : public kx_NetworkItem {
public:
    bool autoRespawn = false;
    float respawnAfter = 5;

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    // Applies the effect to the local player; false leaves the item where it is.
    virtual bool Apply(engine::Collider& other) = 0;
    static kx_PlayerHealthManagerBase* HealthOf(engine::Collider& other);
};

class kx_ArmorKit : public kx_PickupItem {
public:
    int armor = 25;

protected:
    bool Apply(engine::Collider& other) override;
};

class kx_MedicalKit : public kx_PickupItem {
public:
    int health = 25;

protected:
    bool Apply(engine::Collider& other) override;
};

class kx_Ammo : public kx_PickupItem {
public:
    kx_Ammo() { respawnAfter = 0; }
    bool isGlobal = true;
    int ForGun = 0;
    int Bullets = 30;
    int Projectiles = 2;
    std::shared_ptr<engine::AudioClip> PickSound;

protected:
    bool Apply(engine::Collider& other) override;
};

}  // namespace Vantor
