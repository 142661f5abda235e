#include "match/waitingroom/kx_WaitingRoomPro.h"

#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomCallbacks.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/types/SceneSingleton.h"
#include "match/spectator/kx_SpectatorModeBase.h"
#include "match/waitingroom/kx_WaitingRoomUI.h"
#include "platform/net/NetworkService.h"
#include "progression/ranks/CompetitiveStaticData.h"

namespace Vantor {

using engine::net::Network;

namespace {

thread_local engine::Ref<kx_WaitingRoomPro> t_instance;

int CountInTeam(Team team) {
    int n = 0;
    for (const auto& player : Network().PlayerList()) n += kx_Extensions::GetPlayerTeam(player) == team ? 1 : 0;
    return n;
}

void SetButton(const engine::Ref<engine::ui::Button>& button, bool shown, bool usable) {
    if (engine::ui::Button* live = button.get()) {
        live->gameObject()->SetActive(shown);
        live->SetInteractable(usable);
    }
}

}  // namespace

kx_WaitingRoomPro* kx_WaitingRoomPro::Instance() { return FindCachedInScene(t_instance); }

void kx_WaitingRoomPro::Awake() { waitingRoomUI = GetComponent<kx_WaitingRoomUIBase>(); }

void kx_WaitingRoomPro::OnEnable() {
    propertiesId_ = kx_RoomCallbacks::PlayerPropertiesUpdate.Add(
        this, [this](const engine::net::PlayerPtr&, const engine::net::NetHashtable& changed) {
            if (changed.Contains(PropertiesKeys::TeamKey)) UpdateChangeButtons();
        });
    enteredId_ = kx_RoomCallbacks::PlayerEnteredRoom.Add(this, [](const engine::net::PlayerPtr&) {});
    joinedId_ = kx_RoomCallbacks::JoinRoom.Add(this, [this] {
        if (auto* screen = dynamic_cast<kx_WaitingRoomUI*>(waitingRoomUI.get()))
            if (engine::GameObject* join = screen->joinBtn.get())
                if (auto* button = join->GetComponent<engine::ui::Button>()) button->SetInteractable(true);
        ShowSettingsButton();
    });
}

void kx_WaitingRoomPro::OnDisable() {
    kx_RoomCallbacks::PlayerPropertiesUpdate.Remove(propertiesId_);
    kx_RoomCallbacks::PlayerEnteredRoom.Remove(enteredId_);
    kx_RoomCallbacks::JoinRoom.Remove(joinedId_);
}

void kx_WaitingRoomPro::ShowSettingsButton() {
    engine::GameObject* button = RoomSettingsButton.get();
    if (!button) return;
    button->SetActive(Network().IsMasterClient() && GetGameModeUpdated() != GameMode::TG &&
                      !CompetitiveStaticData::IsCompetitiveMatchmaking);
}

void kx_WaitingRoomPro::UpdateChangeButtons() {
    auto* screen = dynamic_cast<kx_WaitingRoomUI*>(waitingRoomUI.get());
    if (!screen) return;
    const bool spectator = screen->isSpectator;
    if (screen->joinBtnText) screen->joinBtnText->SetText(spectator ? "LEAVE" : "JOIN");
    const GameMode mode = GetGameModeUpdated();
    engine::GameObject* join = screen->joinBtn.get();
    if (join && mode != GameMode::FFA && mode != GameMode::GR) join->SetActive(!spectator);
    const engine::net::RoomPtr& room = Network().CurrentRoom();
    const bool full = room && room->playerCount() >= room->maxPlayers();
    const engine::Ref<engine::ui::Button> none;
    const auto& toTeam1 = changeTeamButtons.size() > 0 ? changeTeamButtons[0] : none;
    const auto& toTeam2 = changeTeamButtons.size() > 1 ? changeTeamButtons[1] : none;
    if (spectator) {
        if (full) {
            if (join) join->SetActive(false);
            return;
        }
        SetButton(toTeam1, true, true);
        SetButton(toTeam2, true, true);
        const kx_GameData* data = kx_GameData::Instance();
        if (join)
            if (auto* button = join->GetComponent<engine::ui::Button>())
                button->SetInteractable(data && data->SpectatorsCount >= CountInTeam(Team::Spectator));
        return;
    }
    if (full) {
        SetButton(toTeam1, false, false);
        SetButton(toTeam2, false, false);
        return;
    }
    const Team local = kx_Extensions::GetPlayerTeam(Network().LocalPlayer());
    const int team1 = CountInTeam(Team::Team1), team2 = CountInTeam(Team::Team2);
    SetButton(toTeam1, local == Team::Team2, team2 >= team1);
    SetButton(toTeam2, local == Team::Team1, team1 >= team2);
}

void kx_WaitingRoomPro::ChangeTeam(int team) {
    kx_SpectatorModeBase::EnterAsSpectator = false;
    if (kx_WaitingRoomBase* room = kx_WaitingRoomBase::Instance()) room->JoinToTeam(static_cast<Team>(team));
}

}  // namespace Vantor
