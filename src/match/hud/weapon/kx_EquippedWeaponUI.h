#pragma once
// The panel of the local player's weapons: bullets in the magazine, spare
// clips and fire mode, either for the equipped weapon alone or one row per
// weapon slot. The bullets' share of a full magazine picks the colour.

#include <vector>

#include "match/hud/kx_EquippedWeaponUIBase.h"
#include "platform/math/Gradient.h"

namespace engine::ui {
class Text;
}

namespace Vantor {

class kx_EquippedWeaponUI : public kx_EquippedWeaponUIBase {
    KX_BEHAVIOUR(kx_EquippedWeaponUI)
public:
    // Row mode: one label per slot.
    std::vector<engine::Ref<engine::ui::Text>> FireTypeText, AmmoTexts, ClipTexts;
    engine::Gradient AmmoTextColorGradient;
    // One-weapon mode.
    engine::Ref<engine::ui::Text> FireType, AmmoText, ClipText;
    bool useOneWeapon = true;

    void SetAmmoOf(kx_Gun* gun) override;
    void SetFireType(kx_GunBase::FireType fireType) override;

    static std::string FireTypeName(kx_GunBase::FireType fireType);

private:
    void WriteAmmo(kx_Gun& gun, engine::ui::Text* ammo, engine::ui::Text* clips);
};

}  // namespace Vantor
