/*
 * Holds a weapon's tuning, attachment extras and run-time state beside the operations that work on
 * them. Base values come from the defaults, the editor or ApplyModel, and most property getters
 * add an extra to them, so code that wants the effective figure goes through the getter and not
 * the field. Awake sets the gun up, enabling it starts the draw, and OnUpdate drives the per-frame
 * work. Flags such as isReloading, inReloadMode and m_canFire are shared by firing, reloading and
 * weapon switching, so changing one affects the other paths.
 */
#pragma once
// One first-person weapon of the local player: a component on the weapon
// model inside the player object; the gun manager enables the one in hand.
// It turns the controls into shots: fire rate and sprint delay, the fire path
// of its GunType, the bullet record and spawn point, a pooled bullet per
// shot, the shot sent to the other machines, ammunition, sound, effects,
// recoil and camera shake; and its aim pose, zoom and spread, and reloads.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/config/kx_GameData.h"
#include "foundation/types/PlayerFPState.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"
#include "player/camera/ShakerPresent.h"
#include "weapons/guns/kx_GunBase.h"
#include "weapons/guns/kx_WeaponAnimationBase.h"
#include "weapons/projectiles/BulletData.h"

namespace engine {
// Names are enough here, because the header uses these types only through Ref and shared_ptr.
class AudioClip;
class AudioSource;
class Camera;
class ParticleSystem;
class Renderer;
}  // namespace engine

namespace Vantor {

class kx_AutoWeaponFire;
class kx_CustomGunBase;
class kx_WeaponFXBase;
class kx_WeaponAnimationBase;
class kx_PlayerReferences;
class kx_PlayerSettings;
class kx_GunManager;
class kx_FirstPersonControllerBase;
struct WeaponModelRecord;

class kx_Gun : public kx_GunBase {
    KX_BEHAVIOUR(kx_Gun)
public:
    // ApplyModel casts the model record's integers straight to this type, so the numbers must stay
    // as they are.
    enum class ReloadPer : int { Bullet = 0, Magazine = 1 };
    // Pooled takes a projectile by BulletName from the pool; Instanced creates one from
    // bulletPrefab.
    enum class BulletInstanceMethod : int { Pooled = 0, Instanced = 1 };

    // The spawn point of the last bullet, shared by all guns.
    struct BulletInstanceData {
        engine::Vector3 Position;
        engine::Quaternion Rotation;
        engine::Vector3 ProjectedHitPoint;
    };
    // One copy per thread, so a value written on one thread is not seen on another.
    static thread_local BulletInstanceData bulletInstanceData;

