/*
 * Builds and shows the prompt for a weapon pickup and collects that pickup when the prompt's
 * button is clicked. OnEnable loads the localised texts, OnOverWeapon combines one of them with
 * the weapon's name and key, remembers the pickup and passes the result to Show. The content
 * object's active flag holds the shown state, and the local player's death hides it.
 */
#include "match/hud/weapon/kx_PickUpUI.h"

#include "foundation/events/kx_EventHandler.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "foundation/ui/HudIcons.h"
#include "match/hud/HudTexts.h"
#include "platform/core/GameObject.h"
#include "platform/text/Format.h"
#include "platform/text/TextCase.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/input/kx_Input.h"
#include "weapons/pickups/kx_GunPickUpBase.h"

namespace Vantor {

namespace {
// The kit's English texts of the prompt's ids, used when the language lacks them.
std::string_view BuiltInText(int id) {
    switch (id) {
        case 12: return kx_GameTexts::PickUpWeapon;
        case 13: return kx_GameTexts::PickUpWeaponEquipped;
        default: return "{0}";
    }
}
}  // namespace

void kx_PickUpUI::OnEnable() {
    kx_PickUpUIBase::OnEnable();
    // Emptied first, because enabling again would otherwise append a second set. The order follows
    // LocaleTextIDs, and OnOverWeapon relies on it.
    LocaleStrings.clear();
    for (int id : LocaleTextIDs) LocaleStrings.push_back(HudTexts::Localized(id, BuiltInText(id)));
    kx_EventHandler::onLocalPlayerDeath.Add(this, [this] { Hide(); });
}

void kx_PickUpUI::OnDisable() {
    kx_EventHandler::onLocalPlayerDeath.RemoveAll(this);
    kx_PickUpUIBase::OnDisable();
}

void kx_PickUpUI::OnOverWeapon(kx_GunPickUpBase* pickup) {
    // A null pickup changes neither the prompt nor the remembered pickup.
    if (!pickup) return;
    const kx_GunInfo* info = pickup->GunInfo();
    // Without gun info the prompt still opens, with an empty name and no icon.
    const std::string name = info ? info->Name : std::string();
    DisplayInformation display;
    display.InputName = kx_Input::GetButtonName("Interact");
    // The weapon's name is {0}; a text that also names the key finds it as {1}.
    const std::string format = LocaleStrings.size() > 1 ? LocaleStrings[1] : std::string("{0}");
    display.Text = engine::Format(format, name, display.InputName);
    display.Icon = info ? HudIcons::Named(info->GunIcon) : nullptr;
    // Kept for OnPickUpClicked, which receives no argument of its own.
    CacheGunPickUp = pickup;
    Show(display);
}

void kx_PickUpUI::Show(const DisplayInformation& info) {
    if (engine::ui::Text* label = mainText.get()) label->SetText(info.Text);
    if (engine::ui::Image* icon = iconImg.get()) {
        icon->SetSprite(info.Icon);
        // The image object is switched off when there is no icon, so no blank picture shows, and
        // on again for the next weapon that has one.
        icon->gameObject()->SetActive(info.Icon != nullptr);
    }
    if (engine::ui::Text* key = keyText.get())
        key->SetText(engine::ToUpper(kx_UtilityHelper::isMobile ? std::string(kx_GameTexts::Touch) : info.InputName));
    if (engine::GameObject* go = content.get()) go->SetActive(true);
}

void kx_PickUpUI::Hide() {
    if (engine::GameObject* go = content.get()) go->SetActive(false);
}

bool kx_PickUpUI::isShown() const {
    const engine::GameObject* go = content.get();
    return go && go->activeSelf();
}

void kx_PickUpUI::OnPickUpClicked() {
    // The reference is checked at the click, since the pickup may be gone by then.
    if (kx_GunPickUpBase* pickup = CacheGunPickUp.get()) pickup->PickUp();
}

}  // namespace Vantor
