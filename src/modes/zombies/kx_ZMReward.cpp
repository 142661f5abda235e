/*
 * Gives the local player health or ammo when they touch a dropped reward. The network
 * instantiation data supplies the object's name and the zombie kind, and the kind selects the
 * amounts from the settings. Each physics step then looks for the local player's collider until
 * Pickup succeeds. A successful pickup hides the reward at once on this machine and leaves the
 * removal of the object to the spawner, which is told again from OnDestroy.
 */
#include "modes/zombies/kx_ZMReward.h"

#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_Extensions.h"
#include "modes/zombies/kx_ZMRewardSpawner.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "player/health/kx_PlayerHealthManagerBase.h"
#include "player/kx_PlayerReferences.h"
#include "weapons/guns/kx_GunManager.h"

namespace Vantor {

kx_GunManager* kx_ZMReward::GunManager() {
    kx_PlayerReferences* local = kx_Vantor::LocalPlayerReferences();
    return local ? local->gunManager.get() : nullptr;
}

kx_PlayerHealthManagerBase* kx_ZMReward::HealthManager() {
    kx_PlayerReferences* local = kx_Vantor::LocalPlayerReferences();
    return local ? local->playerHealthManager.get() : nullptr;
}

void kx_ZMReward::OnNetworkInstantiate(const engine::net::MessageInfo& info) {
    const engine::net::NetworkView* view = networkView();
    const engine::net::NetArray* data = view ? &view->instantiationData() : nullptr;
    // The size is tested before the entries are read. A reward that fails here is not reported to
    // the spawner as arrived, but it can still be picked up, with the amounts of its preset kind.
    if (!data || data->size() < 2 || !(*data)[0].Is<std::string>() || !(*data)[1].Is<std::int32_t>()) {
        engine::Debug::LogWarningFormat("Reward from actor {0} without its name and kind: it stays unnamed.",
                                        info.senderActor);
        return;
    }
    gameObject()->SetName(*(*data)[0].Get<std::string>());
    const std::int32_t type = *(*data)[1].Get<std::int32_t>();
    // The number comes from the network, so it is checked before the cast: 2 gives Normal, while
    // -1 or 7 falls back to Base.
    zombieType = type >= 0 && type <= static_cast<std::int32_t>(ZombieType::Boss) ? static_cast<ZombieType>(type)
                                                                                  : ZombieType::Base;
    if (kx_ZMRewardSpawner* spawner = kx_ZMRewardSpawner::Instance()) spawner->OnArrival(*this);
}

void kx_ZMReward::OnFixedUpdate() {
    if (taken_) return;
    // The box query takes half extents, so reach is the full size of the box: a reach of 2 along
    // an axis extends 1 to each side. Trigger colliders are included.
    for (engine::Collider* other : engine::Physics::OverlapBox(transform()->position(), reach * 0.5f,
                                                              engine::Quaternion::identity(), engine::Physics::AllLayers,
                                                              engine::QueryTriggerInteraction::Collide))
        if (kx_Extensions::isLocalPlayerCollider(other)) {
            Pickup();
            // One attempt per step is enough, even when several of the player's colliders overlap.
            // If Pickup refuses, the next step tries again while the player stands there.
            return;
        }
}

bool kx_ZMReward::Pickup() {
    if (taken_) return false;
    kx_GunManager* guns = GunManager();
    kx_PlayerHealthManagerBase* health = HealthManager();
    // Both managers are required whichever item this is, so nothing is taken while the local
    // player has no body in the scene.
    if (!guns || !health) return false;
    engine::Debug::Log("Ammo added to " + std::to_string(guns->currentWeaponIndex));
    kx_ZMRewardSpawner* spawner = kx_ZMRewardSpawner::Instance();
    // Without a spawner the settings are loaded directly, so the reward still works.
    const auto settings = spawner ? spawner->Settings() : kx_ZombieWaveSurvivalSettings::Load();
    if (!settings) return false;
    if (rewardItem == RewardItem::Health) {
        // At full health the reward stays where it is and can be taken later, once the player is
        // hurt.
        if (health->GetHealth() >= health->GetMaxHealth()) return false;
        kx_EventHandler::DispatchPickUpHealth(settings->GetHealth(zombieType));
    } else {
        const bool accepted = kx_EventHandler::OnAmmo(settings->GetBullet(zombieType), settings->GetProjectile(zombieType),
                                                      guns->GetCurrentGunID());
        if (accepted && !settings->pickSound.empty())
            engine::AudioSource::PlayClipAtPoint(engine::AudioClip::Create(settings->pickSound, 0.5f),
                                                 transform()->position(), 1.0f);
    }
    // Taken here, whatever the master client answers: it is never taken twice on this machine.
    Hide();
    if (spawner) {
        ++spawner->rewardsTaken;
        // The object is named by the name from its instantiation data, which ties this request to
        // the same reward on the other machines.
        spawner->DeleteObject(gameObject()->name());
    }
    return true;
}

void kx_ZMReward::Hide() {
    // This flag is what ends pickups; below, only the renderers are switched off, and the object
    // itself lives on until it is destroyed.
    taken_ = true;
    for (engine::Renderer* renderer : GetComponentsInChildren<engine::Renderer>(true)) renderer->SetEnabled(false);
}

void kx_ZMReward::OnDestroy() {
    // Runs for every reward that goes away, taken or not, so the spawner does not keep an entry
    // for a destroyed object.
    if (kx_ZMRewardSpawner* spawner = kx_ZMRewardSpawner::Instance())
        spawner->OnRemoved(gameObject()->name(), gameObject());
    kx_Behaviour::OnDestroy();
}

}  // namespace Vantor