    // Editor data --------------------------------------------------------------------
    engine::Ref<kx_CustomGunBase> customWeapon;
    float CrossHairScale = 8;
    BulletInstanceMethod bulletInstanceMethod = BulletInstanceMethod::Pooled;
    std::string BulletName = "bullet";
    std::string bulletPrefab;  // template names
    std::string grenade;
    engine::Ref<engine::ParticleSystem> muzzleFlash;
    // Replaced while OverrideMuzzlePoint is in force; defaultMuzzlePoint then holds the previous
    // point.
    engine::Ref<engine::Transform> muzzlePoint;
    engine::Ref<kx_WeaponFXBase> weaponFX;
    engine::Ref<engine::ParticleSystem> shell;
    std::string impactEffect;
    engine::Vector3 AimPosition;
    engine::Vector3 aimRotation;  // degrees
    bool useSmooth = true;
    float AimSmooth = 0;
    ShakerPresent shakerPresent;
    float aimZoom = 50;
    bool CanAuto = true;
    bool CanSemi = true;
    bool CanSingle = true;
    int pelletsPerShot = 10;
    float delayForSecondFireSound = 0.45f;
    int roundsPerBurst = 3;
    float lagBetweenBurst = 0.5f;
    // Switched on each time an initialised gun is enabled.
    std::vector<engine::Ref<engine::GameObject>> OnAmmoLauncher;
    bool ThrowByAnimation = false;
    int impactForce = 50;
    float bulletSpeed = 200;
    float bulletDropFactor = 1;
    bool AutoReload = true;
    bool m_AllowQuickFire = true;
    // Setup turns this into Magazine unless the weapon is a shotgun or sniper.
    ReloadPer reloadPer = ReloadPer::Bullet;
    // Base size only; BulletsPerMagazine() adds the attachment's extra rounds.
    int bulletsPerClip = 50;
    int numberOfClips = 5;
    int maxNumberOfClips = 10;
    float DelayFire = 0.85f;
    float delayFireOnSprinting = 0.12f;
    // x is the lower and y the upper bound; Initialized copies the pair to defaultSpreadRange.
    engine::Vector2 spreadMinMax{1, 3};
    float spreadAimMultiplier = 0.5f;
    float spreadPerSecond = 0.2f;
    float spread = 0;
    float decreaseSpreadPerSec = 0.5f;
    int layerToIgnore = 0;
    // A reload cut short by holstering clears this and sets inReloadMode instead.
    bool isReloading = false;
    float RecoilAmount = 5;
    float RecoilSpeed = 2;
    bool SoundReloadByAnim = false;
    std::shared_ptr<engine::AudioClip> TakeSound, FireSound, DryFireSound, ReloadSound, ReloadSound2, ReloadSound3;
    engine::Ref<engine::AudioSource> DelaySource;

    // Run-time state ------------------------------------------------------------------
    std::vector<engine::Ref<engine::Renderer>> weaponRenders;
    engine::Ref<kx_PlayerSettings> playerSettings;
    // Whole magazines when AmmoType is Clips, single rounds when it is Bullets, where Setup stores
    // numberOfClips * BulletsPerMagazine().
    int m_remainingClips = 5;
    float extraWeight = 0, extraRecoil = 0, extraAimSpeed = 0, extraReloadTime = 0, extraBulletSpeed = 0;
    int extraRange = 0;
    // The fire-rate test treats this as the time of the last shot, so a shot stores the current
    // time here, not a time in the future.
    float nextFireTime = 0;
    engine::Ref<engine::Camera> PlayerCamera;
    bool BlockAimFoV = false;
    bool HaveInfinityAmmo = false;
    // Called after SetWeaponRendersActive has switched the renderers; may be empty.
    std::function<void(bool)> onWeaponRendersActive;
    float reloadProgress = 0;
    bool m_enable = true;
    bool canBeTakenWhenIsEmpty = true;
    bool alreadyKnife = false;
    engine::Ref<engine::AudioSource> Source;
    engine::Ref<engine::Camera> WeaponCamera;
    // Carries an unfinished reload across a weapon change until DrawComplete takes it up.
    bool inReloadMode = false;
    AmmunitionType AmmoType = AmmunitionType::Bullets;
    engine::Ref<engine::AudioSource> FireSource;
    bool isInitialized = false;
    // One record reused from shot to shot, so RebuildBulletSettings must run before a projectile
    // receives it.
    BulletData BulletSettings;
    PlayerFPState FPState = PlayerFPState::Idle;
    engine::Vector2 defaultSpreadRange;
    int extraDamage = 0, extraBullets = 0;
    // Null means that no override is in force.
    engine::Ref<engine::Transform> defaultMuzzlePoint;
    bool lastAimState = false;
    float currentZoom = 0;
    float extraZoom = 0, extraSpread = 0;
    bool grenadeFired = false;
    engine::Ref<engine::GameObject> instancedBullet;
    engine::RaycastHit hit;
    engine::Vector3 DefaultPos, CurrentPos;
    engine::Quaternion currentRotation, defaultRotation;
    bool isBursting = false;
    // Empty until FireSound is first replaced; from then on it holds the gun's own sound.
    std::shared_ptr<engine::AudioClip> defaultFireSound;
    float lastShotTime = 0;
    bool pendingFirstShot = false;
    // False from the start of the draw until DrawComplete, and again once DisableWeapon starts the
    // holster.
    bool m_canFire = false;
    bool m_canAim = false;

