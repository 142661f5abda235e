// The gun's input and its bullet fire paths.

#include <algorithm>

#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "foundation/pool/kx_ObjectPoolingBase.h"
#include "match/flow/kx_GameManager.h"
#include "match/room/kx_RoomMenu.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Random.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "player/controller/kx_FirstPersonControllerBase.h"
#include "player/input/kx_GameInput.h"
#include "player/input/kx_TouchHelper.h"
#include "player/kx_PlayerReferences.h"
#include "player/sync/kx_PlayerNetwork.h"
#include "weapons/guns/WeaponFacts.h"
#include "weapons/guns/kx_AutoWeaponFire.h"
#include "weapons/guns/kx_CustomGunBase.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_GunManager.h"
#include "weapons/guns/kx_RecoilBase.h"
#include "weapons/guns/kx_WeaponAnimationBase.h"
#include "weapons/fx/kx_WeaponFXBase.h"
#include "weapons/kx_WeaponHudEvents.h"
#include "weapons/projectiles/kx_ProjectileBase.h"

namespace Vantor {

using engine::Vector3;

void kx_Gun::DryFire() {
    if (WeaponType() != GunType::Knife) PlayClip(DryFireSound, 1);
}

// Lets a sniper or shotgun break off its reload to shoot, provided at least one bullet is loaded.
// The animation is told to cancel; isReloading is not changed here.
void kx_Gun::CancelReloadIfAllowed(bool firePressed) {
    const GunType type = WeaponType();
    if (!firePressed || !isReloading || bulletsLeft() < 1) return;
    if (type != GunType::Sniper && type != GunType::Shotgun) return;
    if (kx_WeaponAnimationBase* anim = Animation()) anim->CancelAnimation(WeaponAnimationType::Reload);
}

// Handles one frame of input in a fixed order: shots first, then reload cancelling, aiming,
// reloading, inspection, fire mode, and last the isFiring flag. Chat, a match not yet started or a
// free cursor stops all of it.
void kx_Gun::InputUpdate() {
    const kx_GameData* game = kx_GameData::Instance();
    if (game && game->isChating) return;
    kx_GunManager* gm = GunManager();
    if (!gm || !gm->isGameStarted) return;
    kx_RoomMenu* menu = kx_RoomMenu::Instance();
    if (!menu || !menu->isCursorLocked) return;

    const bool firePressed = kx_GameInput::Fire(GameInputType::Down);
    const GunType type = WeaponType();
    kx_TouchHelper* touch = kx_TouchHelper::Instance();
    kx_AutoWeaponFire* autoFire = game && game->AutoWeaponFire ? kx_AutoWeaponFire::Instance() : nullptr;
    if (kx_UtilityHelper::isMobile) {
        if (autoFire) {
            AutoFireUpdate(autoFire);
        } else if (type == GunType::Machinegun && touch && touch->FireDown && bulletsLeft() > 0 && m_canFire &&
                   !isReloading && FireWhileRun()) {
            LoopFire();
        }
    } else {
        if (autoFire) AutoFireUpdate(autoFire);
        if (bulletsLeft() > 0 && m_canFire && !isReloading && FireWhileRun()) {
            // A new press can reach both calls. Without a customWeapon, SingleFire gives a
            // machinegun no shot, because GunTypeFire wants isAuto for it, and LoopFire returns at
            // once for other types, so one of the two shoots.
            if (firePressed) SingleFire();
            if (kx_GameInput::Fire(GameInputType::Hold)) LoopFire();
        } else if (firePressed && bulletsLeft() <= 0 && !isReloading) {
            DryFire();
        }
    }
    // Comes after the shot code, which isReloading has kept shut, so the press that breaks off a
    // reload does not also fire in this frame.
    CancelReloadIfAllowed(firePressed);

    const bool aimInput = kx_UtilityHelper::isMobile ? (touch && touch->isAim) : kx_GameInput::Aim(GameInputType::Hold);
    isAiming = aimInput && CanAiming();
    if (kx_GameInput::isCursorLocked())
        kx_WeaponHudEvents::onCrosshairAim.Raise(isAiming);

    if (kx_GameInput::Reload(GameInputType::Down) && CanReload()) Reload(0.2f);
    if (kx_GameInput::Inspection(GameInputType::Down))
        if (kx_WeaponAnimationBase* anim = Animation()) anim->PlayInspection();

    if (type == GunType::Machinegun || type == GunType::Burst || type == GunType::Pistol)
        if (kx_GameInput::SwitchFireMode(GameInputType::Down)) ChangeTypeFire();

    if (type == GunType::Grenade || type == GunType::Knife) return;
    // WeaponType is asked again below instead of using type, because ChangeTypeFire may have just
    // changed it.
    if (kx_UtilityHelper::isMobile) {
        if (touch && !autoFire) isFiring = touch->FireDown && CanFire();
    } else if (WeaponType() == GunType::Machinegun) {
        isFiring = kx_GameInput::Fire(GameInputType::Hold) && CanFire();
    } else if (firePressed && CanFire()) {
        isFiring = true;
        // A press lasts one frame, so isFiring is held for 0.12 s. Cancelling the pending call
        // first makes a second press start the time anew instead of being cut short by the first.
        CancelInvoke("CancelFiring");
        Invoke("CancelFiring", 0.12f);
    }
}

// Auto fire pulls the trigger while the crosshair rests on an enemy.
void kx_Gun::AutoFireUpdate(kx_AutoWeaponFire* autoFire) {
    const bool fire = autoFire->Fire();
    if (fire && bulletsLeft() > 0 && m_canFire && !isReloading && FireWhileRun()) {
        if (WeaponType() == GunType::Machinegun) LoopFire();
        else SingleFire();
    }
    isFiring = fire;
}

// Fires on request, without reading the input: dry click, reload cancel, shot. It goes through
// SingleFire, so a machinegun without customWeapon gets no shot from here.
void kx_Gun::OnFire() {
    kx_GunManager* gm = GunManager();
    if (!gm || !gm->isGameStarted) return;
    if (bulletsLeft() <= 0 && !isReloading) DryFire();
    CancelReloadIfAllowed(true);
    if (CanFire()) SingleFire();
}

void kx_Gun::OnReload() {
    if (CanReload()) Reload(0.2f);
}

void kx_Gun::OnInspection() {
    if (kx_WeaponAnimationBase* anim = Animation()) anim->PlayInspection();
}

// Steps from Burst to Pistol to Machinegun and round again, passing over modes the gun lacks: a
// Machinegun with CanSemi false and CanSingle true goes to Pistol. With no other mode the type
// stays, yet the event and the sound still come.
void kx_Gun::ChangeTypeFire() {
    const GunType current = WeaponType();
    GunType next = current;
    switch (current) {
        case GunType::Burst: next = CanSingle ? GunType::Pistol : (CanAuto ? GunType::Machinegun : current); break;
        case GunType::Pistol: next = CanAuto ? GunType::Machinegun : (CanSemi ? GunType::Burst : current); break;
        case GunType::Machinegun: next = CanSemi ? GunType::Burst : (CanSingle ? GunType::Pistol : current); break;
        default: return;
    }
    SetWeaponType(next);
    kx_WeaponHudEvents::onFireTypeChanged.Raise(GetFireType());
    if (kx_GunManager* gm = GunManager()) gm->PlaySound(0);
}

// Sprint delay and dispatch ---------------------------------------------------------------------

engine::Routine kx_Gun::DelayedFirstShot(bool loop) {
    co_await engine::WaitForSeconds(delayFireOnSprinting);
    // Cleared before the shot; as long as it is set, SingleFire and LoopFire drop their calls.
    pendingFirstShot = false;
    if (!loop) GunTypeFire(false);
    else if (kx_GameInput::Fire(GameInputType::Down)) GunTypeFire(true);
}

void kx_Gun::SingleFire() {
    const float now = engine::Time::time();
    // Out of a sprint the first shot waits for delayFireOnSprinting. With a FireRate of 0.1 that
    // applies after more than 0.2 s without a pull; quicker pulls count as fire going on and are
    // passed straight to GunTypeFire.
    if (IsRunning() && now - lastShotTime > Info().FireRate * 2) {
        if (pendingFirstShot) return;
        isFiring = true;
        pendingFirstShot = true;
        StartCoroutine(DelayedFirstShot(false));
    } else if (!pendingFirstShot) {
        GunTypeFire(false);
    } else {
        return;
    }
    // Marks the last accepted pull, even if FireLoop then found the clock not ready. Pulls dropped
    // while a delayed shot is pending do not move it.
    lastShotTime = now;
}

void kx_Gun::LoopFire() {
    if (WeaponType() != GunType::Machinegun) return;
    const float now = engine::Time::time();
    // Held fire gets a wider window than single shots, 0.5 s at a FireRate of 0.1. While the
    // trigger is held, accepted calls keep moving lastShotTime, so the delay falls on the start of
    // the fire.
    if (IsRunning() && now - lastShotTime > Info().FireRate * 5) {
        if (pendingFirstShot) return;
        isFiring = true;
        pendingFirstShot = true;
        StartCoroutine(DelayedFirstShot(true));
    } else if (!pendingFirstShot) {
        GunTypeFire(true);
    } else {
        return;
    }
    lastShotTime = now;
}

void kx_Gun::GunTypeFire(bool isAuto) {
    // A custom weapon takes over the whole shot; the clocks and guards below do not apply to it.
    if (customWeapon) {
        customWeapon->OnFireDown();
        return;
    }
    switch (WeaponType()) {
        case GunType::Shotgun: FireLoop(&kx_Gun::ShotgunShot); break;
        case GunType::Machinegun:
            if (isAuto) FireLoop(&kx_Gun::AutomaticShot);
            break;
        case GunType::Pistol: FireLoop(&kx_Gun::AutomaticShot); break;
        case GunType::Sniper: FireLoop(&kx_Gun::SniperShot); break;
        case GunType::Burst:
            // BurstRoutine spans several frames; isBursting keeps further presses from starting
            // another one meanwhile.
            if (!isBursting) StartCoroutine(BurstRoutine(), "Burst");
            break;
        case GunType::Grenade:
            if (!grenadeFired) GrenadeFire(false);
            break;
        case GunType::Knife:
            if (!alreadyKnife) KnifeFire(false);
            break;
        case GunType::Launcher:
        case GunType::Aid: break;
    }
}

// Catch-up loop: a frame longer than the fire rate fires several shots, a
// long pause banks none.
void kx_Gun::FireLoop(void (kx_Gun::*shot)()) {
    const float now = engine::Time::time();
    const float rate = Info().FireRate;
    // At time 10 with a rate of 0.1 and a frame of 0.25 s, a clock long idle is set to 9.75. Shots
    // at 9.75, 9.85 and 9.95 follow, and the clock stops at 10.05. A frame of 0.016 s gives one
    // shot.
    if (nextFireTime < now - rate) nextFireTime = now - engine::Time::deltaTime();
    while (nextFireTime < now && bulletsLeft() > 0 && isActiveAndEnabled()) {
        const float before = nextFireTime;
        (this->*shot)();
        if (nextFireTime <= before) break;  // a shot that did not advance the clock ends the loop
    }
}

// FireOneShot sends the bullet but leaves the count alone; OnFireCommons takes it from the
// magazine and moves the clock. The reload test therefore has to come last.
void kx_Gun::AutomaticShot() {
    FireOneShot();
    if (kx_WeaponAnimationBase* anim = Animation()) anim->PlayFire(isAiming ? AnimationFlags::Aiming : AnimationFlags::None);
    OnFireCommons();
    PlayFX();
    if (bulletsLeft() <= 0 && m_remainingClips >= 1 && AutoReload) Reload(0.2f);
}

void kx_Gun::SniperShot() {
    FireOneShot();
    if (kx_WeaponAnimationBase* anim = Animation()) anim->PlayFire(AnimationFlags::None);
    StartCoroutine(DelayFireSound());
    OnFireCommons();
    if (kx_GunManager* gm = GunManager())
        if (gm->HeadAnimator) gm->HeadAnimator->Play("Sniper", 0, 0);
    PlayFX();
    // Leaves time for the second fire sound to start before the reload. With a
    // delayForSecondFireSound of 0.5 the wait is 0.7 s, and Reload adds its own 0.2 s.
    if (bulletsLeft() <= 0) StartCoroutine(AutoReloadAfter(delayForSecondFireSound + 0.2f));
}

void kx_Gun::ShotgunShot() {
    // A pellet is a full FireOneShot with its own spawn point and replication, but OnFireCommons
    // below runs once, so the whole shot costs one bullet and one FireRate.
    for (int i = 0; i < pelletsPerShot; ++i) FireOneShot();
    if (SoundReloadByAnim) PlayFireAudio();
    else StartCoroutine(DelayFireSound());
    if (kx_WeaponAnimationBase* anim = Animation()) anim->PlayFire(AnimationFlags::None);
    OnFireCommons();
    PlayFX();
    if (bulletsLeft() <= 0) StartCoroutine(AutoReloadAfter(delayForSecondFireSound + 0.3f));
}

engine::Routine kx_Gun::AutoReloadAfter(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    if (bulletsLeft() <= 0 && m_remainingClips >= 1 && AutoReload) Reload(0.2f);
}

// Fires up to roundsPerBurst bullets a FireRate apart, then pushes the clock on by
// lagBetweenBurst. With 3 rounds per burst and 2 bullets loaded it fires 2.
engine::Routine kx_Gun::BurstRoutine() {
    const int shots = std::min(roundsPerBurst, bulletsLeft());
    int counter = 0;
    if (nextFireTime < engine::Time::time() - lagBetweenBurst)
        nextFireTime = engine::Time::time() - engine::Time::deltaTime();
    while (true) {
        // The way out, both for a press made too early and for a finished burst whose pause has
        // put the clock ahead of the present.
        if (nextFireTime >= engine::Time::time()) {
            isBursting = false;
            co_return;
        }
        if (counter < shots && bulletsLeft() >= 1) {
            isBursting = true;
            FireOneShot();
            ++counter;
            OnFireCommons();
            PlayFX();
            if (kx_WeaponAnimationBase* anim = Animation())
                anim->PlayFire(isAiming ? AnimationFlags::Aiming : AnimationFlags::None);
            co_await engine::WaitForSeconds(Info().FireRate);
            if (counter < shots && bulletsLeft() >= 1) continue;
        }
        nextFireTime += lagBetweenBurst;
        if (bulletsLeft() <= 0 && m_remainingClips >= 1 && AutoReload) Reload(0.2f);
        counter = shots;  // done: only the pauses remain until the clock is in the future
    }
}

// One bullet --------------------------------------------------------------------------------------

void kx_Gun::RebuildBulletSettings() {
    const kx_GunInfo& info = Info();
    const GunType type = info.Type;
    BulletSettings = BulletData();
    BulletSettings.Damage = static_cast<float>(Damage());
    BulletSettings.ImpactForce = static_cast<float>(impactForce);
    // Hip fire with a sniper is three times as wide: a spread of 2 becomes 6, and spreadMinMax.y
    // grows alike.
    const float factor = (type == GunType::Sniper && !isAiming) ? 3.0f : 1.0f;
    BulletSettings.SetInaccuracity(spread * factor, spreadMinMax.y * factor);
    BulletSettings.Speed = BulletSpeed();
    BulletSettings.WeaponName = info.Name;
    BulletSettings.Position = transform()->root()->position();
    BulletSettings.isNetwork = false;
    BulletSettings.IsLocalPlayer = true;
    BulletSettings.WeaponID = GunID;
    BulletSettings.DropFactor = bulletDropFactor;
    BulletSettings.Range = static_cast<float>(Range());
    BulletSettings.ActorViewID = kx_Vantor::LocalPlayer::ViewID();
    if (kx_GameManager* gm = kx_GameManager::Instance()) BulletSettings.VantorActor = gm->LocalActor;
}

void kx_Gun::FireOneShot() {
    const GunType type = Info().Type;
    // The settings come first because both the projectile and ReplicateFire read them. If there is
    // no pool or no projectile, the crosshair, network and sound steps still run.
    RebuildBulletSettings();

    const BulletInstanceData spawn = GetBulletPosition();
    if (auto* pool = kx_ObjectPoolingBase::Instance()) {
        engine::GameObject* bullet = pool->Instantiate(BulletName, spawn.Position, spawn.Rotation);
        instancedBullet = bullet;
        if (bullet)
            if (auto* projectile = bullet->GetComponent<kx_ProjectileBase>()) projectile->InitProjectile(BulletSettings);
    }
    kx_WeaponHudEvents::onCrosshairFire.Raise();
    if (kx_PlayerReferences* hub = PlayerReferences())
        if (auto* sync = hub->playerNetwork.get())
            sync->ReplicateFire(type, spawn.ProjectedHitPoint, BulletSettings.Inaccuracity);
    if (type != GunType::Grenade) PlayClip(FireSound, engine::Random::Range(1.0f, 1.5f));
    RaiseLocalShot(*this, GunID);
    if (bulletsLeft() <= 0) Reload(0.2f);
}

// Starts from a plain guess, the muzzle and the parent's rotation with a target 100 units ahead,
// and replaces parts of it as the casts find something.
kx_Gun::BulletInstanceData kx_Gun::GetBulletPosition() {
    const kx_GameData* game = kx_GameData::Instance();
    const auto* layers = kx_GameData::TagsAndLayerSettings();
    const int mask = layers ? layers->LocalPlayerHitableLayers : engine::Physics::DefaultRaycastLayers;
    constexpr auto ignore = engine::QueryTriggerInteraction::Ignore;
    (void)game;

    engine::Transform* cameraT = PlayerCamera ? PlayerCamera->transform() : transform();
    const Vector3 camera = cameraT->position();
    const Vector3 forward = cameraT->forward();
    const Vector3 muzzle = muzzlePoint ? muzzlePoint->position() : transform()->position();
    engine::Transform* parent = transform()->parent();
    const engine::Quaternion parentRotation = parent ? parent->rotation() : transform()->rotation();

    BulletInstanceData out;
    out.Rotation = parentRotation;
    out.ProjectedHitPoint = camera + forward * 100;
    // Something between camera and muzzle means the barrel reaches through it, and a bullet from
    // the muzzle would start on the far side; the camera is used instead.
    out.Position = engine::Physics::Linecast(camera, muzzle, hit, mask, ignore) ? camera : muzzle;

    auto lookFromMuzzle = [&](const Vector3& target) {
        const Vector3 d = target - muzzle;
        return d.sqrMagnitude() > 0 ? engine::Quaternion::LookRotation(d) : parentRotation;
    };

    // With a target within 5 units the offset between muzzle and line of sight matters most, so
    // the bullet leaves from the camera.
    if (engine::Physics::Raycast(out.Position, forward, hit, 5, mask, ignore)) {
        out.ProjectedHitPoint = hit.point;
        out.Position = camera;
    } else if (isAiming) {
        if (WeaponType() == GunType::Sniper) {
            out.Position = camera;
        } else {
            out.Rotation = lookFromMuzzle(out.ProjectedHitPoint);
            if (engine::Physics::Raycast(camera, forward, hit, 500, mask, ignore)) {
                out.ProjectedHitPoint = hit.point;
                out.Rotation = lookFromMuzzle(hit.point);
                // In third person a hit can lie in front of the camera but short of the gun. With
                // the muzzle 3 units away and the hit at 2, aiming there would turn the bullet
                // back, so the plain guess returns.
                if (ThirdPersonView() &&
                    Vector3::Distance(camera, hit.point) <= Vector3::Distance(camera, muzzle)) {
                    out.ProjectedHitPoint = camera + forward * 100;
                    out.Rotation = parentRotation;
                }
            }
        }
    } else if (ThirdPersonView()) {
        // The same rule for hip fire; nearer hits leave the guess as it was. First-person hip fire
        // skips this and keeps the parent's rotation.
        if (engine::Physics::Raycast(camera, forward, hit, 500, mask, ignore) &&
            Vector3::Distance(camera, hit.point) > Vector3::Distance(camera, muzzle)) {
            out.ProjectedHitPoint = hit.point;
            out.Rotation = lookFromMuzzle(hit.point);
        }
    }
    bulletInstanceData = out;
    return out;
}

void kx_Gun::OnFireCommons() {
    PlayFireAudio();
    if (WeaponType() != GunType::Knife) SetBulletsLeft(bulletsLeft() - 1);
    UpdateAmmoHUD();
    // Adds to the old clock and not to the current time; FireLoop relies on that to work off the
    // shots of a long frame.
    nextFireTime += Info().FireRate;
    if (shell) shell->Play();
    if (kx_PlayerReferences* hub = PlayerReferences())
        if (auto* recoil = hub->recoil.get()) recoil->SetRecoil(kx_RecoilBase::RecoilData{WeaponRecoil(), RecoilSpeed});
    kx_EventHandler::DoPlayerCameraShake(shakerPresent, "fpweapon", isAiming ? 0.5f : 1.0f);
}

void kx_Gun::PlayFireAudio() {
    if (!FireSource || !FireSound) return;
    FireSource->spread = engine::Random::Range(1.0f, 1.5f);
    FireSource->pitch = engine::Random::Range(1.0f, 1.075f);
    FireSource->PlayOneShot(FireSound);
}

engine::Routine kx_Gun::DelayFireSound() {
    PlayFireAudio();
    co_await engine::WaitForSeconds(delayForSecondFireSound);
    if (!ReloadSound3) co_return;
    if (DelaySource) {
        DelaySource->pitch = 1;
        DelaySource->PlayOneShot(ReloadSound3);
    } else {
        PlayClip(ReloadSound3, 1);
    }
}

void kx_Gun::PlayFX() {
    // No flash while aiming. weaponFX, when set, takes the place of muzzleFlash.
    if (isAiming) return;
    if (weaponFX) weaponFX->PlayFireFX();
    else if (muzzleFlash) muzzleFlash->Play();
}

}  // namespace Vantor
