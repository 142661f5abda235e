#pragma once
// A weapon model's fire effect: two particle sets (high and low detail), one
// chosen on first use by the device; played instead of the muzzle flash.

#include <vector>

#include "weapons/fx/kx_WeaponFXBase.h"

namespace engine {
class ParticleSystem;
}

namespace Vantor {

class kx_WeaponFX : public kx_WeaponFXBase {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> highFxParticles;
    std::vector<engine::Ref<engine::ParticleSystem>> lowFxParticles;
    std::vector<engine::Ref<engine::ParticleSystem>> targetParticles;

    void PlayFireFX() override;
    // Authoring: 0.05 in front of the gun's muzzle along the gun's forward axis.
    void AutoPlaceInFPWeapon();

private:
    void PickParticleSet();
    bool picked_ = false;
};

}  // namespace Vantor