    // Editor data of a weapon model record.
    void ApplyModel(const WeaponModelRecord& model);

    // Properties with attachment modifiers -------------------------------------------------
    int Damage() const { return Info().Damage + extraDamage; }
    void SetDamage(int extra) { extraDamage = extra; }
    float Zoom() const { return aimZoom + extraZoom; }
    void SetZoom(float extra) { extraZoom = extra; }
    int BulletsPerMagazine() const { return bulletsPerClip + extraBullets; }
    void SetBulletsPerMagazine(int extra) { extraBullets = extra; }
    // Answers the extra alone; spreadMinMax is not added.
    float MaxSpread() const { return extraSpread; }
    void SetMaxSpread(float extra) { extraSpread = extra; }
    float WeaponWeight() const { return Info().Weight + extraWeight; }
    void SetWeaponWeight(float extra) { extraWeight = extra; }
    float WeaponRecoil() const { return RecoilAmount + extraRecoil; }
    void SetWeaponRecoil(float extra) { extraRecoil = extra; }
    float AimSpeed() const { return AimSmooth + extraAimSpeed; }
    void SetAimSpeed(float extra) { extraAimSpeed = extra; }
    float ReloadTime() const { return Info().ReloadTime + extraReloadTime; }
    void SetReloadTime(float extra) { extraReloadTime = extra; }
    float BulletSpeed() const { return bulletSpeed + extraBulletSpeed; }
    void SetBulletSpeed(float extra) { extraBulletSpeed = extra; }
    int Range() const { return Info().Range + extraRange; }
    void SetRange(int extra) { extraRange = extra; }
    std::shared_ptr<engine::AudioClip> FireAudioClip() const { return FireSound; }
    // Null restores the gun's own sound.
    void SetFireAudioClip(std::shared_ptr<engine::AudioClip> clip);
    int RemainingClips() const { return m_remainingClips; }
    void SetRemainingClips(int value) { m_remainingClips = value; }
    GunType WeaponType() const { return Info().Type; }
    void SetWeaponType(GunType type) { MutableInfo().Type = type; }
    GunType Type() const { return WeaponType(); }
    float Weight() const { return WeaponWeight(); }
    void SetCanFire(bool value) { m_canFire = value; }
    void SetCanAiming(bool value) { m_canAim = value; }

    // Interfaces ----------------------------------------------------------------------------
    FireType GetFireType() override;
    bool CanFire();
    bool FireWhileRun();
    bool FireRatePassed() const;
    bool AllowQuickFire() const;
    bool CanBeTaken() const;
    bool IsOutOfAmmo() const;
    bool CanAiming();
    float BaseSpread();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    // One-time set-up (later calls do nothing).
    void Initialized();
    // Fills the magazine and records the rest pose. Under Bullets, false also fills the spare
    // rounds, while true leaves them unchanged.
    void Setup(bool initial);
    // Also reached by name through Invoke, so renaming it means changing the registered string
    // too.
    void DrawComplete();
    // Holsters; answers the holster animation's length.
    float DisableWeapon(bool isFastKill);
    // Stops the per-frame work of OnUpdate; the component itself stays enabled.
    void OnRoundEnd() { m_enable = false; }
    void OnFire();
    void OnReload();
    void OnInspection();
    void OverrideMuzzlePoint(engine::Transform* point);
    void ResetDefaultMuzzlePoint();
    void SetWeaponRendersActive(bool active);
    void PlayClip(const std::shared_ptr<engine::AudioClip>& clip, float pitch);
    engine::Vector3 GetDefaultPosition() const { return DefaultPos; }
    void SetDefaultWeaponCameraFOV(float fov);
    void SetToAim();

