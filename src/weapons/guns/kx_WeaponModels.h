#pragma once
// The editor data of each first-person weapon model (configuration asset
// "WeaponModels"): one record per catalogue name, read when the player
// templates build their guns.

#include <memory>
#include <string>
#include <vector>

#include "foundation/audio/kx_AudioBank.h"
#include "platform/data/JsonRecord.h"
#include "platform/math/Vector3.h"

namespace Vantor {

struct WeaponVector {
    float x = 0;
    float y = 0;
    float z = 0;
    engine::Vector3 ToVector3() const { return engine::Vector3{x, y, z}; }
    VANTOR_FIELDS(WeaponVector, x, y, z)
};

struct WeaponModelRecord {
    std::string Name;  // the catalogue entry's Name
    int bulletsPerClip = 50;
    int numberOfClips = 5;
    int maxNumberOfClips = 10;
    int reloadPer = 0;  // kx_Gun::ReloadPer; Bullet reloads one bullet at a time when animated
    bool AutoReload = true;
    bool canBeTakenWhenIsEmpty = true;
    bool m_AllowQuickFire = true;
    float spreadMin = 1;
    float spreadMax = 3;
    float spreadAimMultiplier = 0.5f;
    float spreadPerSecond = 0.2f;
    float decreaseSpreadPerSec = 0.5f;
    int pelletsPerShot = 10;
    int roundsPerBurst = 3;
    float lagBetweenBurst = 0.5f;
    bool CanAuto = true;
    bool CanSemi = true;
    bool CanSingle = true;
    WeaponVector AimPosition;
    WeaponVector aimRotation;
    bool useSmooth = true;
    float AimSmooth = 8;
    float aimZoom = 50;
    float bulletSpeed = 200;
    float bulletDropFactor = 1;
    int impactForce = 50;
    float RecoilAmount = 5;
    float RecoilSpeed = 2;
    float delayFireOnSprinting = 0.12f;
    float delayForSecondFireSound = 0.45f;
    float DelayFire = 0.85f;
    float CrossHairScale = 8;
    WeaponVector muzzlePosition{0, 0, 0.6f};  // in the model's own axes
    std::string BulletName = "bullet";        // pool of the bullet fire path
    std::string grenade;                      // projectile template of grenades
    std::string bulletPrefab;                 // projectile template of a launcher
    ClipRef TakeSound;
    ClipRef FireSound;
    ClipRef DryFireSound;
    ClipRef ReloadSound;
    ClipRef ReloadSound2;
    ClipRef ReloadSound3;

    VANTOR_FIELDS(WeaponModelRecord, Name, bulletsPerClip, numberOfClips, maxNumberOfClips, reloadPer, AutoReload,
                  canBeTakenWhenIsEmpty, m_AllowQuickFire, spreadMin, spreadMax, spreadAimMultiplier,
                  spreadPerSecond, decreaseSpreadPerSec, pelletsPerShot, roundsPerBurst, lagBetweenBurst, CanAuto,
                  CanSemi, CanSingle, AimPosition, aimRotation, useSmooth, AimSmooth, aimZoom, bulletSpeed,
                  bulletDropFactor, impactForce, RecoilAmount, RecoilSpeed, delayFireOnSprinting,
                  delayForSecondFireSound, DelayFire, CrossHairScale, muzzlePosition, BulletName, grenade,
                  bulletPrefab, TakeSound, FireSound, DryFireSound, ReloadSound, ReloadSound2, ReloadSound3)
};

class kx_WeaponModels {
public:
    static constexpr const char* kAssetName = "WeaponModels";
    std::vector<WeaponModelRecord> Models;

    static std::shared_ptr<const kx_WeaponModels> Instance();
    // The record of that catalogue name; null when there is none.
    const WeaponModelRecord* Find(const std::string& name) const;

    VANTOR_FIELDS(kx_WeaponModels, Models)
};

}  // namespace Vantor
