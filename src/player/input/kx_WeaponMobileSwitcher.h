#pragma once
// The weapon switcher bar of the touch controls: one preview and button per
// weapon slot (or one of each in the one-weapon layout), changing the local
// player's weapon forward, backward or to a slot.

#include <vector>

#include "platform/core/Engine.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace Vantor {

class kx_GameData;
class kx_GameManager;
class kx_GunManager;

class kx_WeaponMobileSwitcher : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::ui::Image>> previewImages;
    std::vector<engine::Ref<engine::ui::Button>> loadoutButtons;
    engine::Ref<engine::ui::Image> previewImage;
    engine::Ref<engine::ui::Button> loadoutButton;
    bool useOneWeapon = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void ChangeWeapon(bool forward);
    void OnTakeWeapon(int slot);
    void SwitchToFirstSecondWeaponOnly();
    void TakeCurrent();
    void OnLocalSpawn();
    void OnWeaponChanged(int gunID);

    kx_GunManager* GunManager() const { return m_gunManager.get(); }
    int CurrentSlot() const { return m_currentSlot; }

private:
    void SetButtonsInteractableExcept(int slot);

    engine::Ref<kx_GunManager> m_gunManager;
    engine::Ref<kx_GameManager> m_gameManager;
    bool m_manualChange = false;
    int m_currentSlot = 0;
};

}  // namespace Vantor
