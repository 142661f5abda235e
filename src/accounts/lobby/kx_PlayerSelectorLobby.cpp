#include "accounts/lobby/kx_PlayerSelectorLobby.h"

#include <algorithm>

#include "accounts/lobby/kx_PSOperatorUI.h"
#include "accounts/lobby/kx_PSTeamUI.h"
#include "accounts/lobby/kx_PlayerSelector.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/ui/HudIcons.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/text/Format.h"
#include "platform/text/TextCase.h"

namespace Vantor::Addon::PlayerSelector {

namespace {
Team TeamOf(int teamID) { return teamID == 2 ? Team::Team2 : Team::Team1; }
}  // namespace

void kx_PlayerSelectorLobby::Awake() {
    if (kx_PlayerSelector::InMatch())
        engine::Debug::LogWarning(
            "Player Selector is setup for InMatch mode but InLobby mode is being use too, you should remove the "
            "InLobby integration.");
}

void kx_PlayerSelectorLobby::OnEnable() {
    const kx_PlayerSelectorData* data = kx_PlayerSelectorData::Instance();
    if (!data) return;
    Team1PlayerInfo = data->GetPlayerByIndex(kx_PlayerSelectorData::GetTeamOperatorID(Team::Team1));
    Team2PlayerInfo = data->GetPlayerByIndex(kx_PlayerSelectorData::GetTeamOperatorID(Team::Team2));
    Team1PlayerInfo.team = Team::Team1;
    Team1PlayerInfo.ID = data->GetPlayerID(Team1PlayerInfo.Name);
    Team2PlayerInfo.team = Team::Team2;
    Team2PlayerInfo.ID = data->GetPlayerID(Team2PlayerInfo.Name);
    if (TeamsUI.size() > 0)
        if (kx_PSTeamUI* card = TeamsUI[0].get()) card->SetUp(Team1PlayerInfo, Team::Team1);
    if (TeamsUI.size() > 1)
        if (kx_PSTeamUI* card = TeamsUI[1].get()) card->SetUp(Team2PlayerInfo, Team::Team2);
}

const kx_PlayerSelectorInfo& kx_PlayerSelectorLobby::CurrentChoice(Team team) const {
    return team == Team::Team1 ? Team1PlayerInfo : Team2PlayerInfo;
}

void kx_PlayerSelectorLobby::ShowUpOperators(int teamID) { StartTransition(TeamOf(teamID), 1); }

void kx_PlayerSelectorLobby::ShowMain() { StartTransition(Team::All, 0); }

void kx_PlayerSelectorLobby::StartTransition(Team team, int window) {
    if (transitioning_) StopCoroutine(transition_);
    transition_ = StartCoroutine(Transition(engine::Ref<kx_PlayerSelectorLobby>(this), team, window));
}

engine::Routine kx_PlayerSelectorLobby::Transition(engine::Ref<kx_PlayerSelectorLobby> self, Team team, int window) {
    self->transitioning_ = true;
    float cover = 0;
    while (cover < 1) {
        cover = std::min(1.0f, cover + kCoverSpeed * engine::Time::deltaTime());
        if (engine::ui::CanvasGroup* group = self->FadeAlpha.get()) group->alpha = cover;
        co_await engine::NextFrame();
        if (!self) co_return;
    }
    for (std::size_t i = 0; i < self->Windows.size(); ++i)
        if (engine::GameObject* shown = self->Windows[i].get()) shown->SetActive(static_cast<int>(i) == window);
    if (window == 1) self->ShowOperators(team);
    while (cover > 0) {
        cover = std::max(0.0f, cover - kCoverSpeed * engine::Time::deltaTime());
        if (engine::ui::CanvasGroup* group = self->FadeAlpha.get()) group->alpha = cover;
        co_await engine::NextFrame();
        if (!self) co_return;
    }
    self->transitioning_ = false;
}

void kx_PlayerSelectorLobby::ShowOperators(Team team) {
    for (auto& row : cacheOperatorsUI) engine::Destroy(row.get());
    cacheOperatorsUI.clear();
    const kx_PlayerSelectorData* data = kx_PlayerSelectorData::Instance();
    if (!data) return;
    const std::vector<kx_PlayerSelectorInfo> list = data->GetPlayerList(team);
    int blocked = 0;
    engine::GameObject* panel = OperatorsListPanel.get();
    for (const kx_PlayerSelectorInfo& info : list) {
        if (info.IsHidden()) continue;
        if (!engine::Templates::Has(OperatorUITemplate)) break;
        engine::GameObject* row =
            engine::Templates::Instantiate(OperatorUITemplate, panel ? panel->transform() : nullptr, false);
        if (!row) continue;
        row->SetActive(true);
        if (auto* ui = row->GetComponent<kx_PSOperatorUI>()) {
            ui->SetUp(info, this);
            if (ui->isBlocked) ++blocked;
        }
        cacheOperatorsUI.emplace_back(row);
    }
    const int size = static_cast<int>(list.size());
    if (engine::ui::Text* count = operatorsCountText.get()) count->SetText(engine::Format("{0}/{1}", size - blocked, size));
    OnShowUpOp(&CurrentChoice(team));
}

void kx_PlayerSelectorLobby::OnShowUpOp(const kx_PlayerSelectorInfo* info) {
    if (!info) return;
    if (engine::ui::Text* text = TeamNameSelectorText.get())
        text->SetText(engine::ToUpper(kx_Extensions::GetTeamName(info->team)));
    if (engine::ui::Text* text = OperatorSelectorText.get()) text->SetText(engine::ToUpper(info->Name));
    if (engine::ui::Image* image = OperatorSelectorImg.get()) image->SetSprite(HudIcons::Named(info->Preview));
}

void kx_PlayerSelectorLobby::SelectOperator(const kx_PlayerSelectorInfo& info) {
    kx_PlayerSelectorData::SetTeamOperator(info.ID, info.team);
    OnShowUpOp(&info);
    const int card = static_cast<int>(info.team) - 1;
    if (const kx_PlayerSelectorData* data = kx_PlayerSelectorData::Instance(); data && card >= 0 &&
                                                                               card < static_cast<int>(TeamsUI.size()))
        if (kx_PSTeamUI* ui = TeamsUI[static_cast<std::size_t>(card)].get())
            ui->SetUp(data->GetPlayerByIndex(info.ID), info.team);
    (info.team == Team::Team1 ? Team1PlayerInfo : Team2PlayerInfo) = info;
}

void kx_PlayerSelectorLobby::ShowUpSelectedOne(Team team) { OnShowUpOp(&CurrentChoice(team)); }

void kx_PlayerSelectorLobby::SetTeamFav(int teamID) {
    const Team favorite = static_cast<Team>(teamID);
    kx_PlayerSelectorData::SetFavoriteTeam(favorite);
    for (auto& card : TeamsUI)
        if (kx_PSTeamUI* ui = card.get()) ui->SetTeamFav(favorite);
}

}  // namespace Vantor::Addon::PlayerSelector
