/*
 * Keeps an item's health in step by applying damage only when the network call arrives.
 * ReceiveDamage just forwards a hit to all clients, and OnReceiveDamage subtracts it on each of
 * them. When health runs out the model is hidden, the effects play and a timed coroutine brings
 * the item back.
 */
#include "match/level/zt_ItemHealth.h"

#include <algorithm>

#include "foundation/config/kx_Vantor.h"
#include "match/hud/kx_CrosshairBase.h"
#include "match/level/zt_ItemManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/net/NetworkView.h"
#include "platform/render/ParticleSystem.h"
#include "player/health/DamageData.h"

namespace Vantor {

void zt_ItemHealth::Awake() {
    kx_Behaviour::Awake();
    CurrentHealth = static_cast<float>(vehicleHealth);
    if (engine::AudioSource* source = audioSource.get()) source->clip = canBrust;
}

bool zt_ItemHealth::isModelShown() const {
    const engine::GameObject* m = model.get();
    return m && m->activeSelf();
}

void zt_ItemHealth::ReceiveDamage(DamageData& damageData) {
    // A hidden item is already destroyed and takes no hits until it returns.
    if (!isModelShown()) return;
    auto* view = GetComponent<engine::net::NetworkView>();
    if (!view) return;
    view->RPC(zt_ItemManager::VEHICLE_RPC_NAME, engine::net::RpcTarget::All,
              static_cast<std::int32_t>(zt_ItemManager::VehicleCall::VehicleDamage), damageData.GetAsHashtable());
}

void zt_ItemHealth::OnReceiveDamage(const engine::net::NetHashtable& data) {
    if (!isModelShown()) return;
    std::string error;
    const std::optional<DamageData> damage = DamageData::FromHashtable(data, &error);
    if (!damage) {
        engine::Debug::LogWarning("Ignored a hit on " + gameObject()->name() + ": " + error);
        return;
    }
    // Damage is read as a percentage of maxBulletDamage. With the default 5, a hit of 40 costs 2,
    // and a hit of 10 gives 0.5, which is raised to 1. Twenty hits of 100 use up 100 health.
    CurrentHealth -= std::max(static_cast<float>(damage->Damage) / 100.0f * static_cast<float>(maxBulletDamage), 1.0f);
    if (kx_Vantor::Utility::IsLocalPlayer(damage->ActorViewID))
        if (kx_CrosshairBase* crosshair = kx_CrosshairBase::Instance()) crosshair->OnHit();
    // Health is fractional, so anything below 1 counts as gone.
    if (CurrentHealth < 1) OnVehicleDestroyed();
}

void zt_ItemHealth::OnVehicleDestroyed() {
    MeshStatus(false);
    if (engine::ParticleSystem* p = destroyParticle.get()) p->Play();
    if (engine::AudioSource* source = audioSource.get())
        if (source->clip) source->Play();
}

void zt_ItemHealth::MeshStatus(bool status) {
    if (engine::GameObject* m = model.get()) m->SetActive(status);
    // Stopping the earlier wait first leaves one pending return at most, counted from the latest
    // call.
    StopCoroutine("Return");
    // Only a burst schedules the return; the return itself is final.
    if (!status) StartCoroutine(Return(true), "Return");
}

engine::Routine zt_ItemHealth::Return(bool status) {
    co_await engine::WaitForSeconds(static_cast<float>(activeModelAfter));
    // Health is refilled before the model shows, because hits count again as soon as it is
    // visible.
    CurrentHealth = static_cast<float>(vehicleHealth);
    if (engine::GameObject* m = model.get()) m->SetActive(status);
}

}  // namespace Vantor
