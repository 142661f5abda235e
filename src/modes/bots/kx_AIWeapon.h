#pragma once
// One weapon model a bot body can carry: which catalogue gun it is, its
// magazine, its muzzle and its sounds.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/config/kx_GunInfo.h"
#include "platform/core/Engine.h"

namespace engine {
class AudioClip;
class ParticleSystem;
}  // namespace engine

namespace Vantor {

class kx_AIShooterAttack;

class kx_AIWeapon : public engine::Behaviour {
public:
    int GunID = 0;
    int Bullets = 30;
    int bulletsPerShot = 1;
    int maxFollowingShots = 5;
    std::string BulletName = "bullet";
    engine::Ref<engine::Transform> FirePoint;
    engine::Ref<engine::ParticleSystem> MuzzleFlash;
    std::shared_ptr<engine::AudioClip> fireSound;
    std::vector<std::shared_ptr<engine::AudioClip>> reloadSounds;

    // The game data's gun of GunID, read once.
    const kx_GunInfo& Info();
    // Called when the weapon is selected.
    void Initialize(kx_AIShooterAttack*) {}

private:
    std::optional<kx_GunInfo> info_;
};

}  // namespace Vantor
