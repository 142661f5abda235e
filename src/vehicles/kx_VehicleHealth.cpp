/*
 * Keeps a vehicle's health in step between machines and runs its cycle of wreck and respawn.
 * ReceiveDamage sends a hit, OnReceiveDamage applies it where it arrives, and health under 1 leads
 * to OnVehicleDestroyed, which deals with the occupants and then either removes the vehicle or
 * wrecks it, sets off the blast and starts a timer. The manager's Utilizable flag marks a wreck
 * and makes both damage methods drop further hits. The occupants must be handled before Wreck,
 * because it resets the seat state that KillPlayer reads.
 */
#include "vehicles/kx_VehicleHealth.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/net/VantorPlayer.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "foundation/pool/kx_ObjectPoolingBase.h"
#include "match/hud/kx_CrosshairBase.h"
#include "match/hud/kx_DamageIndicatorBase.h"
#include "platform/core/Engine.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkService.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "player/health/DamageData.h"
#include "player/health/kx_DamageGuard.h"
#include "player/health/kx_PlayerHealthManagerBase.h"
#include "player/kx_PlayerReferences.h"
#include "vehicles/kx_VehicleManager.h"
#include "vehicles/seats/kx_VehicleSeats.h"
#include "vehicles/seats/kx_VehicleSettings.h"
#include "vehicles/seats/kx_VehicleTriggersManager.h"
#include "vehicles/seats/kx_VehicleUI.h"
#include "weapons/projectiles/BulletData.h"
#include "weapons/projectiles/kx_ExplosionBase.h"

