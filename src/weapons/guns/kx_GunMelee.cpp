// The gun's grenade throws, knife strikes and the quick actions that borrow
// a gun for a moment.

#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/pool/kx_ObjectPoolingBase.h"
#include "match/flow/kx_GameManager.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "player/camera/kx_CameraRayBase.h"
#include "player/health/DamageData.h"
#include "player/health/IVantorDamageable.h"
#include "player/kx_PlayerReferences.h"
#include "player/sync/kx_PlayerNetwork.h"
#include "weapons/guns/WeaponFacts.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_GunManager.h"
#include "weapons/guns/kx_RecoilBase.h"
#include "weapons/kx_WeaponHudEvents.h"
#include "weapons/projectiles/kx_ProjectileBase.h"

namespace Vantor {

using engine::Vector3;

namespace {
// Looks on the collider's own object first and on the hit transform's object second, since the two
// can differ and the receiver may sit on either. Returns null when neither carries one, so callers
// must test the result.
IVantorDamageable* DamageableOf(const engine::RaycastHit& hit) {
    if (engine::Collider* c = hit.collider())
        if (auto* d = c->gameObject()->GetComponent<IVantorDamageable>()) return d;
    engine::Transform* t = hit.transform();
    return t ? t->gameObject()->GetComponent<IVantorDamageable>() : nullptr;
}
}  // namespace

// Yields 0 when there is no animation component or the lookup throws a standard exception. Callers
// add the result to their waits, so a missing clip shortens a wait instead of ending the routine
// that asked.
float kx_Gun::AnimationDuration(WeaponAnimationType type) {
    kx_WeaponAnimationBase* anim = Animation();
    if (!anim) return 0;
    try {
        return anim->GetAnimationDuration(type, {});
    } catch (const std::exception&) {
        return 0;
    }
}

// Grenades ------------------------------------------------------------------------------------------

void kx_Gun::GrenadeFire(bool fastFire) {
    // grenadeFired stays set from here until FireOneProjectile clears it, so a second press during
    // the wind-up cannot start another throw.
    if (grenadeFired || !FireRatePassed()) return;
    // A quick throw skips this reload and goes ahead even with an empty magazine, because
    // FastGrenadeFire settles the ammo afterwards.
    if (!fastFire && bulletsLeft() <= 0 && m_remainingClips >= 1) {
        Reload(1);
        return;
    }
    isFiring = true;
    grenadeFired = true;
    // With ThrowByAnimation set, this method stops at playing the clip and setting the next fire
    // time; it does not start ThrowGrenade itself.
    if (!ThrowByAnimation) {
        StartCoroutine(ThrowGrenade(fastFire, true), "ThrowGrenade");
        return;
    }
    nextFireTime = engine::Time::time() + Info().FireRate;
    if (kx_WeaponAnimationBase* anim = Animation())
        anim->PlayFire(fastFire ? AnimationFlags::QuickFire : AnimationFlags::None);
}

// With useDelay the routine plays the clip and waits before releasing; without it the projectile
// leaves at once and neither the clip nor the fire time is touched here. throwRunning_ covers the
// span up to the release and its bookkeeping, which is what FastGrenadeFire waits on.
engine::Routine kx_Gun::ThrowGrenade(bool fastFire, bool useDelay) {
    throwRunning_ = true;
    float animationLength = 0;
    if (useDelay) {
        nextFireTime = engine::Time::time() + Info().FireRate;
        if (kx_WeaponAnimationBase* anim = Animation())
            animationLength = anim->PlayFire(fastFire ? AnimationFlags::QuickFire : AnimationFlags::None);
        float wait = DelayFire;
        // A quick throw also has to bring the gun up first. With DelayFire 0.8 and a TakeIn clip
        // of 0.5, the grenade leaves after 1.3 seconds instead of 0.8.
        if (fastFire) wait += AnimationDuration(WeaponAnimationType::TakeIn);
        co_await engine::WaitForSeconds(wait);
    }
    // One random spin, of length 10, is used for the local projectile and passed to the network
    // call too, so both work from the same value.
    const Vector3 spin = engine::Random::onUnitSphere() * 10.0f;
    FireOneProjectile(spin);
    SetBulletsLeft(bulletsLeft() - 1);
    UpdateAmmoHUD();
    if (kx_PlayerReferences* hub = PlayerReferences()) {
        if (auto* recoil = hub->recoil.get()) recoil->SetRecoil(kx_RecoilBase::RecoilData{WeaponRecoil(), RecoilSpeed});
        if (auto* sync = hub->playerNetwork.get()) {
            engine::Transform* parent = transform()->parent();
            const Vector3 muzzle = muzzlePoint ? muzzlePoint->position() : transform()->position();
            sync->IsFireGrenade(spread, muzzle, parent ? parent->rotation() : transform()->rotation(), spin);
        }
    }
    PlayFireAudio();
    isFiring = false;
    // The objects in OnAmmoLauncher are hidden once the last round is gone.
    if (bulletsLeft() <= 0)
        for (const auto& o : OnAmmoLauncher)
            if (o) o->SetActive(false);
    // Cleared before the wait for the rest of the clip, so a waiting quick throw resumes at the
    // release and not at the end of the animation.
    throwRunning_ = false;
    // After a quick throw, FastGrenadeFire does the refill and the hand-back, so reloading here as
    // well would handle the ammo twice.
    if (fastFire || !AutoReload) co_return;
    // Waits out what is left of the clip: a length of 2.0 with DelayFire 0.8 leaves 1.2 seconds. A
    // clip no longer than the delay adds no wait.
    if (useDelay && animationLength - DelayFire > 0) co_await engine::WaitForSeconds(animationLength - DelayFire);
    // Ammo is read again after the wait, as it may have changed meanwhile. With none left, the gun
    // reloads if a clip remains; otherwise the manager is asked to return to another weapon.
    if (bulletsLeft() > 0) co_return;
    if (m_remainingClips <= 0) {
        if (kx_GunManager* gm = GunManager()) gm->OnReturnWeapon();
    } else {
        Reload(0);
    }
}

void kx_Gun::FireOneProjectile(const Vector3& angularVelocity) {
    // Must come before InitProjectile below, which is handed these settings.
    RebuildBulletSettings();
    engine::Transform* parent = transform()->parent();
    const engine::Quaternion rotation = parent ? parent->rotation() : transform()->rotation();
    const Vector3 muzzle = muzzlePoint ? muzzlePoint->position() : transform()->position();
    engine::GameObject* copy = grenade.empty() ? nullptr : engine::Templates::Instantiate(grenade, muzzle, rotation);
    if (!copy) engine::Debug::LogWarning("No grenade template for the weapon: " + Info().Name);
    if (copy) {
        if (auto* body = copy->GetComponent<engine::Rigidbody>()) body->SetAngularVelocity(angularVelocity);
        if (auto* projectile = copy->GetComponent<kx_ProjectileBase>()) projectile->InitProjectile(BulletSettings);
    }
    // Reset even when no template could be created; otherwise GrenadeFire would refuse every later
    // throw.
    grenadeFired = false;
    RaiseLocalShot(*this, GunID);
}

// Throws, waits, takes a replacement round from the reserve, then hands control back through the
// callback and hides the gun. Example: clip lengths a = 0.6 and b = 0.4 give a 1.0 second wait,
// but with DelayFire 0.8 the release comes at 1.2, so the second wait covers the remaining 0.2.
engine::Routine kx_Gun::FastGrenadeFire(std::function<void()> callBack) {
    const float a = AnimationDuration(WeaponAnimationType::AimFire);
    const float b = AnimationDuration(WeaponAnimationType::TakeIn);
    GrenadeFire(true);
    co_await engine::WaitForSeconds(a + b);
    // The throw has its own delay; a short (or missing) animation must not cut it off.
    if (throwRunning_) {
        engine::WaitUntil thrown([this] { return !throwRunning_; });
        co_await thrown;
    }
    // Starting from 1 round and 2 clips, the throw leaves 0 rounds and this step makes it 1 round
    // and 1 clip. With infinite ammo the clip count stays at 2, and with no clips nothing is
    // refilled.
    if (m_remainingClips > 0) {
        SetBulletsLeft(bulletsLeft() + 1);
        if (!HaveInfinityAmmo) --m_remainingClips;
        UpdateAmmoHUD();
    }
    if (callBack) callBack();
    StopAllCoroutines();
    gameObject()->SetActive(false);
}

// Knife ---------------------------------------------------------------------------------------------

float kx_Gun::KnifeFire(bool quickFire) {
    const float now = engine::Time::time();
    const float rate = Info().FireRate;
    // Drops time built up while idle, so the loop below does not strike once for every missed
    // interval. With rate 0.5, now 10 and nextFireTime 3, the time moves up to one frame before
    // 10.
    if (nextFireTime < now - rate) nextFireTime = now - engine::Time::deltaTime();
    if (nextFireTime >= now) return 0;
    float result = 0;
    while (nextFireTime < now) {
        isFiring = true;
        alreadyKnife = true;
        StartCoroutine(KnifeSendFire(), "KnifeSendFire");

        kx_PlayerReferences* hub = PlayerReferences();
        engine::Transform* eye = PlayerCamera ? PlayerCamera->transform() : transform();
        float range = static_cast<float>(Info().Range);
        if (hub)
            if (kx_CameraRayBase* ray = hub->cameraRay.get()) range += ray->ExtraRayDistance;
        engine::RaycastHit strike;
        // A sphere of radius 0.2 is swept along the view, which forgives slightly off-centre aim.
        // The inverted mask leaves out the layers in layerToIgnore, and triggers are not hit.
        if (engine::Physics::SphereCast(eye->position(), 0.2f, eye->forward(), strike, range, ~layerToIgnore,
                                        engine::QueryTriggerInteraction::Ignore)) {
            DamageData damage;
            damage.Damage = Info().Damage;
            damage.VantorActor = kx_GameManager::Instance() ? kx_GameManager::Instance()->LocalActor : nullptr;
            damage.Cause = DamageCause::Player;
            damage.Direction = transform()->position();
            damage.GunID = GunID;
            damage.ActorViewID = kx_Vantor::LocalPlayer::ViewID();
            damage.From = kx_RoomNetwork::NickName();
            engine::GameObject* target = strike.transform() ? strike.transform()->gameObject() : nullptr;
            // A hit tagged BodyPart also carries the local player in the damage data and spawns
            // blood turned to the surface normal, even if no damage receiver is found. Other
            // targets just receive the damage.
            if (target && target->CompareTag("BodyPart")) {
                damage.Actor = kx_RoomNetwork::LocalPlayer();
                if (IVantorDamageable* victim = DamageableOf(strike)) victim->ReceiveDamage(damage);
                if (kx_ObjectPoolingBase* pool = kx_ObjectPoolingBase::Instance())
                    pool->Instantiate("blood", strike.point,
                                      engine::Quaternion::FromToRotation(Vector3::up(), strike.normal));
            } else if (IVantorDamageable* other = DamageableOf(strike)) {
                other->ReceiveDamage(damage);
            }
        }
        if (kx_WeaponAnimationBase* anim = Animation())
            result = anim->PlayFire(quickFire ? AnimationFlags::QuickFire : AnimationFlags::None);
        if (hub)
            if (auto* sync = hub->playerNetwork.get()) sync->ReplicateFire(GunType::Knife, Vector3(), Vector3());
        // Remembered so the check at the end of the pass can tell whether OnFireCommons moved the
        // fire time forward; without that check an unchanged time would loop forever.
        const float before = nextFireTime;
        OnFireCommons();
        kx_WeaponHudEvents::onCrosshairFire.Raise();
        isFiring = false;
        RaiseLocalShot(*this, GunID);
        if (nextFireTime <= before) break;  // a zero fire rate strikes once
    }
    return result;
}

// Ends the strike state half a second after it began. KnifeFire clears isFiring itself at the end
// of each pass, whereas alreadyKnife is held until here.
engine::Routine kx_Gun::KnifeSendFire() {
    co_await engine::WaitForSeconds(0.5f);
    isFiring = false;
    alreadyKnife = false;
}

// Quick actions -------------------------------------------------------------------------------------

engine::Routine kx_Gun::QuickRoutine(float duration, std::function<void()> callBack) {
    co_await engine::WaitForSeconds(duration);
    if (callBack) callBack();
    gameObject()->SetActive(false);
}

void kx_Gun::QuickMelee(std::function<void()> callBack) {
    const float t = KnifeFire(true);
    StartCoroutine(QuickRoutine(t, std::move(callBack)), "QuickMelee");
}

void kx_Gun::QuickAdrenaline(std::function<void()> callBack) {
    const float t = AdrenalineShot();
    StartCoroutine(QuickRoutine(t, std::move(callBack)), "QuickAdrenaline");
}

// Plays the quick-fire clip and returns its length for QuickAdrenaline to wait on, or 0 without an
// animation component. No ammo or count is changed here.
float kx_Gun::AdrenalineShot() {
    kx_WeaponAnimationBase* anim = Animation();
    return anim ? anim->PlayFire(AnimationFlags::QuickFire) : 0;
}

}  // namespace Vantor
