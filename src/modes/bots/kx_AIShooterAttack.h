#pragma once
// A bot's gun hand. On the master it fires pooled bullets at the brain's
// target with the spread of the bot's accuracy, reloads, and now and then
// throws a grenade on a long burst; every other machine replays the same
// shots, reloads and throws without damage.

#include <memory>
#include <string>
#include <vector>

#include "foundation/events/kx_Event.h"
#include "modes/bots/AIEnums.h"
#include "modes/bots/kx_AIShooterAttackBase.h"
#include "weapons/projectiles/BulletData.h"

namespace engine {
class Animator;
class AudioSource;
namespace net {
struct MessageInfo;
}
}  // namespace engine

namespace Vantor {

class kx_AIShooterAgent;
class kx_AIShooterReferences;
class kx_AIWeapon;
class kx_MiniMapItem;

class kx_AIShooterAttack : public kx_AIShooterAttackBase {
public:
    bool ForceFireWhenTargetClose = true;
    int Grenades = 3;
    float GrenadeSpeed = 50;
    float MinumumDistanceForGranades = 20;
    std::vector<engine::Ref<kx_AIWeapon>> aiWeapons;
    // Template of the thrown grenade.
    std::string Grenade;
    engine::Ref<engine::Transform> GrenadeFirePoint;
    engine::Ref<engine::AudioSource> FireSource;
    bool isFiring = false;
    int bullets = 0;
    bool canFire = true;
    float attackTime = 0;
    int FollowingShoots = 0;
    engine::Ref<kx_AIShooterReferences> AiReferences;
    engine::Ref<engine::Animator> Anim;
    engine::Ref<engine::GameObject> bullet;
    engine::Ref<kx_AIWeapon> Weapon;
    int WeaponID = -1;
    // The record of the last shot (each projectile receives its own copy).
    BulletData m_BulletData;
    engine::Ref<kx_AIShooterAgent> AI;
    engine::Ref<kx_MiniMapItem> miniMapItem;

    static constexpr const char* kSyncWeapon = "SyncAIWeapon";
    static constexpr const char* kFire = "RpcAIFire";
    static constexpr const char* kReload = "RpcReload";
    static constexpr const char* kFireGrenade = "FireGrenadeRPC";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;

    bool IsFiring() const override { return isFiring; }
    void SetIsFiring(bool firing) override { isFiring = firing; }
    void Fire(FireReason reason) override;
    void OnDeath() override;
    engine::Vector3 GetFirePosition() override;

    // Selects the weapon of that index of aiWeapons (an index outside it is ignored).
    void SyncAIWeapon(int id);
    // The spread of one axis for an accuracy: a draw from its range times its factor.
    static float AccuracySpread(AIWeaponAccuracy accuracy);
    // The launch velocity that lands a grenade thrown from the body at `offset`
    // (target minus body) under `gravity`: the high arc at speed 15, or the
    // fixed throw when the target is out of reach.
    static engine::Vector3 GrenadeVelocity(const engine::Vector3& offset, const engine::Vector3& gravity);
    // Reload time: 0.25 s plus 0.5 s per reload sound.
    float ReloadDuration() const;

private:
    void RegisterCalls();
    kx_AIShooterAgent* Brain();
    void FireProjectile(const engine::Vector3& origin, const engine::Vector3& aimPoint, bool remote);
    void FireEffects();
    void FlashMiniMap();
    void HideMiniMapFlash();
    engine::Routine ThrowGrenade(bool replay, engine::Vector3 velocity, engine::Vector3 forward);
    engine::Routine Reload(bool replay);
    bool FromController(const engine::net::MessageInfo& info, const char* call) const;
    engine::Vector3 BodyPosition();

    bool callsRegistered_ = false;
    kx_ListenerId enteredListener_ = 0;
    kx_ListenerId leftListener_ = 0;
};

}  // namespace Vantor
