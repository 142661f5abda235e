/*
 * Writes bullets, spare clips and fire mode of the local player's weapons into text labels.
 * useOneWeapon picks the path: either the values passed in go to the single labels, or the
 * arguments are ignored and each filled slot of the gun manager's PlayerEquip is read again into
 * the labels at the same index. Both paths share WriteAmmo and FireTypeName, so a weapon reads the
 * same in either mode.
 */
#include "match/hud/weapon/kx_EquippedWeaponUI.h"

#include "foundation/config/kx_Vantor.h"
#include "foundation/localization/kx_GameTexts.h"
#include "match/hud/HudTexts.h"
#include "platform/text/Format.h"
#include "platform/ui/Text.h"
#include "player/kx_PlayerReferences.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_GunManager.h"

namespace Vantor {

namespace {

engine::ui::Text* Row(const std::vector<engine::Ref<engine::ui::Text>>& labels, std::size_t i) {
    // The label lists may be shorter than PlayerEquip; a slot beyond them gets null, which the
    // callers skip.
    return i < labels.size() ? labels[i].get() : nullptr;
}

kx_GunManager* LocalGunManager() {
    kx_PlayerReferences* hub = kx_Vantor::LocalPlayerReferences();
    return hub ? hub->gunManager.get() : nullptr;
}

}  // namespace

void kx_EquippedWeaponUI::WriteAmmo(kx_Gun& gun, engine::ui::Text* ammo, engine::ui::Text* clips) {
    // A knife keeps these dashes and the white colour.
    std::string bullets = "--", spare = "--";
    engine::Color color = engine::Color::white();
    // A knife has no magazine, and an empty magazine size has no share to colour by.
    if (gun.WeaponType() != GunType::Knife) {
        const int perClip = gun.BulletsPerMagazine();
        // Both counts are cast first, as integer division would give 0 for any partly used
        // magazine. 15 bullets of 30 give 0.5, the middle of the gradient.
        const float ratio = perClip > 0 ? static_cast<float>(gun.bulletsLeft()) / static_cast<float>(perClip) : 0.0f;
        color = AmmoTextColorGradient.Evaluate(ratio);
        bullets = std::to_string(gun.bulletsLeft());
        spare = gun.HaveInfinityAmmo ? "∞" : engine::FormatNumber(gun.RemainingClips(), "F0");
    }
    if (ammo) {
        ammo->SetText(bullets);
        ammo->SetColor(color);
    }
    if (clips) {
        clips->SetText(spare);
        clips->SetColor(color);
    }
}

void kx_EquippedWeaponUI::SetAmmoOf(kx_Gun* gun) {
    if (!kx_Vantor::LocalPlayerReferences()) return;
    if (useOneWeapon) {
        // A null gun leaves the labels with their last text.
        if (gun) WriteAmmo(*gun, AmmoText.get(), ClipText.get());
        return;
    }
    kx_GunManager* manager = LocalGunManager();
    if (!manager) return;
    // One changed weapon rewrites the rows of all filled slots; empty slots are passed over.
    for (std::size_t i = 0; i < manager->PlayerEquip.size(); ++i)
        if (kx_Gun* weapon = manager->PlayerEquip[i].get()) WriteAmmo(*weapon, Row(AmmoTexts, i), Row(ClipTexts, i));
}

std::string kx_EquippedWeaponUI::FireTypeName(kx_GunBase::FireType fireType) {
    switch (fireType) {
        case kx_GunBase::FireType::Auto: return HudTexts::Localized(45, kx_GameTexts::FireTypeAuto);
        case kx_GunBase::FireType::Single: return HudTexts::Localized(46, kx_GameTexts::FireTypeSingle);
        case kx_GunBase::FireType::Semi: return HudTexts::Localized(47, kx_GameTexts::FireTypeSemi);
        // Any other mode shows the same dashes as a knife's ammo.
        default: return "--";
    }
}

void kx_EquippedWeaponUI::SetFireType(kx_GunBase::FireType fireType) {
    if (useOneWeapon) {
        if (engine::ui::Text* label = FireType.get()) label->SetText(FireTypeName(fireType));
        return;
    }
    // Row mode may be set up without fire mode labels, and then there is nothing to look up.
    if (FireTypeText.empty()) return;
    kx_GunManager* manager = LocalGunManager();
    if (!manager) return;
    // Each row asks its own weapon for the mode, since fireType describes just one of them.
    for (std::size_t i = 0; i < manager->PlayerEquip.size(); ++i)
        if (kx_Gun* weapon = manager->PlayerEquip[i].get())
            if (engine::ui::Text* label = Row(FireTypeText, i)) label->SetText(FireTypeName(weapon->GetFireType()));
}

}  // namespace Vantor