namespace Vantor::Runtime::Vehicles {

using LocalVehicleState = Internal::Vehicles::LocalVehicleState;
using VehicleState = Internal::Vehicles::VehicleState;

void kx_VehicleHealth::Awake() {
    kx_Behaviour::Awake();
    CurrentHealth = static_cast<float>(vehicleHealth);
    if (engine::ParticleSystem* smoke = damageParticle.get()) smoke->gameObject()->SetActive(false);
}

kx_VehicleManager* kx_VehicleHealth::Manager() {
    // Looked up on demand, so a call that comes before the reference is filled still finds the
    // manager.
    if (!manager_) manager_ = GetComponent<kx_VehicleManager>();
    return manager_.get();
}

bool kx_VehicleHealth::isWrecked() const {
    // A const method cannot store the lookup, so it is repeated until Manager() has filled the
    // reference. Without a manager the vehicle never counts as wrecked.
    const kx_VehicleManager* manager = manager_ ? manager_.get() : GetComponent<kx_VehicleManager>();
    return manager && !manager->Utilizable;
}

float kx_VehicleHealth::SmokeRate(float healthFraction) {
    // The rate jumps at the half mark: 0.51 gives 0, 0.5 gives 0.5 and 0.2 gives 0.8. A fraction
    // below zero, left by a last hit, is held at 1.
    return healthFraction <= 0.5f ? std::clamp(1.0f - healthFraction, 0.0f, 1.0f) : 0.0f;
}

void kx_VehicleHealth::ReceiveDamage(DamageData& damageData) {
    kx_VehicleManager* manager = Manager();
    if (manager && !manager->Utilizable) return;
    // Only the attacker's machine sends its hit (a remote shot's copy hits the car on every machine; the
    // master sends for its bots and room objects): the others would be dropped by every receiver.
    const bool attackerHere = kx_Vantor::Utility::IsLocalPlayer(damageData.ActorViewID) ||
                              (engine::net::Network().IsMasterClient() && damageData.ActorViewID >= 0 &&
                               damageData.ActorViewID < 1000);
    // A hit with ActorViewID 12 passes on the master; one with 2001 passes only where that id is
    // the local player's.
    if (!attackerHere) return;
    auto* view = GetComponent<engine::net::NetworkView>();
    if (!view) {
        engine::Debug::LogWarning(gameObject()->name() + " has no network view: the hit is not sent");
        return;
    }
    // CurrentHealth is not touched here: the sender is among the receivers and applies the hit
    // through OnReceiveDamage, as the others do. Subtracting here as well would count it twice.
    view->RPC(kx_VehicleManager::VEHICLE_RPC_NAME, engine::net::RpcTarget::All,
              static_cast<std::int32_t>(Internal::Vehicles::VehicleCall::VehicleDamage), damageData.GetAsHashtable());
}

void kx_VehicleHealth::OnReceiveDamage(const engine::net::NetHashtable& data) {
    std::string error;
    const std::optional<DamageData> parsed = DamageData::FromHashtable(data, &error);
    if (!parsed) {
        engine::Debug::LogWarning("Ignored a hit on " + gameObject()->name() + ": " + error);
        return;
    }
    kx_VehicleManager* manager = Manager();
    // A hit sent before the vehicle was wrecked changes nothing: the wreck's steps ran once.
    if (manager && !manager->Utilizable) return;
    const DamageData& record = *parsed;
    // At the default maxBulletDamage of 5, a hit of 100 costs 5 health and one of 40 costs 2. A
    // hit of 10 would cost 0.5 and is raised to 1, so even a hit of zero damage takes something
    // off.
    CurrentHealth -= std::max(static_cast<float>(record.Damage) / 100.0f * static_cast<float>(maxBulletDamage), 1.0f);
    if (kx_Vantor::Utility::IsLocalPlayer(record.ActorViewID))
        if (kx_CrosshairBase* crosshair = kx_CrosshairBase::Instance()) crosshair->OnHit();
    if (engine::ParticleSystem* smoke = damageParticle.get()) {
        smoke->gameObject()->SetActive(true);
        // A vehicleHealth of zero would divide by zero; the fraction 0 gives full smoke instead.
        const float h = vehicleHealth > 0 ? CurrentHealth / static_cast<float>(vehicleHealth) : 0.0f;
        smoke->emission().rateOverTimeMultiplier = SmokeRate(h);
        if (!smoke->isPlaying()) smoke->Play();
    }
    if (manager && manager->IsLocalPlayerInside()) {
        if (kx_VehicleUI* ui = kx_VehicleUI::Instance()) ui->UpdateStats(manager);
        const kx_GameData* game = kx_GameData::Instance();
        if (showDamageIndicator && game && game->showDamageIndicator)
            if (kx_DamageIndicatorBase* indicator = kx_DamageIndicatorBase::Instance()) indicator->SetHit(record.Direction);
    }
    // The limit is 1, not 0, so a remainder such as 0.5 already wrecks the vehicle.
    if (CurrentHealth < 1) OnVehicleDestroyed(record);
}

// Acts only on a machine whose own player sits in the vehicle. A hit by a bot or by that player
// goes through DoDamage, an uncredited cause such as a fall becomes a suicide, and for another
// real player's hit this method deals no damage and only sees to the exit.
void kx_VehicleHealth::KillPlayer(const DamageData& record) {
    kx_VehicleManager* manager = Manager();
    if (!manager || !manager->IsLocalPlayerInside()) return;
    const bool credited =
        record.Cause == DamageCause::Player || record.Cause == DamageCause::Bot || record.Cause == DamageCause::Explosion;
    // Another player's kill is reported by that player's machine (a body's own machine may not name
    // another player as its attacker): see KillOccupantsAsAttacker.
    const bool byOtherPlayer = record.VantorActor && record.VantorActor->isRealPlayer &&
                               !kx_Vantor::Utility::IsLocalPlayer(record.ActorViewID);
    if (credited && !byOtherPlayer) {
        kx_PlayerReferences* hub = kx_Vantor::LocalPlayerReferences();
        if (kx_PlayerHealthManagerBase* health = hub ? hub->playerHealthManager.get() : nullptr) {
            // A copy is raised to 1000, since the original record is still needed for the other
            // occupants and the blast.
            DamageData lethal = record;
            lethal.Damage = 1000;
            health->DoDamage(lethal);
        }
    } else if (!credited) {
        kx_Vantor::LocalPlayer::Suicide(false);
    }
    if (isDestroying()) return;
    // A kill the health refused (spawn protection, friendly fire, waiting) still gets the occupant out.
    if (manager->localVehicleState == LocalVehicleState::PlayerIn) {
        manager->ExitVehicle(false);
    } else if (manager->localVehicleState == LocalVehicleState::PlayerInPassenger) {
        if (kx_VehicleSeats* seats = manager->VehicleSeats()) seats->LocalExitSeat(false);
    }
}

// The counterpart of KillPlayer: that one leaves out kills by another real player, and this one
// deals them from the attacker's machine, to bodies that are not its own.
void kx_VehicleHealth::KillOccupantsAsAttacker(const DamageData& record) {
    const bool credited =
        record.Cause == DamageCause::Player || record.Cause == DamageCause::Bot || record.Cause == DamageCause::Explosion;
    if (!credited || !record.VantorActor || !record.VantorActor->isRealPlayer ||
        !kx_Vantor::Utility::IsLocalPlayer(record.ActorViewID))
        return;
    // The occupants are gathered before the first hit, because a death can detach or destroy
    // bodies while the children are being walked. Each reference is then resolved again before it
    // is used.
    std::vector<engine::Ref<kx_PlayerHealthManagerBase>> occupants;
    for (auto* hub : GetComponentsInChildren<kx_PlayerReferences>(true))
        if (kx_PlayerHealthManagerBase* health = hub->playerHealthManager.get(); health && !health->isMine())
            occupants.emplace_back(health);
    DamageData lethal = record;
    // A blast's kill is the wreck's own (no gun): it does not count against the grenade's fire rate.
    if (lethal.Cause == DamageCause::Explosion) lethal.GunID = -1;
    // The peers' damage guard takes no more than the weapon deals in one hit, and two hits at once.
    const int most = std::min(1000, kx_DamageGuard::MaxDamage(lethal.Cause, lethal.GunID));
    for (const auto& ref : occupants) {
        int left = 0;
        if (kx_PlayerHealthManagerBase* health = ref.get()) left = health->GetHealth() + std::max(0, health->GetArmor());
        // Splits the kill into at most two hits. With 100 health, 50 armor and a limit of 80, left
        // starts at 150 and the hits are 80 and 70; a limit of 200 needs a single hit of 150. What
        // remains is counted down here, not read back from the health.
        for (int hit = 0; hit < 2 && left > 0 && most > 0; ++hit) {
            kx_PlayerHealthManagerBase* health = ref.get();
            if (!health) break;
            lethal.Damage = std::min(most, left);
            left -= lethal.Damage;
            health->DoDamage(lethal);
        }
    }
}

void kx_VehicleHealth::OnVehicleDestroyed(const DamageData& record) {
    KillPlayer(record);
    if (isDestroying()) return;
    KillOccupantsAsAttacker(record);
    if (isDestroying()) return;
    kx_VehicleManager* manager = Manager();
    if (!kx_VehicleSettings::Instance().vehicleRespawn) {
        // The seated bodies of other players are not the vehicle's: they stay in the scene.
        for (auto* hub : GetComponentsInChildren<kx_PlayerReferences>(true)) hub->transform()->SetParent(nullptr, true);
        // Set on every machine that applies the hit, so later hits are dropped while the master's
        // removal is still on its way.
        if (manager) manager->Utilizable = false;
        if (engine::net::Network().IsMasterClient()) engine::net::Network().Destroy(gameObject());
        return;
    }
    // Comes before the blast: with Utilizable already false, blast damage that reaches this
    // vehicle is turned away and cannot wreck it a second time.
    Wreck();
    if (auto* pool = kx_ObjectPoolingBase::Instance()) {
        if (engine::GameObject* blast =
                pool->Instantiate(explosionPoolName, transform()->position(), engine::Quaternion::identity())) {
            // Only the attacker's machine deals the blast's damage.
            if (record.VantorActor && kx_Vantor::Utility::IsLocalPlayer(record.ActorViewID)) {
                BulletData bullet(record);
                bullet.Damage = static_cast<float>(explosionDamage);
                // The blast is made on each machine that applies the killing hit, so this bullet
                // is marked as not networked.
                bullet.isNetwork = false;
                if (auto* explosion = blast->GetComponent<kx_ExplosionBase>())
                    explosion->InitExplosion(bullet, record.VantorActor);
            }
        }
    }
    if (isDestroying()) return;
    if (engine::ParticleSystem* smoke = damageParticle.get()) smoke->Stop();
    // Listeners run before the timer is set, so RespawnIn() still gives them 0.
    onDestroyed.Raise();
    ScheduleRespawn(static_cast<float>(respawnTime));
}

void kx_VehicleHealth::Wreck() {
    kx_VehicleManager* manager = Manager();
    // Raised before the manager is checked, so a timer from an earlier wreck is void even without
    // a manager.
    ++wreckGeneration_;
    wreckedAt_ = engine::Time::timeAsDouble();
    // A negative time means that no respawn is scheduled.
    respawnAt_ = -1;
    if (!manager) return;
    // The enter prompt has to be hidden before the state is reset to Idle below, as that state is
    // the only sign here that the prompt may be showing.
    if (manager->localVehicleState == LocalVehicleState::PlayerInTrigger)
        if (kx_VehicleUI* ui = kx_VehicleUI::Instance()) ui->ShowEnterUI(false, nullptr, -1);
    kx_UtilityHelper::DetachChildDecals(gameObject());
    manager->localVehicleState = LocalVehicleState::Idle;
    manager->vehicleState = VehicleState::Idle;
    manager->Utilizable = false;
    if (engine::GameObject* model = vehicleModel.get()) model->SetActive(false);
    manager->SetCollidersEnable(false);
    if (kx_VehicleTriggersManager* triggers = manager->TriggerManager()) triggers->SetActive(false, false);
    // Without colliders the body would fall through the ground: the wreck holds still where it burst.
    if (engine::Rigidbody* body = manager->rigidbody.get()) {
        if (!body->isKinematic()) body->SetVelocity(engine::Vector3::zero());
        body->SetConstraints(engine::FreezeAll);
    }
}

void kx_VehicleHealth::ShowWrecked() {
    // Leaving early keeps the generation unchanged, so a respawn timer already running for this
    // wreck stays valid. No timer is started here; that is left to ScheduleRespawn.
    if (isWrecked()) return;
    Wreck();
    if (engine::ParticleSystem* smoke = damageParticle.get()) smoke->Stop();
}

void kx_VehicleHealth::ScheduleRespawn(float seconds) {
    respawnAt_ = engine::Time::timeAsDouble() + std::max(0.0f, seconds);
    // The timer remembers its wreck. If the first wreck makes the generation 1 and an early
    // respawn makes it 2, the timer fires, finds 1 against 2 and does nothing. Negative delays
    // count as zero.
    const unsigned generation = wreckGeneration_;
    kx_Extensions::InvokeAfter(this, std::max(0.0f, seconds), [this, generation] {
        if (generation == wreckGeneration_) RespawnVehicle();
    });
}

float kx_VehicleHealth::RespawnIn() const {
    if (!isWrecked() || respawnAt_ < 0) return 0;
    // With respawnAt_ at 130 and the clock at 124.5 this gives 5.5; an overdue time gives 0, not a
    // negative number.
    return static_cast<float>(std::max(0.0, respawnAt_ - engine::Time::timeAsDouble()));
}

void kx_VehicleHealth::RespawnVehicle() {
    // With respawnOnDamage off, a timer that fires changes nothing and the vehicle stays a wreck.
    if (!respawnOnDamage) return;
    kx_VehicleManager* manager = Manager();
    // Voids timers still pending for the wreck that ends here.
    ++wreckGeneration_;
    respawnAt_ = -1;
    CurrentHealth = static_cast<float>(vehicleHealth);
    if (manager) {
        manager->Utilizable = true;
        // The vehicle is moved and its body put to rest while the model is hidden and the
        // colliders are off, so it neither shows nor collides at the place where it was wrecked.
        manager->SetVehicleToOrigin();
        if (engine::Rigidbody* body = manager->rigidbody.get()) {
            if (!body->isKinematic()) body->SetVelocity(engine::Vector3::zero());
            body->Sleep();
        }
    }
    if (engine::GameObject* model = vehicleModel.get()) model->SetActive(true);
    if (manager) {
        if (kx_VehicleTriggersManager* triggers = manager->TriggerManager()) triggers->SetActive(true, false);
        manager->SetCollidersEnable(true);
    }
    if (engine::ParticleSystem* smoke = damageParticle.get()) {
        // Particles left from the wreck are removed, so they do not reappear when the next hit
        // switches the smoke on.
        smoke->Clear();
        smoke->gameObject()->SetActive(false);
    }
    // Raised last, so listeners find the vehicle complete, with its health, place and colliders
    // restored.
    onRespawn.Raise();
}

void kx_VehicleHealth::SpawnDamageModel() {
    if (isSpawned || vehicleWreckedModel.empty()) return;
    // The flag stays set through a respawn, so later calls add no second model.
    isSpawned = true;
    engine::Templates::Instantiate(vehicleWreckedModel, transform()->position(), transform()->rotation());
}

void kx_VehicleHealth::SetHealth(float health) {
    // The clamp would let NaN through, and a NaN health never compares as less than 1, so no hit
    // could wreck the vehicle.
    if (!std::isfinite(health)) {
        engine::Debug::LogWarning("Ignored a non-finite health for " + gameObject()->name());
        return;
    }
    // Setting 0 does not wreck the vehicle by itself; ShowWrecked does that for a newcomer.
    CurrentHealth = std::clamp(health, 0.0f, static_cast<float>(vehicleHealth));
}

}  // namespace Vantor::Runtime::Vehicles
