#pragma once
// One scoreboard table: its rows under `panel`, the team's colour and name,
// and the button that joins the team.

#include <vector>

#include "match/hud/kx_PlayerScoreboardTableBase.h"
#include "foundation/types/KitEnums.h"

namespace engine::ui {
class Button;
class Graphic;
class Text;
}  // namespace engine::ui

namespace Vantor {

class kx_PlayerScoreboardTable : public kx_PlayerScoreboardTableBase {
    KX_BEHAVIOUR(kx_PlayerScoreboardTable)
public:
    Team team = Team::All;
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Button> joinButton;
    std::vector<engine::Ref<engine::ui::Graphic>> teamColorGraphics;
    std::vector<engine::Ref<engine::ui::Text>> teamNameTexts;

    kx_PlayerScoreboardUIBase* Instance(const engine::net::PlayerPtr& player, const std::string& rowTemplate) override;
    kx_PlayerScoreboardUIBase* InstanceBot(const VantorBotProperties& bot, const std::string& rowTemplate) override;
    void SetActive(bool active) override;
    void SetActiveJoinButton(bool active) override;
    void ResetJoinButton() override;
    // The rows of this table, top to bottom.
    std::vector<kx_PlayerScoreboardUIBase*> Rows() const;

    void Start() override;

private:
    kx_PlayerScoreboardUIBase* NewRow(const std::string& rowTemplate);
};

}  // namespace Vantor
