/*
 * Fills the kill cam card from a KillCamInfo. Show writes what the info alone provides (name,
 * weapon, countdown) and then looks up the actor by name for health and level, so the first part
 * appears even when the actor is gone. WeaponOf and LevelOf do the catalogue lookups and report a
 * miss instead of failing. Hide stops the countdown before it closes the content.
 */
#include "match/hud/killcam/kx_KillCamUI.h"

#include "foundation/ui/HudIcons.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/net/VantorPlayer.h"
#include "foundation/net/kx_Extensions.h"
#include "match/flow/kx_GameManager.h"
#include "foundation/types/VantorBotProperties.h"
#include "modes/bots/kx_AIMananger.h"
#include "platform/render/Sprite.h"
#include "platform/text/Format.h"
#include "platform/text/TextCase.h"
#include "player/health/kx_PlayerHealthManagerBase.h"
#include "progression/levels/kx_LevelManager.h"

namespace Vantor {

namespace {
std::shared_ptr<engine::Sprite> Named(const std::string& name) {
    return HudIcons::Named(name);
}
}  // namespace

// The gun id is an index into AllWeapons, so its range is checked before use. On false both
// outputs keep what the caller put in them.
bool kx_KillCamUI::WeaponOf(int gunID, std::shared_ptr<engine::Sprite>& icon, std::string& name) {
    const kx_GameData* data = kx_GameData::Instance();
    if (!data || gunID < 0 || gunID >= static_cast<int>(data->AllWeapons.size())) return false;
    const kx_GunInfo& gun = data->AllWeapons[static_cast<std::size_t>(gunID)];
    icon = Named(gun.GunFlatIcon);
    name = engine::ToUpper(gun.Name);
    return true;
}

// Returns null as soon as a link is missing: the level manager, the bot manager or the bot's
// statistics. Callers then leave the level icon hidden.
const LevelInfo* kx_KillCamUI::LevelOf(const VantorPlayer& actor) {
    const kx_LevelManager* levels = kx_LevelManager::Instance();
    if (!levels) return nullptr;
    if (actor.isRealPlayer) return levels->GetPlayerLevelInfo(actor.GetNetworkPlayer());
    kx_AIMananger* bots = kx_AIMananger::Instance();
    VantorBotProperties* stats = bots ? bots->GetBotStatistics(actor.Name) : nullptr;
    return stats ? levels->GetLevel(stats->Score) : nullptr;
}

void kx_KillCamUI::Show(const kx_KillCamBase::KillCamInfo& info) {
    if (engine::GameObject* c = content.get()) c->SetActive(true);
    // The target object's own name is preferred over TargetName, and DisplayName strips the death
    // marker it may carry.
    const std::string name = DisplayName(info.Target && !info.Target->gameObject()->name().empty()
                                             ? info.Target->gameObject()->name()
                                             : info.TargetName);
    if (engine::ui::Text* label = KillerNameText.get()) label->SetText(name);
    std::shared_ptr<engine::Sprite> icon;
    std::string gunName;
    // An unknown id leaves icon null and gunName empty, which hides the image and clears the label
    // below instead of showing the previous weapon.
    const bool known = WeaponOf(info.GunID, icon, gunName);
    if (engine::ui::Image* image = GunImage.get()) {
        image->SetSprite(icon);
        image->gameObject()->SetActive(known && icon);
    }
    if (engine::ui::Text* label = GunNameText.get()) label->SetText(gunName);
    if (engine::ui::Text* label = KillCamSpectatingText.get())
        label->SetText(engine::Format("<size=8>{0}:</size>\n{1}",
                                      engine::ToUpper(kx_Extensions::Localized("Spectating", 26)), name));
    // Hidden until a level is found, so that the icon of an earlier killer does not linger.
    if (engine::ui::Image* level = levelIcon.get()) level->gameObject()->SetActive(false);
    const std::string format = kx_Extensions::Localized("RESPAWNING IN: {0}", 38);
    // The format is captured by value because the countdown goes on after Show has returned.
    StartCountdown(respawnCountdown, [format](int seconds) { return engine::Format(format, seconds); });

    kx_GameManager* gm = kx_GameManager::Instance();
    std::shared_ptr<VantorPlayer> actor = gm ? gm->FindActor(info.TargetName) : nullptr;
    if (!actor) {
        if (engine::ui::Text* label = KillerHealthText.get()) label->SetText("");
        return;
    }
    // Health is read once, at the moment the card opens; the text does not follow later changes.
    if (engine::Transform* body = actor->Actor.get())
        if (auto* health = body->gameObject()->GetComponent<kx_PlayerHealthManagerBase>())
            if (engine::ui::Text* label = KillerHealthText.get())
                label->SetText(engine::Format("HEALTH: {0}", health->GetHealth()));
    if (const LevelInfo* level = LevelOf(*actor))
        if (engine::ui::Image* image = levelIcon.get()) {
            image->SetSprite(Named(level->Icon));
            image->gameObject()->SetActive(true);
        }
}

void kx_KillCamUI::Hide() {
    StopCountdown();
    if (engine::GameObject* c = content.get()) c->SetActive(false);
}

}  // namespace Vantor
