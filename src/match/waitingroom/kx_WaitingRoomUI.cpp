/*
 * Draws the waiting room from the current network room: its custom properties give the labels and
 * the map picture, and its player list gives the rows. Show and SetActive(true) run both
 * refreshes, UpdateRoomInfoUI and InstancePlayerList, and each of these calls UpdatePlayerCount,
 * which also decides whether the start button can be pressed. Ready, start and team clicks are
 * passed to the kx_WaitingRoomBase instance, while leaving goes straight to the network service
 * after a confirmation. The spectator choice lives outside the screen, in the static
 * kx_SpectatorModeBase::EnterAsSpectator, which several methods here set or clear.
 */
#include "match/waitingroom/kx_WaitingRoomUI.h"

#include <algorithm>
#include <exception>

#include "accounts/lobby/kx_LobbyUI.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/localization/kx_Localization.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/services/CustomAnalyticsEvents.h"
#include "foundation/types/SceneSingleton.h"
#include "foundation/ui/HudIcons.h"
#include "match/spectator/kx_SpectatorModeBase.h"
#include "match/waitingroom/kx_WaitingPlayerUI.h"
#include "match/waitingroom/kx_WaitingRoomPro.h"
#include "platform/core/Log.h"
#include "platform/math/Random.h"
#include "platform/core/Templates.h"
#include "platform/net/NetworkService.h"
#include "platform/text/Format.h"
#include "platform/text/TextCase.h"
#include "foundation/config/CompetitiveStaticData.h"

namespace Vantor {

using engine::net::Network;
using engine::net::PlayerPtr;
using PK = PropertiesKeys;

namespace {

thread_local engine::Ref<kx_WaitingRoomUI> t_instance;

// Scene references may be empty, so a null object is skipped and callers need no check of their
// own.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.get()) go->SetActive(shown);
}

// Counts over the network player list on every call, so there is no stored total to keep in step
// with team changes.
int CountInTeam(Team team) {
    int n = 0;
    for (const PlayerPtr& player : Network().PlayerList()) n += kx_Extensions::GetPlayerTeam(player) == team ? 1 : 0;
    return n;
}

kx_WaitingRoomBase* Room() { return kx_WaitingRoomBase::Instance(); }

}  // namespace

kx_WaitingRoomUI* kx_WaitingRoomUI::Instance() { return FindCachedInScene(t_instance); }

// Labels ---------------------------------------------------------------------------------------

std::string kx_WaitingRoomUI::PlayerCountLabel(int players, int maxPlayers, int required) {
    // Placeholders are numbered by argument, not by position: 3 players, a maximum of 10 and 4
    // required give "3 OF 4 PLAYERS (10 MAX)". With 1 or less required the target is dropped: "3
    // PLAYERS (10 MAX)".
    if (required > 1) return engine::Format("{0} OF {2} PLAYERS ({1} MAX)", players, maxPlayers, required);
    return engine::Format("{0} PLAYERS ({1} MAX)", players, maxPlayers);
}

std::string kx_WaitingRoomUI::GoalLabel(const std::string& goal, const std::string& goalName) {
    // An empty goal is treated like "0": only the name is shown. Goal "50" with the name "kills"
    // gives "50 KILLS".
    if (goal.empty() || goal == "0") return engine::ToUpper(goalName);
    return engine::ToUpper(goal + " " + goalName);
}

// Integer division drops leftover seconds: 600 gives "10:00" and 90 gives "1:00". A room without a
// time is passed as 0 and reads "0:00".
std::string kx_WaitingRoomUI::TimeLabel(int seconds) { return std::to_string(seconds / 60) + ":00"; }

// Life cycle -------------------------------------------------------------------------------------

void kx_WaitingRoomUI::Awake() { kx_SpectatorModeBase::EnterAsSpectator = false; }

// The content is hidden whenever the component is enabled; Show or SetActive(true) brings it up.
void kx_WaitingRoomUI::OnEnable() { SetShown(Content, false); }

void kx_WaitingRoomUI::Start() {
    if (joinBtnText) joinBtnText->SetText("JOIN");
}

void kx_WaitingRoomUI::Show() {
    if (kx_WaitingRoomPro* pro = kx_WaitingRoomPro::Instance()) {
        pro->ShowSettingsButton();
        SetShown(pro->RoomSettingsPanel, false);
    }
    // BecomeSpectator reads this flag to choose its direction. Cleared here, the next press joins
    // the spectators unless something sets it in between.
    isSpectator = false;
    if (kx_LobbyUI* lobby = kx_LobbyUI::Instance()) SetShown(lobby->EnterPasswordUI, false);
    SetShown(Content, true);
    SetShown(StartScreen, true);
    UpdateRoomInfoUI();
    InstancePlayerList();
}

