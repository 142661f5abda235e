#pragma once
// The player's part of the match HUD: the bars, labels and overlays other
// parts write into (health and armour bars, health text, damage flash, clock).

#include "platform/core/Engine.h"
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

    void Start() override { UpdateUIDisplay(); }
    // Shows the clock, weapon panel, player stats and loadout bar by the hub's layer mask, then
    // announces the mask.
    void UpdateUIDisplay();
};

}  // namespace Vantor
