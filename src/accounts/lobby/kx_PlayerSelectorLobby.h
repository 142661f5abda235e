#pragma once
// The lobby's operator window: a card per team with its chosen operator and
// the favourite team (window 0), and the list of a team's operators to choose
// from (window 1), switched behind a short cover fade. Choices are stored at
// once and spawn in the next match; locked operators are shown and refused.

#include <vector>

#include "accounts/lobby/kx_PlayerSelectorData.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Vantor::Addon::PlayerSelector {

class kx_PSTeamUI;

class kx_PlayerSelectorLobby : public engine::Behaviour {
public:
    // The cover rises (and falls) by this many times the frame time a frame: 0.2 s each way.
    static constexpr float kCoverSpeed = 5.0f;

    std::vector<engine::Ref<kx_PSTeamUI>> TeamsUI;         // 0: team 1, 1: team 2
    std::vector<engine::Ref<engine::GameObject>> Windows;  // 0: overview, 1: operator list
    std::string OperatorUITemplate;                        // row template (a kx_PSOperatorUI at its root)
    engine::Ref<engine::GameObject> OperatorsListPanel;
    engine::Ref<engine::ui::Text> TeamNameSelectorText, OperatorSelectorText, operatorsCountText;
    engine::Ref<engine::ui::Image> OperatorSelectorImg;
    engine::Ref<engine::ui::CanvasGroup> FadeAlpha;
    std::vector<engine::Ref<engine::GameObject>> cacheOperatorsUI;
    kx_PlayerSelectorInfo Team1PlayerInfo, Team2PlayerInfo;

    void Awake() override;
    void OnEnable() override;

    void ShowUpOperators(int teamID);
    void ShowMain();
    void ShowOperators(Team team);
    void OnShowUpOp(const kx_PlayerSelectorInfo* info);
    void SelectOperator(const kx_PlayerSelectorInfo& info);
    void ShowUpSelectedOne(Team team);
    void SetTeamFav(int teamID);
    // The team's current choice (Team1PlayerInfo for Team1, Team2PlayerInfo otherwise).
    const kx_PlayerSelectorInfo& CurrentChoice(Team team) const;
    bool InTransition() const { return transitioning_; }

private:
    engine::Routine Transition(engine::Ref<kx_PlayerSelectorLobby> self, Team team, int window);
    void StartTransition(Team team, int window);
    engine::Coroutine transition_;
    bool transitioning_ = false;
};

}  // namespace Vantor::Addon::PlayerSelector
