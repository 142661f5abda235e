/*
 * Fires a gun's shots as launched projectiles on the owner's machine and replays them on the
 * others. OnFireDown gates a shot by the gun's fire interval, then Shoot spawns the projectile,
 * spends a round and sends its position and rotation. TPFire receives that payload elsewhere,
 * checks it and spawns a projectile through the same CreateProjectile. Initialitate must have
 * supplied the gun before OnFireDown does anything; TPFire can instead borrow the remote weapon's
 * LocalGun.
 */
#include "weapons/guns/kx_GrenadeLauncher.h"

#include <cmath>

#include "foundation/events/kx_EventHandler.h"
#include "foundation/pool/kx_ObjectPoolingBase.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "player/kx_PlayerReferences.h"
#include "player/sync/kx_PlayerNetwork.h"
#include "weapons/guns/WeaponFacts.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_NetworkGun.h"
#include "weapons/guns/kx_RecoilBase.h"
#include "weapons/kx_WeaponHudEvents.h"
#include "weapons/projectiles/kx_ProjectileBase.h"

namespace Vantor {

namespace {
// False as soon as one component is NaN or infinite, so TPFire can reject a bad payload before it
// places an object with it.
bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const engine::Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
}  // namespace

void kx_GrenadeLauncher::Initialitate(kx_Gun* gun) { FPWeapon = gun; }

void kx_GrenadeLauncher::OnFireDown() {
    kx_Gun* gun = FPWeapon.get();
    if (!gun || !gun->FireRatePassed()) return;
    // Despite its name, nextFireTime holds the moment of this shot; FireRatePassed measures the
    // elapsed time from it.
    gun->nextFireTime = engine::Time::time();
    Shoot();
}

engine::GameObject* kx_GrenadeLauncher::CreateProjectile(kx_Gun& gun, const engine::Vector3& position,
                                                         const engine::Quaternion& rotation) {
    // An instanced gun needs a template name and bypasses the pool; other methods draw from the
    // pool by BulletName. Null comes back for an empty name or without a pool, so callers test the
    // result.
    if (gun.bulletInstanceMethod == kx_Gun::BulletInstanceMethod::Instanced)
        return gun.bulletPrefab.empty() ? nullptr : engine::Templates::Instantiate(gun.bulletPrefab, position, rotation);
    kx_ObjectPoolingBase* pool = kx_ObjectPoolingBase::Instance();
    return pool ? pool->Instantiate(gun.BulletName, position, rotation) : nullptr;
}

void kx_GrenadeLauncher::Shoot() {
    kx_Gun* gun = FPWeapon.get();
    if (!gun) return;
    // The projectile leaves from the muzzle but points where the camera looks; the gun's own
    // transform stands in for whichever is absent.
    const engine::Vector3 position = gun->muzzlePoint ? gun->muzzlePoint->position() : gun->transform()->position();
    const engine::Quaternion rotation =
        gun->PlayerCamera ? gun->PlayerCamera->transform()->rotation() : gun->transform()->rotation();
    engine::GameObject* projectile = CreateProjectile(*gun, position, rotation);
    gun->RebuildBulletSettings();
    // Written after the rebuild so that the rebuild cannot replace it. The record has the
    // explosion radius in its ImpactForce when the projectile is initialised.
    gun->BulletSettings.ImpactForce = explosionRadious;
    if (projectile)
        if (auto* p = projectile->GetComponent<kx_ProjectileBase>()) p->InitProjectile(gun->BulletSettings);

    gun->PlayFireAudio();
    if (kx_WeaponAnimationBase* anim = gun->Animation()) anim->PlayFire(AnimationFlags::Aiming);
    if (gun->muzzleFlash) gun->muzzleFlash->Play();

    // The count drops before the ammo event goes out, so listeners that read the gun see the new
    // number.
    gun->SetBulletsLeft(gun->bulletsLeft() - 1);
    kx_PlayerReferences* hub = gun->PlayerReferences();
    if (hub)
        if (auto* recoil = hub->recoil.get())
            recoil->SetRecoil(kx_RecoilBase::RecoilData{gun->WeaponRecoil(), gun->RecoilSpeed});
    kx_WeaponHudEvents::onAmmoChanged.Raise(gun);
    gun->CheckBullets(1);

    if (hub)
        if (auto* sync = hub->playerNetwork.get()) {
            // These two keys and their value types must match what TPFire looks up, or the
            // receivers drop the shot.
            engine::net::NetHashtable payload;
            payload.Set("position", position);
            payload.Set("rotation", rotation);
            sync->SyncCustomProjectile(payload);
        }
    RaiseLocalShot(*gun, gun->GunID);
}

void kx_GrenadeLauncher::TPFire(kx_NetworkGun* tpWeapon, const engine::net::NetHashtable& data) {
    if (!tpWeapon) return;
    TPWeapon = tpWeapon;
    // A remote copy may never have had Initialitate called, so the gun's settings come from the
    // weapon's local counterpart.
    if (!FPWeapon) FPWeapon = tpWeapon->LocalGun;
    kx_Gun* gun = FPWeapon.get();
    if (!gun) return;
    const engine::net::NetValue* position = data.Find("position");
    const engine::net::NetValue* rotation = data.Find("rotation");
    if (!position || !rotation || !position->Is<engine::Vector3>() || !rotation->Is<engine::Quaternion>()) {
        engine::Debug::LogError("RPCFireCustom: the launcher payload needs a vector \"position\" and a rotation \"rotation\"; shot dropped.");
        return;
    }
    const engine::Vector3 at = *position->Get<engine::Vector3>();
    const engine::Quaternion towards = *rotation->Get<engine::Quaternion>();
    if (!Finite(at) || !Finite(towards)) {
        engine::Debug::LogError("RPCFireCustom: the launcher payload holds values that are not finite; shot dropped.");
        return;
    }
    engine::GameObject* projectile = CreateProjectile(*gun, at, towards);
    // A reference, so these writes stay in the remote weapon's own record. Damage is zero and
    // isNetwork set because this shot is a replay of one fired on another machine.
    BulletData& record = tpWeapon->m_BulletData;
    record.Damage = 0;
    record.isNetwork = true;
    record.Speed = gun->bulletSpeed;
    record.Position = tpWeapon->transform()->position();
    if (projectile)
        if (auto* p = projectile->GetComponent<kx_ProjectileBase>()) p->InitProjectile(record);
    tpWeapon->PlayLocalFireAudio();
}

}  // namespace Vantor