// Unlike Show, this leaves isSpectator, the settings panel and the password window as they are.
// The refreshes run before the content is shown, so values of an earlier room do not appear first.
void kx_WaitingRoomUI::SetActive(bool active) {
    if (active) {
        UpdateRoomInfoUI();
        InstancePlayerList();
        SetShown(Content, true);
        SetShown(StartScreen, true);
        return;
    }
    SetShown(StartScreen, false);
    SetShown(Content, false);
    if (kx_LobbyUI* lobby = kx_LobbyUI::Instance(); lobby && lobby->blackScreenFader)
        lobby->blackScreenFader->FadeOut(0.5f);
}

void kx_WaitingRoomUI::ShowLoadingScreen(bool show) {
    // The leave button is disabled for as long as the loading screen is up; passing false enables
    // it again.
    if (leaveRoomButton) leaveRoomButton->SetInteractable(!show);
    SetShown(LoadingMapUI, show);
}

int kx_WaitingRoomUI::SpectatorListChildCount() const {
    const engine::GameObject* list = spectatorListPanel.get();
    return list ? list->transform()->childCount() : 0;
}

// Lists ----------------------------------------------------------------------------------------------

void kx_WaitingRoomUI::MakeRow(const PlayerPtr& player, bool spectator) {
    engine::GameObject* parent = (spectator ? spectatorListPanel : PlayerListPanel).get();
    if (!parent || !engine::Templates::Has(WaitingPlayerPrefab)) return;
    engine::GameObject* copy = engine::Templates::Instantiate(WaitingPlayerPrefab, parent->transform());
    auto* row = copy ? copy->GetComponent<kx_WaitingPlayerUIBase>() : nullptr;
    if (!row) return;
    copy->SetActive(true);
    row->SetInfo(player);
    // A row must be recorded here: UpdateAllPlayersStates refreshes, and the next
    // InstancePlayerList destroys, just the rows in this cache.
    playerListCache.emplace_back(row);
}

// Rebuilds the lists from nothing instead of patching them, so the old rows are destroyed and the
// cache emptied first; otherwise players would appear twice.
void kx_WaitingRoomUI::InstancePlayerList() {
    for (const auto& row : playerListCache)
        if (kx_WaitingPlayerUIBase* live = row.get()) engine::Destroy(live->gameObject());
    playerListCache.clear();
    const bool oneTeam = isOneTeamModeUpdate();
    for (const auto& header : PlayerListHeaders) SetShown(header, !oneTeam);
    std::vector<PlayerPtr> team2;
    for (const PlayerPtr& player : Network().PlayerList()) {
        Team team = kx_Extensions::GetPlayerTeam(player);
        // One-team modes list only All and Spectator, so players with no team or one left from a
        // two-team mode are moved to All. Only the master client writes this. The local variable
        // changes too, so the row appears in this pass; on other clients such a player has no row
        // until a rebuild finds the team as All.
        if (oneTeam && Network().IsMasterClient() &&
            (team == Team::None || team == Team::Team1 || team == Team::Team2)) {
            kx_Extensions::SetPlayerTeam(player, Team::All);
            team = Team::All;
        }
        if (team == Team::Spectator)
            MakeRow(player, true);
        else if (oneTeam && team == Team::All)
            MakeRow(player, false);
        else if (!oneTeam && team == Team::Team1)
            MakeRow(player, false);
        else if (!oneTeam && team == Team::Team2)
            team2.push_back(player);
    }
    // Headers and rows share one panel, so child order separates the teams. Team2 players were
    // held back in the loop: the second header moves behind the Team1 rows, and then their rows
    // follow it, whatever order the players came in.
    if (!oneTeam) {
        if (PlayerListHeaders.size() > 1)
            if (engine::GameObject* header = PlayerListHeaders[1].get()) header->transform()->SetAsLastSibling();
        for (const PlayerPtr& player : team2) MakeRow(player, false);
    }
    UpdatePlayerCount();
}

void kx_WaitingRoomUI::UpdateAllPlayersStates() {
    for (const auto& row : playerListCache)
        if (kx_WaitingPlayerUIBase* live = row.get()) live->UpdateState();
}

