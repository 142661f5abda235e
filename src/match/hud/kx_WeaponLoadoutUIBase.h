#pragma once
// The loadout bar (one icon per weapon slot) as the gun manager drives it.
// Without one in the scene, the calls through Instance() do nothing.

#include <cstdint>
#include <vector>

#include "foundation/update/kx_Behaviour.h"
#include "match/hud/WeaponHudBinding.h"

namespace Vantor {

class kx_Gun;

class kx_WeaponLoadoutUIBase : public kx_Behaviour {
public:
    kx_WeaponLoadoutUIBase() { BindWeaponHud(); }

    enum class VisibilityMode : int { AutoHide = 0, AlwaysShow = 1 };
    enum class LoadoutFlags : std::uint8_t { None = 0, Animated = 1 };

    // The bar of the loaded scenes (searched once and cached), or null.
    static kx_WeaponLoadoutUIBase* Instance();
    virtual void SetLoadout(const std::vector<engine::Ref<kx_Gun>>& guns) = 0;
    virtual void SetEquippedSlot(int slotID) = 0;
    virtual void ReplaceSlot(int slotID, kx_Gun* newWeapon) = 0;
    virtual void SetVisibility(VisibilityMode mode) = 0;
    virtual void ClearSlots(LoadoutFlags flags) = 0;
    virtual VisibilityMode GetVisibilityMode() = 0;
    virtual void SetActive(bool active) = 0;
};

}  // namespace Vantor
