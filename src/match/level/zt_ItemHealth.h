#pragma once
// A destructible item (barrel, crate) with health of its own: every hit goes
// to all clients through the object's "ItemRpc" call, costs at least 1, and
// at zero the item bursts and hides its model for a while. It comes back
// whole: its health restored, and without scheduling another hide.

#include <memory>

#include "foundation/update/kx_Behaviour.h"
#include "platform/net/NetValue.h"
#include "player/health/IVantorDamageable.h"

namespace engine {
class AudioClip;
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace Vantor {

class zt_ItemHealth : public kx_Behaviour, public IVantorDamageable {
    KX_BEHAVIOUR(zt_ItemHealth)
public:
    int vehicleHealth = 100;
    int maxBulletDamage = 5;
    int activeModelAfter = 30;
    engine::Ref<engine::ParticleSystem> destroyParticle;
    engine::Ref<engine::GameObject> model;
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<engine::AudioClip> canBrust;
    float CurrentHealth = 100;

    void Awake() override;

    void ReceiveDamage(DamageData& damageData) override;
    void OnReceiveDamage(const engine::net::NetHashtable& data);
    void OnVehicleDestroyed();
    void MeshStatus(bool status);
    bool isModelShown() const;

private:
    engine::Routine Return(bool status);
};

}  // namespace Vantor
