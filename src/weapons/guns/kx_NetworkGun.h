#pragma once
// A third-person weapon model on a player body: on other machines the
// visible weapon of that player, replaying the owner's shots (muzzle flash,
// fire sound and bullets that fly and hit like real ones but deal nothing).
// Paired on the template with the first-person gun of the same weapon, from
// which it takes its catalogue entry, bullet, speed, drop, spread and sound.

#include <cstdint>
#include <string>

#include "foundation/config/kx_GunInfo.h"
#include "platform/core/Engine.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/net/NetValue.h"
#include "weapons/projectiles/BulletData.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class Material;
}  // namespace engine

namespace Vantor {

class kx_Gun;
class kx_PlayerNetwork;

class kx_NetworkGun : public engine::Behaviour {
public:
    engine::Ref<kx_Gun> LocalGun;
    bool useCustomPlayerAnimations = false;
    std::int32_t customUpperAnimationID = 20;
    std::string customFireAnimationName = "Fire";
    std::string Bullet;  // template of the thrown object of a grenade weapon
    engine::Ref<engine::ParticleSystem> MuzzleFlash;
    engine::Ref<engine::GameObject> DesactiveOnOffAmmo;
    engine::Ref<engine::Transform> LeftHandPosition;
    engine::Ref<engine::AudioSource> Source;
    std::int32_t WeaponID = -1;
    BulletData m_BulletData;
    engine::Vector3 bulletPosition;
    engine::Quaternion bulletRotation = engine::Quaternion::identity();
    engine::Ref<engine::Transform> Root;

    // The weapon sets itself up whenever it is activated.
    bool AutoSetup() const { return autoSetup_; }
    void SetAutoSetup(bool value) { autoSetup_ = value; }

    void Awake() override;
    void OnEnable() override;

    // The paired gun's catalogue entry, cached; without a pair the catalogue's
    // first entry with an error each time (never cached).
    const kx_GunInfo& Info();
    // The paired gun's id, cached; -1 without a pair.
    std::int32_t GetWeaponID();
    // The body's upper-body state for this weapon.
    std::int32_t GetUpperStateID();
    // The player network component on the body's root (looked up once).
    kx_PlayerNetwork* PlayerSync();

    // Announces the weapon to the body.
    void SetUpType();

    // Replays of the owner's shots; nothing without a paired gun.
    void Fire(const engine::Vector3& hitPoint, const engine::Vector3& inacuracity);
    void KnifeFire();
    void GrenadeFire(float s, const engine::Vector3& position, const engine::Quaternion& rotation,
                     const engine::Vector3& direction);
    bool FireCustomLogic(const engine::net::NetHashtable& data);
    // Shows or hides the grenade in the hand (grenade weapons only).
    void DesactiveGrenade(bool active, engine::Material* mat = nullptr);
    void PlayMuzzleflash();
    void PlayLocalFireAudio();

private:
    void SetupAudio();

    bool autoSetup_ = false;
    bool hasInfo_ = false;
    kx_GunInfo _info;
    engine::Ref<kx_PlayerNetwork> m_PS;
    bool psLooked_ = false;
};

}  // namespace Vantor
