/*
 * Shows one short ammunition warning for the local player's current weapon. Ammo and weapon-change
 * events both lead to Refresh, which ignores their int values, reads the gun anew and ends in Show
 * or Hide. The label object's active flag is the only record of whether a warning is up, and
 * isShowing reads it back.
 */
#include "match/hud/weapon/kx_AmmoIndicatorUI.h"

#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/localization/kx_Localization.h"
#include "platform/core/GameObject.h"
#include "platform/text/TextCase.h"
#include "platform/ui/Text.h"
#include "player/kx_PlayerReferences.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_GunManager.h"

namespace Vantor::Runtime::UI {

namespace {

kx_Gun* LocalWeapon() {
    kx_PlayerReferences* hub = kx_Vantor::LocalPlayerReferences();
    kx_GunManager* manager = hub ? hub->gunManager.get() : nullptr;
    return manager ? manager->GetCurrentWeapon() : nullptr;
}

std::string Localized(std::string_view key) {
    std::string text;
    if (const kx_Localization* localization = kx_Localization::Instance())
        if (localization->TryGetText(key, text)) return text;
    return std::string(key);
}

}  // namespace

void kx_AmmoIndicatorUI::OnEnable() {
    kx_Behaviour::OnEnable();
    // The label starts hidden, and the first ammo or weapon event decides whether it appears.
    Hide();
    kx_EventHandler::onLocalPlayerAmmoUpdate.Add(this, [this](int) { Refresh(); });
    kx_EventHandler::onChangeWeapon.Add(this, [this](int) { Refresh(); });
    // Getting into a vehicle hides the warning.
    kx_EventHandler::onLocalInVehicle.Add(this, [this](bool inside) {
        // Leaving the vehicle does not bring the warning back by itself; the next ammo or weapon
        // event does.
        if (inside) Hide();
    });
}

void kx_AmmoIndicatorUI::OnDisable() {
    // The listeners capture this, so they have to go before the object can.
    kx_EventHandler::onLocalPlayerAmmoUpdate.RemoveAll(this);
    kx_EventHandler::onChangeWeapon.RemoveAll(this);
    kx_EventHandler::onLocalInVehicle.RemoveAll(this);
    kx_Behaviour::OnDisable();
}

void kx_AmmoIndicatorUI::Refresh() {
    kx_Gun* gun = LocalWeapon();
    // Without a gun the label stays as it was.
    if (!gun) return;
    const GunType type = gun->WeaponType();
    if (type == GunType::Knife) return Hide();
    const int left = gun->bulletsLeft();
    // Tested before the grenade and launcher case, so those still warn when empty but never ask
    // for a reload.
    if (left <= 0) return Show(Localized(kx_GameTexts::OutOfAmmo), m_alertColor);
    if (type == GunType::Grenade || type == GunType::Launcher) return Hide();
    const int clip = gun->BulletsPerMagazine();
    // Integer division sets the limits: a clip of 30 hides above 10, shows the reload text from 10
    // to 7 and low ammo from 6 to 1. Clips of four or fewer warn only when empty.
    if (clip <= 4 || left > clip / 3) return Hide();
    if (left > clip / 5) return Show(engine::ToUpper(Localized(kx_GameTexts::Reload)), engine::Color::white());
    Show(Localized(kx_GameTexts::LowAmmo), m_warninColor);
}

void kx_AmmoIndicatorUI::Show(const std::string& text, const engine::Color& color) {
    engine::ui::Text* label = indicatorText.get();
    if (!label) return;
    label->SetText(forceUpperCase ? engine::ToUpper(text) : text);
    label->SetColor(color);
    label->gameObject()->SetActive(true);
}

void kx_AmmoIndicatorUI::Hide() {
    if (engine::ui::Text* label = indicatorText.get()) label->gameObject()->SetActive(false);
}

bool kx_AmmoIndicatorUI::isShowing() const {
    const engine::ui::Text* label = indicatorText.get();
    return label && label->gameObject()->activeSelf();
}

}  // namespace Vantor::Runtime::UI
