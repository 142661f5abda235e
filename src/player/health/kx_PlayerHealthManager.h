#pragma once
// A player's health and armour. A hit is decided on the attacker's machine
// (by the victim's copy there) and sent once to every machine ("SyncDamage",
// buffered), where the same loss is applied: armour first, then health. The
// owner regenerates health, counts spawn protection down and, on death,
// removes the body 0.3 s later; the killer's machine credits the kill.

#include <memory>
#include <string>
#include <vector>

#include "foundation/events/kx_Event.h"
#include "platform/math/Color.h"
#include "platform/math/Gradient.h"
#include "platform/math/Vector3.h"
#include "platform/net/Callbacks.h"
#include "player/camera/ShakerPresent.h"
#include "foundation/types/DamageCause.h"
#include "player/health/kx_PlayerHealthManagerBase.h"

namespace engine {
class CharacterController;
}

namespace Vantor {

class kx_PlayerNetwork;
class kx_PlayerReferences;

class kx_PlayerHealthManager : public kx_PlayerHealthManagerBase, public engine::net::IInRoomCallbacks {
    KX_BEHAVIOUR(kx_PlayerHealthManager)
public:
    int ShieldHealth = 50;
    int maxShieldHealth = 50;
    int health = 100;
    int maxHealth = 100;
    float StartRegenerateIn = 4;
    float RegenerationSpeed = 3;
    int RegenerateUpTo = 100;
    engine::Gradient HealthColorGradient;
    engine::Color CurColor{0, 0, 0, 1};
    ShakerPresent damageShakerPresent;
    std::vector<std::string> HitsSound;      // clip names
    std::vector<std::string> InjuredSounds;  // fall and fire damage
    bool m_HealthRegeneration = true;
    bool isDead = false;
    std::string lastDamageGiverActor;
    float TimeToRegenerate = 4;
    int protecTime = 0;
    float damageAlphaValue = 0;
    Team thisPlayerTeam = Team::None;
    bool showIndicator = true;
    float nextHealthSend = 0;
    int currentHealth = 100;

    bool isProtectionEnable() const { return protecTime > 0; }
    bool HealthRegeneration() const { return m_HealthRegeneration; }

    // Engine hooks.
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    // kx_PlayerHealthManagerBase
    void DoDamage(DamageData& damageData) override;
    void DoFallDamage(int damage) override;
    bool Suicide() override;
    int GetHealth() override { return currentHealth; }
    int GetArmor() override { return ShieldHealth; }
    bool IsDeath() override { return isDead; }
    int GetMaxHealth() override { return maxHealth; }
    int GetMaxArmor() override { return maxShieldHealth; }
    void SetHealth(int amount, bool replace) override;
    void SetArmor(int amount, bool replace) override;
    void DoAdrenalineShot(float clipDuration) override;
    void DestroyEntity() override;

    // The hit on the attacker's machine: counted, then sent to everyone.
    void GetDamage(const DamageData& damageData);

    // Late joiners get the owner's health.
    void OnPlayerEnteredRoom(const engine::net::PlayerPtr& player) override;

private:
    kx_PlayerReferences* References();
    engine::net::NetworkView* View() const { return networkView(); }
    bool OwnerSent(const engine::net::MessageInfo& info) const;
    void RegisterCalls();
    void OnProtectCount();
    void TakeRepetingDamage(DamageData& record) override;
    void Subscribe();
    void Unsubscribe();

    // Remote-call handlers.
    void SyncDamage(int damage, const std::string& from, DamageCause cause, const engine::Vector3& direction,
                    bool headShot, int gunID, const engine::net::PlayerPtr& sender);
    void PickUpHealth(int amount);
    void PickUpShield(int amount);
    void Die(const std::string& killer, bool headShot, DamageCause cause, int gunID, const engine::Vector3& hitPosition,
             const engine::net::PlayerPtr& sender);
    // currentHealth starts at `health` once, before the first call or start
    // that touches it (buffered calls can arrive before the start).
    void EnsureHealth();
    void DrawHUD();
    void UpdateDamageOverlay();
    void PlayHitSound(DamageCause cause);

    engine::Ref<kx_PlayerReferences> playerReferences;
    bool m_started = false;
    bool m_healthSet = false;
    bool m_subscribed = false;
    bool m_registered = false;
    bool m_roomCallbacks = false;
    kx_ListenerId m_healthPickup = 0, m_armorPickup = 0, m_roundEnd = 0;
};

}  // namespace Vantor
