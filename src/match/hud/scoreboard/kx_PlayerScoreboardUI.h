#pragma once
// A scoreboard row: name with role, kills, deaths, score and level of a room
// player or a bot, the local player's highlight and the master's kick button.

#include "match/hud/kx_PlayerScoreboardUIBase.h"
#include "platform/math/Color.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace Vantor {

class kx_PlayerScoreboardUI : public kx_PlayerScoreboardUIBase {
    KX_BEHAVIOUR(kx_PlayerScoreboardUI)
public:
    engine::Ref<engine::ui::Text> NameText, KillsText, DeathsText, ScoreText;
    engine::Ref<engine::ui::Button> KickButton;
    engine::Ref<engine::ui::Image> LevelIcon, Background;
    engine::Ref<engine::ui::Text> levelNumberText;
    engine::Ref<engine::GameObject> localHighlight;
    engine::Color teamOne{0.2f, 0.45f, 1, 0.5f}, teamTwo{1, 0.3f, 0.25f, 0.5f}, teamSpectator{0.5f, 0.5f, 0.5f, 0.5f},
        teamAll{0, 0, 0, 0.5f};
    bool isInitializated = false;
    Team InitTeam = Team::None;

    void Init(const engine::net::PlayerPtr& player, const VantorBotProperties* bot) override;
    bool Refresh() override;
    bool UpdateBot() override;
    int GetScore() override;
    Team GetTeam() override;

    // Only the master client kicks, and never from the own row.
    void Kick();
    void OnClick();
    bool kickShown() const;

private:
    void UpdatePlayer();
    void SetTeamColor(Team team);
    void SetLevel(int score);
    int score_ = 0;
};

}  // namespace Vantor
