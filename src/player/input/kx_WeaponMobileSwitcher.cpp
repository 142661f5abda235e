/*
 * Lets touch buttons change the local player's weapon and shows the carried weapons' icons.
 * Spawning connects it to that player's gun manager; until then the switching methods return
 * without effect. Button presses go to the gun manager, while weapon-change events come back
 * through OnWeaponChanged, which redraws the icons unless ChangeWeapon caused the change.
 */
#include "player/input/kx_WeaponMobileSwitcher.h"

#include "foundation/ui/HudIcons.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/events/kx_EventHandler.h"
#include "match/flow/kx_GameManager.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "player/input/kx_TouchHelper.h"
#include "player/kx_PlayerReferences.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_GunManager.h"

namespace Vantor {

namespace {
// The flat icon of a weapon, as a sprite named like the icon.
std::shared_ptr<engine::Sprite> FlatIcon(const kx_GameData* data, const kx_Gun* gun) {
    if (!data || !gun) return nullptr;
    return HudIcons::Named(data->GetWeapon(gun->GunID).GunFlatIcon);
}
}  // namespace

void kx_WeaponMobileSwitcher::Awake() {
    m_gameManager = kx_GameManager::Instance();
}

void kx_WeaponMobileSwitcher::OnEnable() {
    kx_EventHandler::onLocalPlayerSpawn.Add(this, [this] { OnLocalSpawn(); });
    kx_EventHandler::onChangeWeapon.Add(this, [this](int id) { OnWeaponChanged(id); });
}

void kx_WeaponMobileSwitcher::OnDisable() {
    kx_EventHandler::onLocalPlayerSpawn.RemoveAll(this);
    kx_EventHandler::onChangeWeapon.RemoveAll(this);
    // Drops a TakeCurrent still waiting from a spawn, so it cannot run while disabled.
    CancelInvoke();
}

void kx_WeaponMobileSwitcher::OnLocalSpawn() {
    if (!m_gameManager) m_gameManager = kx_GameManager::Instance();
    kx_PlayerReferences* hub = m_gameManager ? m_gameManager->LocalPlayerReferences.get() : nullptr;
    m_gunManager = hub ? hub->gunManager.get() : nullptr;
    // The method is registered by name once; later spawns reuse it. The icons are read after a
    // delay, not at once, and TakeCurrent checks the gun manager again because it may be gone by
    // then.
    if (!HasMethod("TakeCurrent")) RegisterMethod("TakeCurrent", [this] { TakeCurrent(); });
    Invoke("TakeCurrent", 1);
    m_currentSlot = 0;
    SetButtonsInteractableExcept(0);
}

void kx_WeaponMobileSwitcher::TakeCurrent() {
    kx_GunManager* gm = m_gunManager.get();
    if (!gm || !gm->GetCurrentWeapon()) return;
    if (useOneWeapon) {
        if (previewImage) previewImage->SetSprite(FlatIcon(kx_GameData::Instance(), gm->GetCurrentWeapon()));
        return;
    }
    // Stops at the shorter list: four weapons and three previews fill three. An empty weapon slot
    // leaves its preview's old icon.
    for (std::size_t i = 0; i < gm->PlayerEquip.size() && i < previewImages.size(); ++i)
        if (engine::ui::Image* image = previewImages[i].get())
            if (const kx_Gun* gun = gm->PlayerEquip[i].get()) image->SetSprite(FlatIcon(kx_GameData::Instance(), gun));
}

void kx_WeaponMobileSwitcher::ChangeWeapon(bool forward) {
    kx_GunManager* gm = m_gunManager.get();
    if (!gm) return;
    // Set before switching, so that a change event raised during the switch already finds it.
    // OnWeaponChanged uses it up and skips one redraw.
    m_manualChange = true;
    m_currentSlot = forward ? gm->SwitchNext() : gm->SwitchPrevious();
    kx_TouchHelper::onMobileButton.Raise(forward ? Mobile::FPSMobileButton::WeaponRight
                                                 : Mobile::FPSMobileButton::WeaponLeft);
}

void kx_WeaponMobileSwitcher::OnWeaponChanged(int) {
    if (m_manualChange) {
        m_manualChange = false;
        return;
    }
    TakeCurrent();
}

void kx_WeaponMobileSwitcher::OnTakeWeapon(int slot) {
    kx_GunManager* gm = m_gunManager.get();
    if (!gm) return;
    gm->ChangeCurrentWeaponTo(slot);
    m_currentSlot = slot;
    SetButtonsInteractableExcept(slot);
}

void kx_WeaponMobileSwitcher::SwitchToFirstSecondWeaponOnly() {
    kx_GunManager* gm = m_gunManager.get();
    if (!gm) return;
    // Index 1 goes to 0 and any other index to 1, so from slot 2 the first press lands on 1.
    m_currentSlot = gm->currentWeaponIndex == 1 ? 0 : 1;
    gm->ChangeCurrentWeaponTo(m_currentSlot);
}

void kx_WeaponMobileSwitcher::SetButtonsInteractableExcept(int slot) {
    const kx_GunManager* gm = m_gunManager.get();
    // Without a gun manager every button is handled; with one, buttons beyond the weapon slots
    // keep their state.
    const std::size_t slots = gm ? std::min(gm->PlayerEquip.size(), loadoutButtons.size()) : loadoutButtons.size();
    for (std::size_t i = 0; i < slots; ++i)
        if (engine::ui::Button* button = loadoutButtons[i].get()) button->SetInteractable(static_cast<int>(i) != slot);
}

}  // namespace Vantor
