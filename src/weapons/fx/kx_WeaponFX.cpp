/*
 * Picks one of two particle lists when the weapon first fires, low detail on mobile and high
 * detail elsewhere, and plays that list on later shots too; it can also place the effect near the
 * gun's muzzle.
 */
#include "weapons/fx/kx_WeaponFX.h"

#include "foundation/net/kx_UtilityHelper.h"
#include "platform/render/ParticleSystem.h"
#include "weapons/guns/kx_Gun.h"

namespace Vantor {

namespace {
void Show(const std::vector<engine::Ref<engine::ParticleSystem>>& set, bool active) {
    for (const auto& p : set)
        if (p) p->gameObject()->SetActive(active);
}
}  // namespace

void kx_WeaponFX::PickParticleSet() {
    picked_ = true;
    const bool mobile = kx_UtilityHelper::isMobile;
    // Hidden first, so a system listed in both sets still ends up active.
    Show(mobile ? highFxParticles : lowFxParticles, false);
    Show(mobile ? lowFxParticles : highFxParticles, true);
    targetParticles = mobile ? lowFxParticles : highFxParticles;
}

void kx_WeaponFX::PlayFireFX() {
    if (!picked_) PickParticleSet();
    for (const auto& p : targetParticles)
        if (p) p->Play();
}

void kx_WeaponFX::AutoPlaceInFPWeapon() {
    const kx_Gun* gun = GetComponentInParent<kx_Gun>(true);
    if (!gun || !gun->muzzlePoint) return;
    const engine::Transform* g = gun->transform();
    transform()->SetPosition(gun->muzzlePoint->position() + g->forward() * 0.05f);
}

}  // namespace Vantor