void kx_WaitingRoomUI::UpdatePlayerCount() {
    const engine::net::RoomPtr& room = Network().CurrentRoom();
    if (!room) return;
    // An unknown mode counts as needing one player, which leads to the branch that keeps the start
    // button enabled.
    const GameModeSettings* mode = kx_Extensions::GetModeInfo(GetGameModeUpdated());
    const int required = mode ? mode->RequiredPlayersToStart : 1;
    const int players = room->playerCount();
    engine::ui::Button* start = readyButtons.empty() ? nullptr : readyButtons[0].get();
    // With 4 required and 3 present, start is disabled and the waiting notice shows. A fourth
    // player hides the notice and enables start, for the master client only. This has to run again
    // when the player count or the master changes.
    if (required > 1) {
        if (start) start->SetInteractable(Network().IsMasterClient() && players >= required);
        SetShown(waitingRequiredPlayersUI, players < required);
    } else {
        if (start) start->SetInteractable(true);
        SetShown(waitingRequiredPlayersUI, false);
    }
    if (PlayerCountText) PlayerCountText->SetText(PlayerCountLabel(players, room->maxPlayers(), required));
    if (mode && mode->supportSpectator && SpectatorCountText) {
        const kx_GameData* data = kx_GameData::Instance();
        SpectatorCountText->SetText(engine::Format("{0} OF MAXIMUM {1} SPECTATORS", CountInTeam(Team::Spectator),
                                                   data ? data->SpectatorsCount : 0));
    }
}

void kx_WaitingRoomUI::UpdateRoomInfoUI() {
    const engine::net::RoomPtr& room = Network().CurrentRoom();
    if (!room) return;
    const engine::net::NetHashtable& props = room->customProperties();
    if (RoomNameText) RoomNameText->SetText(engine::ToUpper(room->name()));
    const std::string scene = props.ValueOr<std::string>(PK::SceneName, "");
    if (const kx_GameData* data = kx_GameData::Instance()) {
        // The room stores the scene's real name, and this lookup turns it into the display name
        // and preview. Without a match the previous picture and name stay on screen.
        const auto map = std::find_if(data->AllScenes.begin(), data->AllScenes.end(),
                                      [&](const auto& entry) { return entry.RealSceneName == scene; });
        if (map != data->AllScenes.end()) {
            if (MapPreview) MapPreview->SetSprite(HudIcons::Named(map->Preview));
            if (MapNameText) MapNameText->SetText(engine::ToUpper(map->ShowName));
        }
    }
    const GameMode gameMode = GetGameModeUpdated();
    const GameModeSettings* mode = kx_Extensions::GetModeInfo(gameMode);
    if (GameModeText) GameModeText->SetText(engine::ToUpper(kx_Extensions::GetName(gameMode)));
    if (TimeText) TimeText->SetText(TimeLabel(props.ValueOr<std::int32_t>(PK::RoomTime, 0)));
    SetShown(spectatorPanel, props.ValueOr<bool>(PK::WithSpectators, false));
    if (BotsText)
        BotsText->SetText(engine::Format("BOTS: {0}", props.ValueOr<bool>(PK::WithBots, false) ? "ON" : "OFF"));
    if (FriendlyFireText)
        FriendlyFireText->SetText(engine::Format("FRIENDLY FIRE: {0}",
                                                 props.ValueOr<bool>(PK::RoomFriendlyFire, false) ? "ON" : "OFF"));
    UpdatePlayerCount();
    // Visibility and usability are separate: the master sees start and the others see ready, while
    // UpdatePlayerCount sets whether start can be pressed.
    const bool master = Network().IsMasterClient();
    if (readyButtons.size() > 0)
        if (engine::ui::Button* start = readyButtons[0].get()) start->gameObject()->SetActive(master);
    if (readyButtons.size() > 1)
        if (engine::ui::Button* ready = readyButtons[1].get()) ready->gameObject()->SetActive(!master);
    UpdateReadyLabel();
    if (GoalText) {
        // "rG" is a number in the room; a text form is read as written.
        const engine::net::NetValue* goal = props.Find(PK::RoomGoal);
        // A missing goal, or one of another type, leaves this empty, and GoalLabel then shows the
        // mode's goal name alone.
        std::string value;
        if (goal && goal->Is<std::int32_t>()) value = std::to_string(goal->ValueOr<std::int32_t>(0));
        if (goal && goal->Is<std::string>()) value = goal->ValueOr<std::string>("");
        GoalText->SetText(GoalLabel(value, mode ? mode->GoalName : std::string()));
    }
    // Any team but Spectator clears the static flag, so an earlier spectator choice does not
    // linger. For a spectator the button shows in FFA and GR only, and its "LEAVE" text also
    // switches the branch EnterAsSpectator takes.
    const Team local = kx_Extensions::GetPlayerTeam(Network().LocalPlayer());
    if (local != Team::Spectator) {
        kx_SpectatorModeBase::EnterAsSpectator = false;
    } else if (engine::GameObject* join = joinBtn.get()) {
        const bool leaveShown = gameMode == GameMode::FFA || gameMode == GameMode::GR;
        join->SetActive(leaveShown);
        if (leaveShown && joinBtnText) joinBtnText->SetText("LEAVE");
    }
}

