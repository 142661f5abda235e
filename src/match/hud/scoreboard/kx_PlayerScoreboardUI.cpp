/*
 * Fills one scoreboard row from a room player or from a bot's statistics. Init fixes which of the
 * two it is, and Refresh then branches on that. When the player has changed team or the bot can't
 * be found, the row asks the board to remove it and answers false, and the caller must then stop
 * using it. The score kept by the last update is what the board sorts by.
 */
#include "match/hud/scoreboard/kx_PlayerScoreboardUI.h"

#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/ui/HudIcons.h"
#include "match/hud/kx_PlayerScoreboardBase.h"
#include "modes/bots/kx_AIMananger.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/levels/kx_LevelManager.h"

namespace Vantor {

namespace {

void SetText(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (engine::ui::Text* t = label.get()) t->SetText(text);
}

void SetShown(engine::Component* component, bool shown) {
    if (component) component->gameObject()->SetActive(shown);
}

// Answers 0 when the player has no such property.
int IntProperty(const engine::net::PlayerPtr& player, const char* key) {
    return player->customProperties().ValueOr<std::int32_t>(key, 0);
}

}  // namespace

// The bot wins if both arguments are given. Only its name and team are kept, not the pointer,
// because the board passes an element of a temporary copy of the list.
void kx_PlayerScoreboardUI::Init(const engine::net::PlayerPtr& player, const VantorBotProperties* bot) {
    RealPlayer = player;
    isBotBinding = bot != nullptr;
    Bot = bot ? bot->Name : std::string();
    if (bot) {
        gameObject()->SetName(bot->Name);
        InitTeam = bot->Team;
    } else if (player) {
        // The actor number keeps equal nicknames apart: two players called Fox with numbers 3 and
        // 7 become Fox3 and Fox7.
        gameObject()->SetName(player->nickName() + std::to_string(player->actorNumber()));
        InitTeam = kx_NetworkHelper::GetTeamEnum(player);
    }
    SetTeamColor(InitTeam);
    const bool spectator = InitTeam == Team::Spectator;
    SetShown(KillsText.get(), !spectator);
    SetShown(DeathsText.get(), !spectator);
    SetShown(ScoreText.get(), !spectator);
    // Hidden until UpdatePlayer has checked who may kick.
    SetShown(KickButton.get(), false);
    isInitializated = true;
}

void kx_PlayerScoreboardUI::SetTeamColor(Team team) {
    engine::ui::Image* background = Background.get();
    if (!background) return;
    switch (team) {
        case Team::Team1: background->SetColor(teamOne); break;
        case Team::Team2: background->SetColor(teamTwo); break;
        case Team::Spectator: background->SetColor(teamSpectator); break;
        // Covers players without a team and modes without team colours.
        default: background->SetColor(teamAll); break;
    }
}

// Looks up the level for a score. Without a level manager or a matching level, the badge is
// switched off and the number is emptied.
void kx_PlayerScoreboardUI::SetLevel(int score) {
    const kx_LevelManager* levels = kx_LevelManager::Instance();
    const LevelInfo* level = levels ? levels->GetLevel(score) : nullptr;
    if (engine::ui::Image* icon = LevelIcon.get()) {
        // No level, no badge (never an empty box).
        icon->SetSprite(level ? HudIcons::Named(level->Icon) : nullptr);
        icon->SetEnabled(level != nullptr);
    }
    SetText(levelNumberText, level ? std::to_string(level->LevelID) : std::string());
}

void kx_PlayerScoreboardUI::UpdatePlayer() {
    const engine::net::PlayerPtr& player = RealPlayer;
    if (!player) return;
    SetText(NameText, kx_Extensions::NickNameAndRole(player));
    // Until the player has a kills property only the name is refreshed; the other fields and
    // score_ stay as they were.
    if (!player->customProperties().Contains(PropertiesKeys::KillsKey)) return;
    if (engine::GameObject* highlight = localHighlight.get()) highlight->SetActive(player->isLocal());
    score_ = kx_Extensions::GetPlayerScore(player);
    SetText(KillsText, std::to_string(kx_Extensions::GetKills(player)));
    SetText(DeathsText, std::to_string(kx_Extensions::GetDeaths(player)));
    SetText(ScoreText, std::to_string(score_));
    // Evaluated on each update, because the master client can change during a match.
    SetShown(KickButton.get(), InitTeam != Team::Spectator && kx_RoomNetwork::IsMasterClient() && !player->isLocal());
    // A player's level counts the score of past matches, and this match's while levels update in it.
    int total = IntProperty(player, PropertiesKeys::TotalScore);
    const kx_LevelManager* levels = kx_LevelManager::Instance();
    // With a stored total of 1200 and 50 points in this match, the level is looked up for 1250 if
    // levels update in the match, otherwise for 1200.
    if (levels && levels->UpdateLevelsInMatch) total += score_;
    SetLevel(total);
}

bool kx_PlayerScoreboardUI::UpdateBot() {
    kx_AIMananger* manager = kx_AIMananger::Instance();
    // Looked up by name each time, so the row never relies on an old statistics pointer.
    const VantorBotProperties* bot = manager ? manager->GetBotStatistics(Bot) : nullptr;
    if (!bot) {
        // The board destroys this row's object, so nothing of the row is touched after the call.
        if (kx_PlayerScoreboardBase* board = kx_PlayerScoreboardBase::Instance()) board->RemoveUIBinding(this);
        return false;
    }
    score_ = bot->Score;
    SetText(NameText, bot->Name);
    SetText(KillsText, std::to_string(bot->Kills));
    SetText(DeathsText, std::to_string(bot->Deaths));
    SetText(ScoreText, std::to_string(bot->Score));
    InitTeam = bot->Team;
    SetTeamColor(bot->Team);
    SetShown(KickButton.get(), false);
    // Bots have no stored total, so their level comes from this match's score alone.
    SetLevel(bot->Score);
    return true;
}

bool kx_PlayerScoreboardUI::Refresh() {
    if (isBotBinding) return UpdateBot();
    // A player's InitTeam stays as Init set it, so a mismatch means the row sits in the wrong
    // table. The board removes it and builds another.
    if (RealPlayer && kx_NetworkHelper::GetTeamEnum(RealPlayer) == InitTeam) {
        UpdatePlayer();
        return true;
    }
    if (kx_PlayerScoreboardBase* board = kx_PlayerScoreboardBase::Instance()) board->RemoveUIBinding(this);
    return false;
}

int kx_PlayerScoreboardUI::GetScore() { return score_; }

Team kx_PlayerScoreboardUI::GetTeam() { return InitTeam; }

// Looks at the button's own active flag, so it can be true while the whole board is hidden.
bool kx_PlayerScoreboardUI::kickShown() const {
    const engine::ui::Button* kick = KickButton.get();
    return kick && kick->gameObject()->activeSelf();
}

void kx_PlayerScoreboardUI::Kick() {
    // Checked again here because the master role may have moved since the button was last updated.
    // Bot rows stop here too, as they have no RealPlayer.
    if (!RealPlayer || RealPlayer->isLocal() || !kx_RoomNetwork::IsMasterClient()) return;
    if (kx_RoomNetwork* network = kx_RoomNetwork::Instance()) network->KickPlayer(RealPlayer);
}

void kx_PlayerScoreboardUI::OnClick() {
    if (kx_PlayerScoreboardBase* board = kx_PlayerScoreboardBase::Instance()) board->OnPlayerClicked(this);
}

}  // namespace Vantor
