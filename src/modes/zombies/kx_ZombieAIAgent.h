#pragma once
// The brain and the health of one zombie. Zombies are room objects of the
// master client, which steers them over the navigation mesh towards a player
// (or something in their way, IZombieDamageable), attacks in reach and stuns
// them when hit; the other machines smooth the streamed position and play
// the attacks, hits and death that arrive as remote calls.
//
// A hit is one "RpcDoDamage" from the machine whose player hit; every machine
// takes it from its own copy of the health (it is taken only from the owner
// of the attacker's view, from the master for a hit without an attacker).
// The killer's machine credits the kill, the master counts the death for the
// wave and drops a reward. "RpcAttack", "RpcZombieStunned" and
// "RpcPlayAnimationTrigger" are taken only from the zombie's owner,
// "RpcSyncHealth" only from the master client.

#include <memory>
#include <string>

#include "modes/zombies/kx_ZombieAISettings.h"
#include "platform/core/Routine.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/net/NetworkView.h"
#include "player/health/kx_PlayerHealthManagerBase.h"

namespace engine {
class Collider;
class NavMeshAgent;
}  // namespace engine

namespace Vantor {

class IZombieDamageable;
class kx_Footstep;
class kx_ZombieAIModel;
class kx_ZombieWaveSurvival;

class kx_ZombieAIAgent : public kx_PlayerHealthManagerBase, public engine::net::INetSerializable {
    KX_BEHAVIOUR(kx_ZombieAIAgent)
public:
    static constexpr const char* kAttack = "RpcAttack";
    static constexpr const char* kAnimationTrigger = "RpcPlayAnimationTrigger";
    static constexpr const char* kStunned = "RpcZombieStunned";
    static constexpr const char* kDoDamage = "RpcDoDamage";
    static constexpr const char* kSyncHealth = "RpcSyncHealth";
    static constexpr float kDestroyDelay = 0.3f;
    static constexpr float kSnapDistance = 5;

    // The settings asset's name (the template sets it) and the loaded settings.
    std::string settingsAsset = "ZombieAI Base";
    std::shared_ptr<const kx_ZombieAISettings> settings;
    engine::Ref<kx_Footstep> footstep;
    engine::Ref<engine::Transform> m_Transform;
    engine::Ref<engine::Transform> playerToAttack;
    bool isDead = false;
    int health = 100, maxHealth = 100;
    float nextAttackPossibleAt = 0;
    float movementFrozenUntil = 0;
    engine::Vector3 localVelocity;
    bool rootMotionMove = false;
    float animationTriggerInProgressUntil = 0;
    engine::Vector3 animationTriggerLookDirection;
    engine::Vector3 syncPos;
    engine::Quaternion syncRot = engine::Quaternion::identity();
    engine::Ref<engine::Component> activeDamageable;  // an IZombieDamageable
    engine::Ref<kx_ZombieWaveSurvival> zws;
    engine::Ref<engine::Collider> agentCollider;
    float velocityMagnitude = 0;
    engine::Coroutine attackRoutineCur;
    engine::Vector3 rhs;

    // The settings, or the defaults of a new asset without them.
    std::shared_ptr<const kx_ZombieAISettings> Settings() const;
    int additionalDamagePoints() const { return additionalDamagePoints_; }
    engine::NavMeshAgent* navMeshAgent() const { return nma_.get(); }
    kx_ZombieAIModel* aiModel() const { return aiModel_.get(); }
    IZombieDamageable* ActiveDamageable() const;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void DoDamage(DamageData& damageData) override;
    void DoFallDamage(int) override {}
    bool Suicide() override { return false; }
    int GetHealth() override { return health; }
    int GetArmor() override { return 0; }
    bool IsDeath() override { return GetHealth() <= 0; }
    int GetMaxHealth() override { return maxHealth; }
    int GetMaxArmor() override { return 0; }
    void SetHealth(int amount, bool overrideHealth) override { health = overrideHealth ? amount : health + amount; }
    void SetArmor(int, bool) override {}
    void DoAdrenalineShot(float) override {}
    void DestroyEntity() override;
    void OnSerializeView(engine::net::NetStream& stream, const engine::net::MessageInfo& info) override;

    void DoAttack();
    void RpcAttack(int attack);
    void StunZombie(const engine::Vector3& from, int hitBoxID);
    void RpcZombieStunned(float direction, int hitboxID);
    void RpcPlayAnimationTrigger(const std::string& name, float length, const engine::Vector3& dir);
    void RpcDoDamage(int damage, const std::string& weaponName, const engine::Vector3& from, int viewID, bool headShot,
                     int hitBox);
    void Die(int viewID, bool ishead, const std::string& weaponName, const engine::Vector3& direction);
    void RpcSyncHealth(int value);
    void ResetMove();
    void PlayFootstep();
    // 0 for a point straight ahead, ±90 from a side, ±180 from behind.
    float GetDirectionAngle(const engine::Vector3& from);
    // The attack the draw r picks, or -1 without attacks.
    int PickAttack() const;
    // Applies the stun of a draw r in [0, 100); whether it stunned.
    bool ApplyStun(int r);
    // Its body walks by the animation's root motion.
    bool UsesRootMotion() const;
    // The zombie attacks a player at distance d (inclusive) or a damageable (strict).
    bool InReach(float d, bool damageable) const;

protected:
    void TakeRepetingDamage(DamageData& record) override;

private:
    void RegisterCalls();
    void Initialize();
    void OwnerUpdate(float dt, float now);
    void CopyUpdate(float dt);
    void FaceTowards(const engine::Vector3& direction, float t);
    bool FromOwner(const engine::net::MessageInfo& info, const char* call) const;
    void SetNavigationForOwner();
    static engine::Routine AttackRoutine(engine::Ref<kx_ZombieAIAgent> self, int attack);

    engine::Ref<engine::NavMeshAgent> nma_;
    engine::Ref<kx_ZombieAIModel> aiModel_;
    int additionalDamagePoints_ = 0;
    bool initialized_ = false, callsRegistered_ = false, attacking_ = false, healthSynced_ = false;
};

}  // namespace Vantor