void kx_WaitingRoomUI::UpdateReadyLabel() {
    if (readyButtons.size() < 2 || !readyButtons[1]) return;
    engine::ui::Text* label = readyButtons[1]->GetComponentInChildren<engine::ui::Text>(true);
    if (!label) return;
    // Without a room object the player counts as not ready.
    const kx_WaitingRoomBase* room = Room();
    const bool ready = room && room->IsLocalReady();
    label->SetText(engine::ToUpper(ready ? kx_Extensions::Localized("CANCEL", 67) : kx_Extensions::Localized("READY", 184)));
}

// Buttons --------------------------------------------------------------------------------------------------

void kx_WaitingRoomUI::SetLocalReady() {
    if (kx_WaitingRoomBase* room = Room()) room->SetLocalPlayerReady();
    // Runs after the room call because the label is read back from the room's own ready state.
    UpdateReadyLabel();
}

void kx_WaitingRoomUI::MasterStartTheGame() {
    if (kx_WaitingRoomBase* room = Room()) room->StartGame();
}

void kx_WaitingRoomUI::EnterAsSpectator() {
    // The label text is the state: "JOIN" enters, anything else leaves. Changing or translating
    // the text set in Start without changing this literal would break the choice. The callbacks
    // look the room up again on confirmation, as it may be gone by then.
    if (joinBtnText && joinBtnText->text() == "JOIN") {
        kx_LobbyUI::ShowConfirmationWindow("Are you sure to enter as spectator?", [] {
            if (kx_WaitingRoomBase* room = Room()) room->JoinToTeam(Team::Spectator);
            kx_SpectatorModeBase::EnterAsSpectator = true;
        });
        return;
    }
    kx_LobbyUI::ShowConfirmationWindow("Are you sure to leave as spectator?", [] {
        kx_SpectatorModeBase::EnterAsSpectator = false;
        if (kx_WaitingRoomBase* room = Room()) room->JoinToTeam(Team::All);
    });
}

void kx_WaitingRoomUI::EnterAsSpectatorDefault() {
    // Differs from EnterAsSpectator in joining Team::None instead of Team::Spectator and in
    // ignoring the button's label.
    kx_LobbyUI::ShowConfirmationWindow("Are you sure to enter as spectator?", [] {
        if (kx_WaitingRoomBase* room = Room()) room->JoinToTeam(Team::None);
        kx_SpectatorModeBase::EnterAsSpectator = true;
    });
}

void kx_WaitingRoomUI::ChangeTeam(Team team) {
    kx_SpectatorModeBase::EnterAsSpectator = false;
    if (kx_WaitingRoomBase* room = Room()) room->JoinToTeam(team);
}

void kx_WaitingRoomUI::BecomeSpectator() {
    if (!isSpectator) {
        ChangeTeam(Team::Spectator);
        return;
    }
    if (isOneTeamModeUpdate()) {
        ChangeTeam(Team::All);
        return;
    }
    // Returning to a two-team mode fills the smaller side: 3 against 2 gives Team2. Equal counts
    // are settled at random.
    const int team1 = CountInTeam(Team::Team1), team2 = CountInTeam(Team::Team2);
    if (team1 != team2)
        ChangeTeam(team1 < team2 ? Team::Team1 : Team::Team2);
    else
        ChangeTeam(engine::Random::Range(0, 2) == 0 ? Team::Team1 : Team::Team2);
}

void kx_WaitingRoomUI::LeaveRoom(bool confirmed) {
    if (!confirmed) {
        // The screen may be gone when the player answers, so the callback holds a Ref and checks
        // it instead of capturing this. Confirming calls back with true, which skips the question.
        engine::Ref<kx_WaitingRoomUI> self(this);
        kx_LobbyUI::ShowConfirmationWindow(kx_Extensions::Localized("Are you sure to leave this room?", 209), [self] {
            if (kx_WaitingRoomUI* live = self.get()) live->LeaveRoom(true);
        });
        return;
    }
    // A standard exception from analytics is logged and goes no further, so the player still
    // leaves the room.
    try {
        CustomAnalyticsEvents::SendEvent(CustomAnalyticsEvents::LEFT_MATCH_WAITING_ROOM);
    } catch (const std::exception&) {
        engine::Debug::LogError("FAILED TO SEND " + std::string(CustomAnalyticsEvents::LEFT_MATCH_WAITING_ROOM) +
                                " EVENT");
    }
    // This static flag outlives the room, so it is reset here before leaving.
    CompetitiveStaticData::IsCompetitiveMatchmaking = false;
    if (kx_LobbyUI* lobby = kx_LobbyUI::Instance(); lobby && lobby->blackScreenFader)
        lobby->blackScreenFader->FadeIn(0.5f);
    Network().LeaveRoom(true);
}

}  // namespace Vantor
