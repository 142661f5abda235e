#pragma once
// The kill cam card: who killed the local player, with which weapon, the
// killer's health and level, and the countdown to the respawn.

#include "match/hud/killcam/kx_KillCamUIBase.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Vantor {

class VantorPlayer;

class kx_KillCamUI : public kx_KillCamUIBase {
    KX_BEHAVIOUR(kx_KillCamUI)
public:
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::ui::Text> KillerNameText, KillerHealthText, GunNameText, respawnCountdown;
    engine::Ref<engine::ui::Image> GunImage, levelIcon;
    engine::Ref<engine::ui::Text> KillCamSpectatingText;

    void Show(const kx_KillCamBase::KillCamInfo& info) override;
    void Hide() override;

    // The weapon's flat icon and upper-cased name for a gun id of the catalogue; false (nothing set) otherwise.
    static bool WeaponOf(int gunID, std::shared_ptr<engine::Sprite>& icon, std::string& name);
    // The level icon of an actor: a real player's from its level info, a bot's from its statistics' score.
    static const class LevelInfo* LevelOf(const VantorPlayer& actor);
};

}  // namespace Vantor
