#pragma once
// The player's part of the match HUD: the bars, labels and overlays other
// parts write into (health and armour bars, health text, damage flash, clock).

#include "platform/core/Engine.h"
#include "platform/math/Color.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Vantor {

class kx_PlayerUIBank : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> PlayerUICanvas, KillZoneUI, WeaponStatsUI, playerStatsUI, MaxKillsUI, SpeakerIcon,
        TimeUIRoot;
    engine::Ref<engine::ui::Image> PlayerStateIcon, HealthBar, ShieldBar;
    engine::Ref<engine::ui::CanvasGroup> DamageAlpha;
    engine::Ref<engine::ui::Text> TimeText, HealthText;

    void Awake() override;
    void Start() override { UpdateUIDisplay(); }
    // The local player's health and armour bars, health text and colour.
    void ShowHealth(int health, int maxHealth, int armor, int maxArmor, const engine::Color& color);
    // Moves the damage flash toward `strength` (0 hides it at once).
    void ShowDamageOverlay(float strength);
    // Shows the clock, weapon panel, player stats and loadout bar by the hub's layer mask, then
    // announces the mask.
    void UpdateUIDisplay();
};

}  // namespace Vantor