    // Fire paths.
    void InputUpdate();
    void ChangeTypeFire();
    void SingleFire();
    void LoopFire();
    void GunTypeFire(bool isAuto);
    void FireOneShot();
    BulletInstanceData GetBulletPosition();
    void OnFireCommons();
    void PlayFireAudio();
    void PlayFX();
    // Rebuilds BulletSettings for the shot about to leave.
    void RebuildBulletSettings();

    // Grenades, melee and the quick actions.
    void GrenadeFire(bool fastFire);
    // The throw; the weapon animation starts it (useDelay false) when the
    // hand opens on a throw by animation.
    engine::Routine ThrowGrenade(bool fastFire, bool useDelay);
    engine::Routine FastGrenadeFire(std::function<void()> callBack);
    void FireOneProjectile(const engine::Vector3& angularVelocity);
    // Answers the strike animation's length (0 when no strike was due).
    float KnifeFire(bool quickFire);
    engine::Routine KnifeSendFire();
    void QuickMelee(std::function<void()> callBack);
    void QuickAdrenaline(std::function<void()> callBack);
    float AdrenalineShot();

    // Aim, upper-body state and spread, once a frame each.
    void AimUpdate();
    void FPStateUpdate();
    void SpreadUpdate();

    // Ammunition and reload.
    void Reload(float delay);
    bool CanReload();
    void CheckBullets(float delay);
    void FillMagazine();
    void AddBullet(int n);
    void FinishReload();
    void SetInifinityAmmo(bool on);
    // The listener added in OnEnable passes this result back to the event.
    bool OnPickUpAmmo(int bullets, int projectiles, int gunID);
    float GetReloadTime();
    int GetCompactClips() const;
    // Static, so the spare rounds and magazine size can be given without a gun at hand.
    static int GetCompactClips(int spare, int magazineSize);
    void PlayReloadAudio(int part);

    kx_PlayerReferences* PlayerReferences();
    kx_WeaponAnimationBase* Animation();
    kx_GunManager* GunManager();

private:
    kx_FirstPersonControllerBase* Controller();
    bool IsRunning();
    bool IsCrouching();
    bool ThirdPersonView();
    void UpdateAmmoHUD();
    // Takes the shot as a member pointer, so one loop can serve different methods such as
    // AutomaticShot.
    void FireLoop(void (kx_Gun::*shot)());
    void AutomaticShot();
    void SniperShot();
    void ShotgunShot();
    void DryFire();
    void CancelReloadIfAllowed(bool firePressed);
    engine::Routine BurstRoutine();
    engine::Routine DelayedFirstShot(bool loop);
    engine::Routine DelayFireSound();
    engine::Routine AutoReloadAfter(float seconds);
    engine::Routine DoReload(float waitTime);
    engine::Routine ReloadSoundRoutine();
    engine::Routine QuickRoutine(float duration, std::function<void()> callBack);
    float AnimationDuration(WeaponAnimationType type);
    void AutoFireUpdate(kx_AutoWeaponFire* autoFire);
    void Subscribe();
    void Unsubscribe();

    engine::Ref<kx_PlayerReferences> _playerReferences;
    engine::Ref<kx_WeaponAnimationBase> _anim;
    // This flag and the next record that a search was made, not that it succeeded, so a missing
    // component is not looked for on every call.
    bool animLooked_ = false;
    bool hubLooked_ = false;
    // Cleared wherever this class stops its coroutines, since a stopped routine cannot do it.
    bool reloadRunning_ = false;
    // IDs for removing the ammunition and round-end listeners; 0 when none is registered.
    std::uint64_t ammoListener_ = 0;
    std::uint64_t roundEndListener_ = 0;
    std::vector<std::uint64_t> touchListeners_;
    // Limits the renderer search to one attempt, even if it finds nothing.
    bool renderersCollected_ = false;
    bool throwRunning_ = false;
};

}  // namespace Vantor
