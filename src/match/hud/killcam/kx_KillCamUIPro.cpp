/*
 * Publishes the local player's emblem and calling card as a network property and shows the
 * killer's on the kill cam card. WriteCardID runs in Awake and again after a room property reset;
 * on the other side Show reads the killer's property and checks it with ParseCardID before
 * RenderCard uses the ids. Name, weapon and countdown need only the info, while card and level
 * need the actor found by name. Bots have no such property and get the first entries.
 */
#include "match/hud/killcam/kx_KillCamUIPro.h"

#include "foundation/ui/HudIcons.h"
#include <charconv>

#include "foundation/config/kx_GameData.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/VantorPlayer.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "match/flow/kx_GameManager.h"
#include "match/hud/killcam/kx_KillCamUI.h"
#include "foundation/types/VantorBotProperties.h"
#include "modes/bots/kx_AIMananger.h"
#include "platform/render/Sprite.h"
#include "platform/text/Format.h"
#include "progression/emblems/kx_EmblemsDataBase.h"
#include "progression/levels/kx_LevelManager.h"

namespace Vantor {

namespace {
constexpr const char* kCardID = "cardID";

// Accepts only a text that is a number from end to end: "12" passes, while an empty text, "12a" or
// a value too large for int fails. A negative number parses, so callers must check the sign.
bool ParseId(std::string_view text, int& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// A mode without settings counts as one that respawns normally, so its countdown is shown.
bool SpawnsAfterRoundFinish(GameMode current) {
    const GameModeSettings* mode = kx_Extensions::GetModeInfo(current);
    return mode && mode->onPlayerDie == GameModeSettings::OnPlayerDie::SpawnAfterRoundFinish;
}

// Reduces the localized text to its label: "RESPAWNING IN: {0}" becomes "RESPAWNING IN:". Show
// then appends the seconds, so the number stands at the end wherever a translation puts its
// placeholder.
std::string RespawnLabel() {
    std::string text = kx_Extensions::Localized("RESPAWNING IN: {0}", 38);
    if (const std::size_t at = text.find("{0}"); at != std::string::npos) text.erase(at, 3);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}
}  // namespace

void kx_KillCamUIPro::WriteCardID() {
    const engine::net::PlayerPtr local = kx_RoomNetwork::LocalPlayer();
    const kx_EmblemsDataBase* emblems = kx_EmblemsDataBase::Instance();
    if (!local || !emblems) return;
    const int emblem = emblems->GetEmblemID(emblems->GetUserEmblem());
    const int card = emblems->GetCallingCardID(emblems->GetUserCallingCard());
    engine::net::NetHashtable properties;
    // A negative id is written as 0, because ParseCardID refuses negative values. Emblem 3 and
    // card 7 give "3&7".
    properties.Set(kCardID, engine::Format("{0}&{1}", emblem < 0 ? 0 : emblem, card < 0 ? 0 : card));
    local->SetCustomProperties(properties);
}

bool kx_KillCamUIPro::ParseCardID(const std::string& text, int& emblem, int& card) {
    const std::size_t split = text.find('&');
    if (split == std::string::npos) return false;
    // Parsed into locals so that the outputs stay untouched on failure. The split is at the first
    // separator, so "3&7&1" fails on its second half "7&1".
    int e = 0, c = 0;
    if (!ParseId(std::string_view(text).substr(0, split), e) || !ParseId(std::string_view(text).substr(split + 1), c))
        return false;
    const kx_EmblemsDataBase* emblems = kx_EmblemsDataBase::Instance();
    // The text comes from another player's property and may not match the local catalogue, so both
    // ids are checked against its sizes before they serve as indices.
    if (!emblems || e < 0 || c < 0 || e >= static_cast<int>(emblems->emblems.size()) ||
        c >= static_cast<int>(emblems->callingCards.size()))
        return false;
    emblem = e;
    card = c;
    return true;
}

void kx_KillCamUIPro::Awake() {
    kx_KillCamUIBase::Awake();
    WriteCardID();
}

void kx_KillCamUIPro::OnEnable() {
    kx_KillCamUIBase::OnEnable();
    // The handler calls a static method and captures nothing; this only marks the owner, so that
    // OnDisable can remove it.
    kx_EventHandler::onRoomPropertiesReset.Add(this, [] { WriteCardID(); });
}

void kx_KillCamUIPro::OnDisable() {
    kx_EventHandler::onRoomPropertiesReset.RemoveAll(this);
    kx_KillCamUIBase::OnDisable();
}

void kx_KillCamUIPro::RenderCard(int emblem, int card) {
    const kx_EmblemsDataBase* emblems = kx_EmblemsDataBase::Instance();
    if (!emblems) return;
    if (kx_EmblemRenderBase* render = avatarRender.get()) render->Render(emblems->GetEmblem(emblem));
    if (kx_CallingCardRenderBase* render = callingCardRender.get()) render->Render(emblems->GetCallingCard(card));
}

void kx_KillCamUIPro::Show(const kx_KillCamBase::KillCamInfo& info) {
    if (engine::GameObject* c = content.get()) c->SetActive(true);
    const std::string name = DisplayName(info.TargetName);
    if (engine::ui::Text* label = KillerNameText.get()) label->SetText(name);
    if (info.GunID != -1) {
        std::shared_ptr<engine::Sprite> icon;
        std::string gunName;
        const bool known = kx_KillCamUI::WeaponOf(info.GunID, icon, gunName);
        if (engine::ui::Image* image = GunImage.get()) {
            image->SetSprite(icon);
            image->gameObject()->SetActive(known && icon);
        }
        if (engine::ui::Text* label = GunNameText.get()) label->SetText(gunName);
    }
    // Level icon and player card start hidden, and the branches below reveal them only for an
    // actor that has them.
    if (engine::ui::Image* level = levelIcon.get()) level->gameObject()->SetActive(false);
    if (engine::GameObject* card = playerCard.get()) card->SetActive(false);
    // Where players return only after the round there is no respawn time to count, so no countdown
    // is started.
    if (!SpawnsAfterRoundFinish(GetGameModeUpdated())) {
        const std::string label = RespawnLabel();
        StartCountdown(respawnCountdown, [label](int seconds) { return engine::Format("{0} {1}", label, seconds); });
    }

    kx_GameManager* gm = kx_GameManager::Instance();
    std::shared_ptr<VantorPlayer> actor = gm ? gm->FindActor(info.TargetName) : nullptr;
    // Name, weapon and countdown are already set at this point and stay visible.
    if (!actor) {
        engine::Debug::LogWarning("Couldn't found the player " + name + ".");
        return;
    }
    const LevelInfo* level = nullptr;
    if (actor->isRealPlayer) {
        if (engine::GameObject* card = playerCard.get()) card->SetActive(true);
        const kx_LevelManager* levels = kx_LevelManager::Instance();
        level = levels ? levels->GetPlayerLevelInfo(actor->GetNetworkPlayer()) : nullptr;
        const engine::net::PlayerPtr player = actor->GetNetworkPlayer();
        // Each missing link, from the player to the property to its text type, ends as a null text
        // and is handled like a malformed id.
        const engine::net::NetValue* value = player ? player->customProperties().Find(kCardID) : nullptr;
        const std::string* text = value ? value->Get<std::string>() : nullptr;
        int emblem = 0, card = 0;
        if (!text || !ParseCardID(*text, emblem, card)) {
            engine::Debug::LogWarning("Player card id data has not been sync yet.");
            // The property can arrive later than the kill, so entry 0 of both catalogues stands
            // in. The card is not refreshed once the property arrives.
            emblem = card = 0;
        }
        RenderCard(emblem, card);
    } else {
        // A bot's level comes from the score in its statistics, since it has no network player to
        // ask.
        RenderCard(0, 0);
        kx_AIMananger* bots = kx_AIMananger::Instance();
        VantorBotProperties* stats = bots ? bots->GetBotStatistics(actor->Name) : nullptr;
        const kx_LevelManager* levels = kx_LevelManager::Instance();
        if (!stats)
            engine::Debug::LogWarning("Couldn't found the bot " + name + ".");
        else if (levels)
            level = levels->GetLevel(stats->Score);
    }
    if (level) {
        if (engine::ui::Image* image = levelIcon.get()) {
            image->SetSprite(HudIcons::Named(level->Icon));
            image->gameObject()->SetActive(true);
        }
        if (engine::ui::Text* label = levelNumberText.get()) label->SetText(std::to_string(level->LevelID));
    }
}

void kx_KillCamUIPro::Hide() {
    StopCountdown();
    if (engine::GameObject* c = content.get()) c->SetActive(false);
}

}  // namespace Vantor
