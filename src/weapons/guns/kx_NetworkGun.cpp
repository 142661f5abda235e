/*
 * Shows another player's weapon use on a third-person model, with the paired first-person gun as
 * the source of its data. Enabling the object refreshes the audio and, with automatic set-up,
 * registers the weapon with the body's network component. The replay calls then spawn a projectile
 * marked as a network one where the weapon has one, and end in the shared fire sound. Catalogue
 * entry, weapon id and network component are kept after the first successful lookup, so the
 * pairing has to be in place before they are relied on.
 */
#include "weapons/guns/kx_NetworkGun.h"

#include "foundation/audio/kx_AudioController.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/pool/kx_ObjectPoolingBase.h"
#include "foundation/types/GunTypeName.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/math/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "player/sync/kx_PlayerNetwork.h"
#include "weapons/guns/kx_CustomGunBase.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/projectiles/kx_ProjectileBase.h"

namespace Vantor {

void kx_NetworkGun::Awake() {
    SetupAudio();
    if (!Root) Root = transform()->root();
}

// Runs from Awake and again on each enable, so it has to stay repeatable: the source is searched
// for only while none is set, and the other values are simply written again.
void kx_NetworkGun::SetupAudio() {
    if (!Source) Source = GetComponent<engine::AudioSource>();
    engine::AudioSource* source = Source.get();
    if (!source) return;
    const Audio::kx_AudioController* audio = Audio::kx_AudioController::Instance();
    const float range = audio ? audio->maxWeaponDistance : 75;
    source->playOnAwake = false;
    source->spatialBlend = 1;
    // The pairing is tested first because Info logs an error without it. A knife is heard up to 5
    // units away, other weapons up to the controller's distance, or 75 without a controller.
    source->maxDistance = LocalGun && Info().Type == GunType::Knife ? 5 : range;
    if (audio) source->rolloffMode = audio->audioRolloffMode;
    source->minDistance = range * 0.09f;
}

void kx_NetworkGun::OnEnable() {
    SetupAudio();  // the pairing is set after creation
    if (autoSetup_) SetUpType();
}

// Returns a reference, so the fallback is a static empty entry that outlives the call. hasInfo_ is
// set only after a real lookup, so a pairing or catalogue that arrives later is still picked up.
const kx_GunInfo& kx_NetworkGun::Info() {
    if (hasInfo_) return _info;
    static const kx_GunInfo none;
    kx_GameData* data = kx_GameData::Instance();
    if (!LocalGun) {
        engine::Debug::LogError("This tpv weapon: " + gameObject()->name() + " has not been defined!");
        if (!data || data->AllWeapons.empty()) return none;
        return data->GetWeapon(0);
    }
    if (!data || data->AllWeapons.empty()) return none;
    _info = data->GetWeapon(LocalGun.get()->GunID);
    hasInfo_ = true;
    return _info;
}

// -1 stands for not yet known. An id that is already set wins over the paired gun's.
std::int32_t kx_NetworkGun::GetWeaponID() {
    if (WeaponID == -1 && LocalGun) WeaponID = LocalGun.get()->GunID;
    return WeaponID;
}

std::int32_t kx_NetworkGun::GetUpperStateID() {
    // Custom ids count from 21 up. The default of 20 falls through to the weapon type even when
    // custom animations are switched on.
    if (useCustomPlayerAnimations && customUpperAnimationID > 20) return customUpperAnimationID;
    return static_cast<std::int32_t>(Info().Type);
}

kx_PlayerNetwork* kx_NetworkGun::PlayerSync() {
    if (!psLooked_) {
        // Set before the search, so a body without the component is not searched again on later
        // calls.
        psLooked_ = true;
        m_PS = transform()->root()->gameObject()->GetComponent<kx_PlayerNetwork>();
    }
    return m_PS.get();
}

void kx_NetworkGun::SetUpType() {
    if (kx_PlayerNetwork* sync = PlayerSync()) sync->SetNetworkWeapon(Info().Type, this);
    // The custom logic hangs on the first-person gun, so it is given that gun and not this model.
    if (kx_Gun* gun = LocalGun.get())
        if (kx_CustomGunBase* custom = gun->customWeapon.get()) custom->Initialitate(gun);
}

void kx_NetworkGun::PlayMuzzleflash() {
    if (engine::ParticleSystem* flash = MuzzleFlash.get()) flash->Play();
}

void kx_NetworkGun::PlayLocalFireAudio() {
    kx_Gun* gun = LocalGun.get();
    engine::AudioSource* source = Source.get();
    if (!gun || !source) return;
    source->clip = gun->FireSound;
    source->spread = engine::Random::Range(1.0f, 1.5f);
    if (source->clip) source->Play();
}

void kx_NetworkGun::Fire(const engine::Vector3& hitPoint, const engine::Vector3& inacuracity) {
    kx_Gun* gun = LocalGun.get();
    if (!gun) return;
    engine::Vector3 origin = transform()->position();
    // The shot starts at the muzzle flash when there is one, otherwise at the weapon's own
    // position.
    if (engine::ParticleSystem* flash = MuzzleFlash.get()) {
        flash->Play();
        origin = flash->transform()->position();
    }
    bulletPosition = origin;
    const engine::Vector3 towards = hitPoint - origin;
    // A look rotation needs a direction. When the hit point coincides with the origin, the
    // weapon's own rotation is used.
    bulletRotation = towards.sqrMagnitude() > 0 ? engine::Quaternion::LookRotation(towards) : transform()->rotation();

    // Stays null without a pool; flash and sound still play then.
    engine::GameObject* bullet = nullptr;
    if (kx_ObjectPoolingBase* pool = kx_ObjectPoolingBase::Instance())
        bullet = pool->Instantiate(gun->BulletName, bulletPosition, bulletRotation);

    // Zero damage and force keep the replayed bullet harmless. Speed and drop come from the paired
    // gun, so that its flight follows the owner's.
    m_BulletData.Damage = 0;
    m_BulletData.ImpactForce = 0;
    m_BulletData.Inaccuracity = inacuracity;
    m_BulletData.Speed = gun->bulletSpeed;
    m_BulletData.DropFactor = gun->bulletDropFactor;
    // Records where the shooting body stands, not the muzzle.
    m_BulletData.Position = Root ? Root->position() : transform()->root()->position();
    m_BulletData.isNetwork = true;
    // The projectile keeps its own copy, so a later shot never changes a bullet in flight.
    if (bullet)
        if (auto* projectile = bullet->GetComponent<kx_ProjectileBase>()) projectile->InitProjectile(m_BulletData);
    PlayLocalFireAudio();
}

void kx_NetworkGun::KnifeFire() {
    if (!LocalGun) return;
    PlayLocalFireAudio();
}

void kx_NetworkGun::GrenadeFire(float s, const engine::Vector3& position, const engine::Quaternion& rotation,
                                const engine::Vector3& direction) {
    kx_Gun* gun = LocalGun.get();
    if (!gun) return;
    // The thrown object is created from its template at the pose passed in, not at this model's
    // hand, so it starts where the caller says the grenade left.
    engine::GameObject* copy = Bullet.empty() ? nullptr : engine::Templates::Instantiate(Bullet, position, rotation);
    if (!copy) {
        engine::Debug::LogWarning("No thrown object defined for the tpv weapon: " + gameObject()->name());
    } else {
        BulletData record;
        record.SetInaccuracity(s, gun->spreadMinMax.y);
        record.Speed = gun->bulletSpeed;
        record.Position = Root ? Root->position() : transform()->root()->position();
        record.isNetwork = true;
        // The parameter named direction is used as the angular velocity, in radians per second,
        // not as a heading.
        if (auto* body = copy->GetComponent<engine::Rigidbody>()) body->SetAngularVelocity(direction);
        if (auto* projectile = copy->GetComponent<kx_ProjectileBase>()) projectile->InitProjectile(record);
    }
    PlayLocalFireAudio();
}

// Hands the shot to the gun's custom logic. False tells the caller that there is none and nothing
// was played.
bool kx_NetworkGun::FireCustomLogic(const engine::net::NetHashtable& data) {
    kx_Gun* gun = LocalGun.get();
    kx_CustomGunBase* custom = gun ? gun->customWeapon.get() : nullptr;
    if (!custom) return false;
    custom->TPFire(this, data);
    return true;
}

// Despite the name, true shows the model and false hides it. Weapons of another type are refused
// with an error and stay unchanged.
void kx_NetworkGun::DesactiveGrenade(bool active, engine::Material*) {
    const GunType type = Info().Type;
    if (type != GunType::Grenade) {
        engine::Debug::LogError("Gun type is not grenade, can't desactive it: " + std::string(GunTypeName(type)));
        return;
    }
    if (engine::GameObject* model = DesactiveOnOffAmmo.get()) model->SetActive(active);
}

}  // namespace Vantor
