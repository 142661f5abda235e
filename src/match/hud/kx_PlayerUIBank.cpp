/*
 * Feeds the player's HUD widgets from game events and switches whole panels by layer mask. Awake
 * subscribes the bars, damage flash and state icon, so they change only when an event arrives,
 * while Start applies the mask once through UpdateUIDisplay. Each widget reference may be empty,
 * and its part is then skipped.
 */
#include "match/hud/kx_PlayerUIBank.h"

#include <algorithm>
#include <string>

#include "foundation/events/kx_EventHandler.h"
#include "foundation/events/kx_HudEvents.h"
#include "match/hud/kx_UIReferences.h"
#include "match/hud/kx_WeaponLoadoutUIBase.h"
#include "platform/math/Mathf.h"

namespace Vantor {

void kx_PlayerUIBank::Awake() {
    // For the bank's whole life: the room menu hides the player canvas, and its bars must be
    // right when it shows again.
    kx_EventHandler::onLocalPlayerHealthChanged.Add(
        this, [this](int health, int maxHealth, int armor, int maxArmor, const engine::Color& color) {
            ShowHealth(health, maxHealth, armor, maxArmor, color);
        });
    kx_EventHandler::onLocalDamageOverlay.Add(this, [this](float strength) { ShowDamageOverlay(strength); });
    kx_HudEvents::onLocalStateIcon.Add(this, [this](const std::shared_ptr<engine::Sprite>& icon) {
        if (engine::ui::Image* image = PlayerStateIcon.get()) image->SetSprite(icon);
    });
}

void kx_PlayerUIBank::ShowHealth(int health, int maxHealth, int armor, int maxArmor, const engine::Color& color) {
    // Health 75 of 100 fills 0.75. Negative health counts as 0, and a maximum of 0 gives an empty
    // bar instead of a division by zero.
    const float f = maxHealth > 0 ? static_cast<float>(std::max(health, 0)) / static_cast<float>(maxHealth) : 0;
    if (auto* text = HealthText.get()) text->SetText(std::to_string(health));
    if (auto* bar = HealthBar.get()) {
        bar->SetFillAmount(f);
        bar->SetColor(color);
    }
    if (auto* bar = ShieldBar.get())
        bar->SetFillAmount(maxArmor > 0 ? static_cast<float>(std::max(armor, 0)) / static_cast<float>(maxArmor) : 0);
}

void kx_PlayerUIBank::ShowDamageOverlay(float strength) {
    engine::ui::CanvasGroup* overlay = DamageAlpha.get();
    if (!overlay) return;
    // Each call moves only part of the way, so a fade needs repeated calls: at 0.02 s the share is
    // 0.12, taking alpha from 0 to 0.06 for a strength of 0.5.
    if (strength > 0)
        overlay->alpha += (strength - overlay->alpha) * engine::Mathf::Clamp01(engine::Time::deltaTime() * 6);
    else
        overlay->alpha = 0;
}

void kx_PlayerUIBank::UpdateUIDisplay() {
    kx_UIReferences* hub = kx_UIReferences::Instance();
    // Without a hub every layer counts as shown.
    const RoomUILayers mask = hub ? hub->UIMask() : kAllRoomUILayers;
    const auto show = [mask](const engine::Ref<engine::GameObject>& object, RoomUILayers layer) {
        if (engine::GameObject* go = object.get()) go->SetActive(HasLayers(mask, layer));
    };
    show(TimeUIRoot, RoomUILayers::Time);
    show(WeaponStatsUI, RoomUILayers::WeaponData);
    show(playerStatsUI, RoomUILayers::PlayerStats);
    if (kx_WeaponLoadoutUIBase* loadout = kx_WeaponLoadoutUIBase::Instance())
        loadout->SetActive(HasLayers(mask, RoomUILayers::Loadout));
    // Raised after the panels are switched, so listeners find them already matching the mask.
    kx_EventHandler::onUIMaskChanged.Raise(mask);
}

}  // namespace Vantor
