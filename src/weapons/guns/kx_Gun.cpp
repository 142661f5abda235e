/*
 * Holds a first-person gun's settings and carries it through set-up, drawing, holstering and its
 * per-frame steps. Awake runs Initialized once, which finds the player's components, fills the
 * ammunition through Setup and hands the gun to a custom fire component if it has one. Each enable
 * then plays the draw and blocks firing until DrawComplete; disabling stops the coroutines and
 * remembers an unfinished reload in inReloadMode, which the next DrawComplete resumes. OnUpdate
 * does nothing until set-up has finished.
 */
#include "weapons/guns/kx_Gun.h"

#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_RuntimeSettingsProfile.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "player/controller/kx_FirstPersonControllerBase.h"
#include "player/input/kx_TouchHelper.h"
#include "player/kx_PlayerReferences.h"
#include "player/kx_PlayerSettings.h"
#include "weapons/guns/kx_CustomGunBase.h"
#include "weapons/guns/kx_GunManager.h"
#include "weapons/guns/kx_WeaponAnimationBase.h"
#include "weapons/guns/kx_WeaponModels.h"
#include "weapons/kx_WeaponHudEvents.h"

namespace Vantor {

// One instance per thread, shared by the guns running on that thread rather than owned by each.
thread_local kx_Gun::BulletInstanceData kx_Gun::bulletInstanceData;

// Apply a record before Initialized runs: that step copies the spread range into
// defaultSpreadRange and turns the clip count into the running reserve, and neither copy is
// refreshed here. Setup may also override reloadPer afterwards.
void kx_Gun::ApplyModel(const WeaponModelRecord& m) {
    bulletsPerClip = m.bulletsPerClip;
    numberOfClips = m.numberOfClips;
    maxNumberOfClips = m.maxNumberOfClips;
    reloadPer = static_cast<ReloadPer>(m.reloadPer);
    AutoReload = m.AutoReload;
    canBeTakenWhenIsEmpty = m.canBeTakenWhenIsEmpty;
    m_AllowQuickFire = m.m_AllowQuickFire;
    spreadMinMax = engine::Vector2(m.spreadMin, m.spreadMax);
    spreadAimMultiplier = m.spreadAimMultiplier;
    spreadPerSecond = m.spreadPerSecond;
    decreaseSpreadPerSec = m.decreaseSpreadPerSec;
    pelletsPerShot = m.pelletsPerShot;
    roundsPerBurst = m.roundsPerBurst;
    lagBetweenBurst = m.lagBetweenBurst;
    CanAuto = m.CanAuto;
    CanSemi = m.CanSemi;
    CanSingle = m.CanSingle;
    AimPosition = m.AimPosition.ToVector3();
    aimRotation = m.aimRotation.ToVector3();
    useSmooth = m.useSmooth;
    AimSmooth = m.AimSmooth;
    aimZoom = m.aimZoom;
    bulletSpeed = m.bulletSpeed;
    bulletDropFactor = m.bulletDropFactor;
    impactForce = m.impactForce;
    RecoilAmount = m.RecoilAmount;
    RecoilSpeed = m.RecoilSpeed;
    delayFireOnSprinting = m.delayFireOnSprinting;
    delayForSecondFireSound = m.delayForSecondFireSound;
    DelayFire = m.DelayFire;
    CrossHairScale = m.CrossHairScale;
    BulletName = m.BulletName;
    grenade = m.grenade;
    bulletPrefab = m.bulletPrefab;
    TakeSound = m.TakeSound.clip();
    FireSound = m.FireSound.clip();
    DryFireSound = m.DryFireSound.clip();
    ReloadSound = m.ReloadSound.clip();
    ReloadSound2 = m.ReloadSound2.clip();
    ReloadSound3 = m.ReloadSound3.clip();
}

// Swaps the fire sound, or restores the original when given null. The original is saved only while
// none is stored: starting with A, setting B and then C keeps A as the default, and null brings A
// back.
void kx_Gun::SetFireAudioClip(std::shared_ptr<engine::AudioClip> clip) {
    if (!clip) {
        if (defaultFireSound) FireSound = defaultFireSound;
        return;
    }
    if (!defaultFireSound) defaultFireSound = FireSound;
    FireSound = std::move(clip);
}

// Look-ups --------------------------------------------------------------------------------

kx_PlayerReferences* kx_Gun::PlayerReferences() {
    // The flag is set before the search, so a gun without a player hub searches once and then
    // keeps returning null. The root object is tried first, then the parents.
    if (!_playerReferences && !hubLooked_) {
        hubLooked_ = true;
        _playerReferences = transform()->root()->gameObject()->GetComponent<kx_PlayerReferences>();
        if (!_playerReferences) _playerReferences = GetComponentInParent<kx_PlayerReferences>(true);
    }
    return _playerReferences.get();
}

// Searched once among the children, as with the player hub; callers must accept null for a model
// without animation.
kx_WeaponAnimationBase* kx_Gun::Animation() {
    if (!_anim && !animLooked_) {
        animLooked_ = true;
        _anim = GetComponentInChildren<kx_WeaponAnimationBase>(true);
    }
    return _anim.get();
}

// Prefers the hub's reference. The parent search is not cached, so it runs again on every call
// while the hub has none.
kx_GunManager* kx_Gun::GunManager() {
    kx_PlayerReferences* hub = PlayerReferences();
    if (hub && hub->gunManager) return hub->gunManager.get();
    return GetComponentInParent<kx_GunManager>(true);
}

kx_FirstPersonControllerBase* kx_Gun::Controller() {
    kx_PlayerReferences* hub = PlayerReferences();
    return hub ? hub->firstPersonController.get() : nullptr;
}

// Without a controller the gun counts as not running, so FireWhileRun lets it fire.
bool kx_Gun::IsRunning() {
    auto* c = Controller();
    return c && c->State == PlayerState::Running;
}

bool kx_Gun::IsCrouching() {
    auto* c = Controller();
    return c && c->State == PlayerState::Crouching;
}

// The player carries no first/third-person switcher yet: the view is first person.
bool kx_Gun::ThirdPersonView() { return false; }

void kx_Gun::UpdateAmmoHUD() {
    kx_WeaponHudEvents::onAmmoChanged.Raise(this);
}

// Interfaces -------------------------------------------------------------------------------

kx_GunBase::FireType kx_Gun::GetFireType() {
    // Burst guns report Semi, and types not listed here, such as Shotgun and Sniper, report
    // Single.
    switch (WeaponType()) {
        case GunType::Machinegun: return FireType::Auto;
        case GunType::Burst: return FireType::Semi;
        case GunType::Knife: return FireType::Undefined;
        default: return FireType::Single;
    }
}

// Without game data, running blocks fire just as when the setting is off.
bool kx_Gun::FireWhileRun() {
    const kx_GameData* game = kx_GameData::Instance();
    return (game && game->CanFireWhileRunning) || !IsRunning();
}

// The fire interval is not part of this test; FireRatePassed answers that separately.
bool kx_Gun::CanFire() { return bulletsLeft() > 0 && m_canFire && !isReloading && FireWhileRun(); }

// The comparison is strict and counts from the last shot. With a FireRate of 0.5 and a shot at
// 10.0, it is false at 10.5 and true just after.
bool kx_Gun::FireRatePassed() const { return Info().FireRate < (engine::Time::time() - nextFireTime); }

bool kx_Gun::AllowQuickFire() const { return m_AllowQuickFire && bulletsLeft() > 0 && FireRatePassed(); }

// An empty gun can still be taken if its settings allow it or if a reserve remains to load from.
bool kx_Gun::CanBeTaken() const { return canBeTakenWhenIsEmpty || bulletsLeft() > 0 || m_remainingClips > 0; }

bool kx_Gun::IsOutOfAmmo() const { return bulletsLeft() <= 0 && m_remainingClips <= 0; }

// Set-up -------------------------------------------------------------------------------------

void kx_Gun::Awake() {
    kx_GunBase::Awake();
    // The name must equal the string OnEnable passes to Invoke, since the delayed call finds the
    // method by that name.
    RegisterMethod("DrawComplete", [this] { DrawComplete(); });
    RegisterMethod("CancelFiring", [this] { isFiring = false; });
    Initialized();
}

void kx_Gun::Initialized() {
    // Makes repeated calls harmless: a second run would refill the ammunition and capture the rest
    // pose again.
    if (isInitialized) return;
    CachedTransform();
    kx_PlayerReferences* hub = PlayerReferences();
    if (hub) playerSettings = hub->playerSettings;
    // A source already assigned wins; otherwise the gun uses the one its manager provides.
    if (!FireSource)
        if (kx_GunManager* gm = GunManager()) FireSource = gm->GetFireAudioSource();
    if (!Source) Source = GetComponent<engine::AudioSource>();
    if (hub) PlayerCamera = hub->playerCamera;
    defaultSpreadRange = spreadMinMax;
    // Must precede Setup, which chooses how to count the reserve from AmmoType.
    if (const kx_GameData* game = kx_GameData::Instance()) AmmoType = game->AmmoType;
    kx_WeaponHudEvents::onCrosshairBlock.Raise(false);
    Setup(false);
    // Comes after Setup so that the custom component receives a gun with its camera and ammunition
    // in place.
    if (customWeapon) customWeapon->Initialitate(this);
    isInitialized = true;
}

// Fills the magazine and reserve and captures the rest pose. Passing true leaves the reserve
// untouched in Bullets mode, while Clips mode refills it either way.
void kx_Gun::Setup(bool initial) {
    SetBulletsLeft(BulletsPerMagazine());
    if (AmmoType == AmmunitionType::Clips) m_remainingClips = numberOfClips;
    // The current local pose becomes the rest pose, so this has to run before anything moves the
    // gun. OnUpdate guarantees that during set-up by waiting for isInitialized.
    DefaultPos = transform()->localPosition();
    defaultRotation = transform()->localRotation();
    kx_PlayerReferences* hub = PlayerReferences();
    if (!PlayerCamera && hub) PlayerCamera = hub->playerCamera;
    if (hub) WeaponCamera = hub->weaponCamera;
    if (WeaponCamera) {
        const kx_RuntimeSettingsProfile* settings = kx_Vantor::Settings();
        WeaponCamera->fieldOfView = settings ? settings->GetFloat("Weapon FOV", 55) : 55;
    }
    // The reserve's unit depends on the mode: 3 clips of 30 are stored as 3 in Clips mode but as
    // 90 in Bullets mode.
    if (!initial && AmmoType == AmmunitionType::Bullets) m_remainingClips = numberOfClips * BulletsPerMagazine();
    m_canAim = true;
    // Only shotguns and snipers keep the configured reload unit; other types are forced to reload
    // by magazine.
    if (WeaponType() != GunType::Shotgun && WeaponType() != GunType::Sniper) reloadPer = ReloadPer::Magazine;
}

// Enable and disable ----------------------------------------------------------------------------

void kx_Gun::Subscribe() {
    if (kx_UtilityHelper::isMobile) {
        touchListeners_.push_back(kx_TouchHelper::OnFireClick.Add(this, [this] { OnFire(); }));
        touchListeners_.push_back(kx_TouchHelper::OnReload.Add(this, [this] { OnReload(); }));
        touchListeners_.push_back(kx_TouchHelper::OnInspection.Add(this, [this] { OnInspection(); }));
    }
}

// Touch listeners are removed by owner, the two game events by stored id. Clearing the ids keeps a
// later call from using old ones.
void kx_Gun::Unsubscribe() {
    kx_TouchHelper::OnFireClick.RemoveAll(this);
    kx_TouchHelper::OnReload.RemoveAll(this);
    kx_TouchHelper::OnInspection.RemoveAll(this);
    touchListeners_.clear();
    kx_EventHandler::onAmmoPickUp.Remove(ammoListener_);
    kx_EventHandler::onRoundEnd.Remove(roundEndListener_);
    ammoListener_ = roundEndListener_ = 0;
}

void kx_Gun::OnEnable() {
    Subscribe();
    if (!isInitialized) return;
    kx_GunBase::OnEnable();
    PlayClip(TakeSound, 1);
    pendingFirstShot = false;
    // Firing stays blocked until DrawComplete, which runs after the time returned by the take-in
    // animation, or at once without an animation.
    m_canFire = false;
    UpdateAmmoHUD();
    if (kx_WeaponAnimationBase* anim = Animation()) Invoke("DrawComplete", anim->PlayTakeIn());
    else DrawComplete();
    ammoListener_ = kx_EventHandler::onAmmoPickUp.Add(
        this, [this](int bullets, int projectiles, int gunID) { return OnPickUpAmmo(bullets, projectiles, gunID); });
    roundEndListener_ = kx_EventHandler::onRoundEnd.Add(this, [this] { OnRoundEnd(); });
    kx_WeaponHudEvents::onCrosshairWeapon.Raise(this);
    kx_WeaponHudEvents::onFireTypeChanged.Raise(GetFireType());
    if (playerSettings) {
        std::vector<engine::Renderer*> renders;
        for (const auto& r : weaponRenders)
            if (r) renders.push_back(r.get());
        playerSettings->DoSpawnWeaponRenderEffect(renders);
    }
    for (const auto& o : OnAmmoLauncher)
        if (o) o->SetActive(true);
}

void kx_Gun::DrawComplete() {
    m_canFire = true;
    m_canAim = true;
    // Set when a reload was cut short by holstering or disabling. A grenade is refilled
    // immediately, while other weapons start their reload again.
    if (!inReloadMode) return;
    if (WeaponType() == GunType::Grenade) {
        FillMagazine();
        inReloadMode = false;
        UpdateAmmoHUD();
    } else {
        Reload(0.2f);
    }
}

void kx_Gun::OnDisable() {
    kx_GunBase::OnDisable();
    Unsubscribe();
    alreadyKnife = false;
    // Stopped coroutines never reach their own ending, so the reload and burst flags are cleared
    // here; left set, they would describe work that no longer runs.
    StopAllCoroutines();
    reloadRunning_ = false;
    isBursting = false;
    // Turns a running reload into a pending one, to be resumed after the next draw.
    if (isReloading) {
        inReloadMode = true;
        isReloading = false;
    }
    isAiming = false;
    isFiring = false;
    lastAimState = false;
    ResetDefaultMuzzlePoint();
}

// Begins holstering and returns the take-out animation's time, or 0 without one. The object itself
// is not deactivated here.
float kx_Gun::DisableWeapon(bool isFastKill) {
    m_canAim = false;
    m_canFire = false;
    // Recorded now because OnDisable will then find isReloading false; it leaves inReloadMode
    // alone, so the pending reload survives.
    if (isReloading) {
        inReloadMode = true;
        isReloading = false;
    }
    if (kx_GunManager* gm = GunManager()) gm->HeadAnimation(0, 0);
    // A fast kill leaves the coroutines running at this point; OnDisable stops them when the gun
    // is disabled.
    if (!isFastKill) {
        StopAllCoroutines();
        reloadRunning_ = false;
        isBursting = false;
    }
    kx_WeaponAnimationBase* anim = Animation();
    return anim ? anim->PlayTakeOut() : 0;
}

// Saves the current point as the default, so call ResetDefaultMuzzlePoint before overriding a
// second time. OnDisable resets it too, which limits an override to one use of the weapon.
void kx_Gun::OverrideMuzzlePoint(engine::Transform* point) {
    defaultMuzzlePoint = muzzlePoint;
    muzzlePoint = point;
}

void kx_Gun::ResetDefaultMuzzlePoint() {
    // No saved point means no override to undo, so the muzzle stays as it is.
    if (!defaultMuzzlePoint) return;
    muzzlePoint = defaultMuzzlePoint;
    defaultMuzzlePoint.reset();
}

void kx_Gun::SetWeaponRendersActive(bool active) {
    // The children are collected once, and only if no renderers were assigned beforehand.
    if (!renderersCollected_) {
        renderersCollected_ = true;
        if (weaponRenders.empty())
            for (engine::Renderer* r : GetComponentsInChildren<engine::Renderer>(true)) weaponRenders.emplace_back(r);
    }
    // Skips a renderer on the gun's own object, since deactivating that object would disable the
    // gun itself instead of just hiding its model.
    for (const auto& r : weaponRenders)
        if (r && r->gameObject() != gameObject()) r->gameObject()->SetActive(active);
    if (onWeaponRendersActive) onWeaponRendersActive(active);
}

void kx_Gun::PlayClip(const std::shared_ptr<engine::AudioClip>& clip, float pitch) {
    if (!clip || !Source) return;
    // The pitch belongs to the source and stays set after the clip, so each call sets it again.
    Source->pitch = pitch;
    Source->PlayOneShot(clip);
}

void kx_Gun::SetDefaultWeaponCameraFOV(float fov) {
    if (WeaponCamera) WeaponCamera->fieldOfView = fov;
}

// Per frame ---------------------------------------------------------------------------------------

void kx_Gun::OnUpdate() {
    // Before set-up ends the rest pose and camera may not be known, so none of the steps below may
    // run.
    if (!m_enable || !isInitialized) return;
    InputUpdate();
    AimUpdate();
    FPStateUpdate();
    SpreadUpdate();
}

}  // namespace Vantor
