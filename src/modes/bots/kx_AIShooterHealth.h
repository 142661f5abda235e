#pragma once
// A bot body's health. Every hit becomes one "RpcDoDamage" that all machines
// apply in the order the network delivers it; the death credits the kill,
// tells the kill feed, the scores and the bot statistics, and has the master
// retire and ragdoll the body.

#include <cstdint>
#include <memory>
#include <string>

#include "player/health/kx_PlayerHealthManagerBase.h"
#include "platform/math/Vector3.h"

namespace engine::net {
struct MessageInfo;
}

namespace Vantor {

class kx_AIShooter;
class kx_AIShooterReferences;

class kx_AIShooterHealth : public kx_PlayerHealthManagerBase {
    KX_BEHAVIOUR(kx_AIShooterHealth)
public:
    static constexpr const char* kDoDamage = "RpcDoDamage";
    static constexpr const char* kSyncHealth = "RpcSyncHealth";
    static constexpr const char* kBurn = "[Burn]";

    std::int32_t Health = 100;
    engine::Ref<kx_AIShooter> m_AIShooter;
    std::int32_t LastActorEnemy = -1;
    engine::Ref<kx_AIShooterReferences> references;
    engine::Ref<kx_AIShooter> shooterAgent;

    void Awake() override;
    void Start() override;

    void DoDamage(DamageData& damageData) override;
    void DoFallDamage(int) override {}
    bool Suicide() override { return false; }
    int GetHealth() override { return Health; }
    int GetArmor() override { return 0; }
    bool IsDeath() override;
    int GetMaxHealth() override { return 100; }
    int GetMaxArmor() override { return 0; }
    void SetHealth(int amount, bool replace) override { Health = replace ? amount : Health + amount; }
    void SetArmor(int, bool) override {}
    void DoAdrenalineShot(float) override {}
    void DestroyEntity() override;

    // The common path of every hit, on the machine where it happened.
    void DoDamage(int damage, const std::string& weaponName, const engine::Vector3& direction, int viewID,
                  bool fromBot, Team team, bool isHeadShot);

protected:
    void TakeRepetingDamage(DamageData& record) override;

private:
    void RegisterCalls();
    kx_AIShooter* Brain();
    void ApplyDamage(int damage, const std::string& weaponName, const engine::Vector3& direction, int viewID,
                     bool fromBot, bool isHeadShot);
    void Die(int viewID, bool fromBot, bool isHeadShot, std::string weaponName, const engine::Vector3& direction);
    void CreditBotKiller(int viewID, const std::string& weaponName, bool isHeadShot, std::string& killerName);
    void CreditLocalPlayer(std::string weaponName, bool isHeadShot);
    bool DamageSenderAllowed(const engine::net::MessageInfo& info, int viewID, bool fromBot) const;

    bool callsRegistered_ = false;
};

}  // namespace Vantor
