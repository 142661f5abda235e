/*
 * Runs the waiting room's team-change buttons and the master's room settings window. Room
 * callbacks registered in OnEnable keep the buttons in step with team changes, joins and a new
 * master. Opening the window starts a coroutine that copies the options of the lobby's creation
 * form and then selects the room's own values; loading_ blocks confirming until that is done. Map,
 * mode and the remaining options form a chain, each list depending on the choice before it.
 * Selectors hold only an index, so every option list must keep the order of the value list it is
 * read against.
 */
#include "match/waitingroom/kx_WaitingRoomPro.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "accounts/lobby/kx_Lobby.h"
#include "accounts/lobby/kx_LobbyRoomCreator.h"
#include "accounts/lobby/kx_LobbyRoomCreatorUI.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomCallbacks.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/types/SceneSingleton.h"
#include "match/spectator/kx_SpectatorModeBase.h"
#include "match/waitingroom/kx_WaitingRoomUI.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/net/NetworkService.h"
#include "platform/text/Format.h"
#include "foundation/config/CompetitiveStaticData.h"

namespace Vantor {

using engine::net::NetHashtable;
using engine::net::NetValue;
using engine::net::Network;
using PK = PropertiesKeys;

namespace {

thread_local engine::Ref<kx_WaitingRoomPro> t_instance;

int CountInTeam(Team team) {
    int n = 0;
    for (const auto& player : Network().PlayerList()) n += kx_Extensions::GetPlayerTeam(player) == team ? 1 : 0;
    return n;
}

// A missing selector reads as option 0, so callers cannot tell it from one that stands on its
// first option.
int Current(const kx_WaitingRoomPro::Selector& selector) {
    const auto* live = selector.get();
    return live ? live->currentOption : 0;
}

void Fill(const kx_WaitingRoomPro::Selector& selector, const std::vector<std::string>& options) {
    if (auto* live = selector.get()) live->SetOptions(options, false);
}

void ShowSelector(const kx_WaitingRoomPro::Selector& selector, bool shown) {
    if (auto* live = selector.get()) live->gameObject()->SetActive(shown);
}

// Puts the selector on the first option whose value matches; unchanged when none does.
template <class T, class Match>
void SelectBy(const kx_WaitingRoomPro::Selector& selector, const std::vector<T>& values, Match matches) {
    auto* live = selector.get();
    if (!live) return;
    // The index must be valid in both lists, since it is found among the values but used on the
    // options. Only currentOption is written; the caller has to apply it afterwards. With values
    // 300, 600 and 900 and a match on 600, the selector goes to index 1.
    for (std::size_t i = 0; i < values.size() && i < live->optionsNames.size(); ++i)
        if (matches(values[i])) {
            live->currentOption = static_cast<int>(i);
            return;
        }
}

void SelectBool(const kx_WaitingRoomPro::Selector& selector, const NetHashtable& props, const char* key) {
    auto* live = selector.get();
    const NetValue* value = props.Find(key);
    // Option 0 means off and option 1 means on, the same reading ConfirmRoomSettings uses. A
    // missing or non-boolean property, or a selector with fewer than two options, leaves the
    // choice alone.
    if (live && value && value->Is<bool>() && live->optionsNames.size() > 1)
        live->currentOption = value->ValueOr<bool>(false) ? 1 : 0;
}

template <class T>
const T* At(const std::vector<T>& list, int index) {
    // The result points into the list, so the list must outlive it; callers keep the modes in a
    // local variable for this reason. A negative or too large index gives null, which also covers
    // an empty list.
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(index)] : nullptr;
}

const Internal::Structures::MapInfo* SelectedMap(const kx_WaitingRoomPro::Selector& selector) {
    const kx_LobbyRoomCreator* creator = kx_LobbyRoomCreator::Instance();
    // The selector's index is used directly on the creator's MapList, so the map options must stay
    // in that list's order.
    return creator ? At(creator->MapList, Current(selector)) : nullptr;
}

void SetButton(const engine::Ref<engine::ui::Button>& button, bool shown, bool usable) {
    if (engine::ui::Button* live = button.get()) {
        live->gameObject()->SetActive(shown);
        live->SetInteractable(usable);
    }
}

}  // namespace

kx_WaitingRoomPro* kx_WaitingRoomPro::Instance() { return FindCachedInScene(t_instance); }

// The screen is looked up on this component's own object. Where the code needs the concrete
// kx_WaitingRoomUI it casts and does nothing if the cast fails.
void kx_WaitingRoomPro::Awake() { waitingRoomUI = GetComponent<kx_WaitingRoomUIBase>(); }

void kx_WaitingRoomPro::OnEnable() {
    propertiesId_ = kx_RoomCallbacks::PlayerPropertiesUpdate.Add(
        this, [this](const engine::net::PlayerPtr&, const engine::net::NetHashtable& changed) {
            // Anyone's team change shifts the team counts, so the buttons are worked out again for
            // every player's update, not just the local one's.
            if (changed.Contains(PropertiesKeys::TeamKey)) UpdateChangeButtons();
        });
    enteredId_ = kx_RoomCallbacks::PlayerEnteredRoom.Add(this, [](const engine::net::PlayerPtr&) {});
    masterId_ = kx_RoomCallbacks::MasterClientSwitched.Add(this, [this](const engine::net::PlayerPtr&) {
        // Only the master has the settings button and window: a new master gets the button.
        engine::GameObject* panel = RoomSettingsPanel.get();
        if (Network().IsMasterClient()) {
            // While the window is open the settings button stays hidden, as OpenRoomSettings left
            // it.
            if (!panel || !panel->activeSelf()) ShowSettingsButton();
            return;
        }
        if (engine::GameObject* button = RoomSettingsButton.get()) button->SetActive(false);
        if (panel) panel->SetActive(false);
    });
    joinedId_ = kx_RoomCallbacks::JoinRoom.Add(this, [this] {
        // UpdateChangeButtons may have left the join button unusable in an earlier room, so
        // entering a room makes it usable again.
        if (auto* screen = dynamic_cast<kx_WaitingRoomUI*>(waitingRoomUI.get()))
            if (engine::GameObject* join = screen->joinBtn.get())
                if (auto* button = join->GetComponent<engine::ui::Button>()) button->SetInteractable(true);
        ShowSettingsButton();
    });
}

void kx_WaitingRoomPro::OnDisable() {
    // The handlers capture this, so each one has to be removed by the id that OnEnable stored; a
    // handler left behind would still run on a disabled component, or a destroyed one.
    kx_RoomCallbacks::PlayerPropertiesUpdate.Remove(propertiesId_);
    kx_RoomCallbacks::PlayerEnteredRoom.Remove(enteredId_);
    kx_RoomCallbacks::JoinRoom.Remove(joinedId_);
    kx_RoomCallbacks::MasterClientSwitched.Remove(masterId_);
}

void kx_WaitingRoomPro::ShowSettingsButton() {
    engine::GameObject* button = RoomSettingsButton.get();
    if (!button) return;
    // All three conditions are read afresh on each call, so this has to be called again whenever
    // the master or the mode may have changed.
    button->SetActive(Network().IsMasterClient() && GetGameModeUpdated() != GameMode::TG &&
                      !CompetitiveStaticData::IsCompetitiveMatchmaking);
}

// Sets the join and team buttons from the local player's state, in this order: a spectator may
// pick either team, a full room offers no change, and otherwise only the opposite team's button
// shows.
void kx_WaitingRoomPro::UpdateChangeButtons() {
    auto* screen = dynamic_cast<kx_WaitingRoomUI*>(waitingRoomUI.get());
    if (!screen) return;
    const bool spectator = screen->isSpectator;
    if (screen->joinBtnText) screen->joinBtnText->SetText(spectator ? "LEAVE" : "JOIN");
    const GameMode mode = GetGameModeUpdated();
    engine::GameObject* join = screen->joinBtn.get();
    // In FFA and GR the join button's visibility is left as it is here.
    if (join && mode != GameMode::FFA && mode != GameMode::GR) join->SetActive(!spectator);
    const engine::net::RoomPtr& room = Network().CurrentRoom();
    const bool full = room && room->playerCount() >= room->maxPlayers();
    // An empty reference stands in for a button that was not assigned, and SetButton ignores it,
    // so the list may hold fewer than two entries. It must live as long as the two references
    // below.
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
    // A player may move only to a team that is not larger than their own. With 3 in Team1 and 2 in
    // Team2, a Team1 player can use the Team2 button (3 >= 2), while a Team2 player sees the Team1
    // button but cannot press it (2 >= 3 fails). With equal teams both moves are open.
    SetButton(toTeam1, local == Team::Team2, team2 >= team1);
    SetButton(toTeam2, local == Team::Team1, team1 >= team2);
}

void kx_WaitingRoomPro::ChangeTeam(int team) {
    // The spectator flag is cleared before the join, so JoinToTeam already runs with it off. The
    // number passed in must be that of a Team value, as it is cast unchecked.
    kx_SpectatorModeBase::EnterAsSpectator = false;
    if (kx_WaitingRoomBase* room = kx_WaitingRoomBase::Instance()) room->JoinToTeam(static_cast<Team>(team));
}

// Room settings window ----------------------------------------------------------------------------------

std::vector<GameModeSettings> kx_WaitingRoomPro::GetModesForCurrentMap() const {
    // Without a lobby or a selected map the list is empty, which callers meet as a null mode from
    // At. The list is a fresh copy on each call, in the order the mode selector's index refers to.
    const kx_Lobby* lobby = kx_Lobby::Instance();
    const auto* map = SelectedMap(mapSelector);
    return lobby && map ? map->GetAllowedGameModes(lobby->GameModes) : std::vector<GameModeSettings>{};
}

void kx_WaitingRoomPro::OpenRoomSettings() {
    if (engine::GameObject* button = RoomSettingsButton.get()) button->SetActive(false);
    // Shown at once: the selectors report their first option when they first start, before the room's
    // values are put on them.
    if (engine::GameObject* panel = RoomSettingsPanel.get()) panel->SetActive(true);
    const engine::net::RoomPtr& room = Network().CurrentRoom();
    // The values are taken once per room: opening the window again in the same room keeps the
    // selectors as they were left.
    if (!room || room->name() == lastRoom) return;
    lastRoom = room->name();
    // Set before the coroutine starts, so a confirm during its initial wait is refused as well.
    loading_ = true;
    // A run still waiting from a previous room is stopped first; otherwise it could clear loading_
    // while the new one is still at work.
    StopCoroutine("LoadRoomSettings");
    StartCoroutine(LoadRoomSettings(), "LoadRoomSettings");
}

engine::Routine kx_WaitingRoomPro::LoadRoomSettings() {
    // The wait lets the newly shown selectors start and report their first option before anything
    // is put on them.
    co_await engine::WaitForSeconds(0.5f);
    if (kx_LobbyRoomCreatorUI* form = kx_LobbyRoomCreatorUI::Instance()) {
        // The form must have built its option lists before they are copied below.
        form->EnsureSetUp();
        // Each of the window's selectors is paired with the form's selector that supplies its
        // options; a new setting needs a pair here as well as its handling in SelectRoomValues and
        // ConfirmRoomSettings.
        const std::pair<const Selector*, const kx_LobbyRoomCreatorUI::Selector*> pairs[] = {
            {&mapSelector, &form->MapSettingsSelector},
            {&gameModeSelector, &form->GameModeSelector},
            {&maxPlayersSelector, &form->MaxPlayersSelector},
            {&pingSelector, &form->MaxPingSelector},
            {&timeLimitSelector, &form->TimeLimitSelector},
            {&goalSelector, &form->GameGoalSelector},
            {&friendlyFireSelector, &form->FriendlyFireSelector},
            {&botsActiveSelector, &form->BotsActiveSelector},
            {&spectatorActiveSelector, &form->SpectatorActiveSelector},
            {&vehiclesActiveSelector, &form->VehiclesActiveSelector},
            {&cameraViewSelector, &form->CameraViewTypeSelector}};
        for (const auto& [mine, theirs] : pairs) {
            auto* target = mine->get();
            const auto* source = theirs->get();
            if (!target || !source) continue;
            // The options go in before the index, since the index only has meaning within the new
            // list.
            target->SetOptions(source->optionsNames, false);
            target->currentOption = source->currentOption;
            target->ApplyCurrentValue(false);
        }
    } else {
        engine::Debug::LogWarning("Room settings: the lobby has no room creation form to take the options from.");
    }
    // This runs even without a form, so selectors that already have options still get the room's
    // values.
    SelectRoomValues();
    loading_ = false;
}

// Moves the selectors from the form's choices to the room's. The map comes first, then the mode,
// then the rest, because each earlier step can replace the option lists of the later ones. A value
// that is not among the options leaves its selector where it stood.
void kx_WaitingRoomPro::SelectRoomValues() {
    const engine::net::RoomPtr& room = Network().CurrentRoom();
    const kx_LobbyRoomCreator* creator = kx_LobbyRoomCreator::Instance();
    if (!room || !creator) return;
    const NetHashtable& props = room->customProperties();
    // The room's map and mode; the lists that hang on them are rebuilt only when they differ from the
    // form's choice the window took.
    const std::string scene = props.ValueOr<std::string>(PK::SceneName, "");
    // The room stores the scene name while the selector shows ShowName, so the map entry is needed
    // to get from one to the other.
    const auto map = std::find_if(creator->MapList.begin(), creator->MapList.end(),
                                  [&](const auto& entry) { return entry.RealSceneName == scene; });
    const int mapBefore = Current(mapSelector);
    if (auto* selector = mapSelector.get(); selector && map != creator->MapList.end())
        selector->SetCurrentFromOptionName(map->ShowName);
    const bool mapChanged = Current(mapSelector) != mapBefore;
    if (mapChanged) OnMapChange();
    // Read after OnMapChange, so the comparison is made within the mode list of the room's map.
    const int modeBefore = Current(gameModeSelector);
    if (auto* selector = gameModeSelector.get())
        if (const GameModeSettings* info = kx_Extensions::GetModeInfo(GetGameModeUpdated()))
            selector->SetCurrentFromOptionName(kx_LobbyRoomCreatorUI::ModeDisplayName(*info));
    if (mapChanged || Current(gameModeSelector) != modeBefore) OnGameModeChange();

    // Fetched only now, when the map and mode selectors are settled, so the value lists below
    // belong to the room's own mode.
    const std::vector<GameModeSettings> modes = GetModesForCurrentMap();
    if (const GameModeSettings* mode = At(modes, Current(gameModeSelector))) {
        const int maxPlayers = room->maxPlayers();
        SelectBy(maxPlayersSelector, mode->maxPlayers, [&](int n) { return n == maxPlayers; });
        // The fallback of -1 stands for a missing property and selects nothing, unless the list
        // itself holds -1.
        const std::int32_t time = props.ValueOr<std::int32_t>(PK::RoomTime, -1);
        SelectBy(timeLimitSelector, mode->timeLimits, [&](int t) { return t == time; });
        const std::int32_t goal = props.ValueOr<std::int32_t>(PK::RoomGoal, -1);
        SelectBy(goalSelector, mode->GameGoalsOptions, [&](int g) { return g == goal; });
        const std::string camera = props.ValueOr<std::string>(PK::CameraViewMode, "");
        // The room keeps the camera view as display text, so each of the mode's types is converted
        // before comparing.
        SelectBy(cameraViewSelector, mode->CameraViewType,
                 [&](const std::string& type) { return kx_LobbyRoomCreatorUI::CameraViewText(type) == camera; });
    }
    if (const kx_Lobby* lobby = kx_Lobby::Instance()) {
        const std::int32_t ping = props.ValueOr<std::int32_t>(PK::MaxPing, -1);
        SelectBy(pingSelector, lobby->MaxPing, [&](int p) { return p == ping; });
    }
    SelectBool(friendlyFireSelector, props, PK::RoomFriendlyFire);
    SelectBool(botsActiveSelector, props, PK::WithBots);
    SelectBool(spectatorActiveSelector, props, PK::WithSpectators);
    SelectBool(vehiclesActiveSelector, props, PK::WithVehicles);
    // SelectBy and SelectBool write only the index, so each selector is applied once here, after
    // all the choices are final.
    for (const Selector* selector :
         {&mapSelector, &gameModeSelector, &maxPlayersSelector, &pingSelector, &timeLimitSelector, &goalSelector,
          &friendlyFireSelector, &botsActiveSelector, &spectatorActiveSelector, &vehiclesActiveSelector,
          &cameraViewSelector})
        if (auto* live = selector->get()) live->ApplyCurrentValue(false);
}

// Refills the mode options for the selected map and passes on to OnGameModeChange, because the
// other lists depend on the mode. The argument is unused: the index is read from the selector.
void kx_WaitingRoomPro::OnMapChange(int) {
    std::vector<std::string> names;
    for (const auto& mode : GetModesForCurrentMap()) names.push_back(kx_LobbyRoomCreatorUI::ModeDisplayName(mode));
    Fill(gameModeSelector, names);
    OnGameModeChange();
}

void kx_WaitingRoomPro::OnGameModeChange(int) {
    const std::vector<GameModeSettings> modes = GetModesForCurrentMap();
    const GameModeSettings* mode = At(modes, Current(gameModeSelector));
    // With no valid mode the remaining selectors keep their old lists.
    if (!mode) return;
    std::vector<std::string> players, times;
    for (int n : mode->maxPlayers) players.push_back(std::to_string(n) + " Players");
    // The division drops leftover seconds, so 600 shows as "10 Minutes" and 90 as "1 Minutes".
    // Only the label is rounded: the value sent is read from timeLimits by index.
    for (int seconds : mode->timeLimits) times.push_back(engine::Format("{0} Minutes", seconds / 60));
    Fill(maxPlayersSelector, players);
    Fill(timeLimitSelector, times);
    Fill(goalSelector, kx_LobbyRoomCreatorUI::GoalOptions(*mode));
    // The camera options follow the mode too, so the chosen index always reads the mode's own list.
    Fill(cameraViewSelector, kx_LobbyRoomCreatorUI::CameraViewOptions(*mode));
    // Hiding a selector does not reset its index, which is why ConfirmRoomSettings checks
    // supportBots and supportSpectator again.
    ShowSelector(botsActiveSelector, mode->supportBots);
    ShowSelector(spectatorActiveSelector, mode->supportSpectator);
    const auto* map = SelectedMap(mapSelector);
    ShowSelector(vehiclesActiveSelector, map && map->AllowVehicle);
}

// Turns the selected indexes back into values and sends them to the room, then closes the window.
// The checks come first, so a refused confirm changes nothing and leaves the window open.
void kx_WaitingRoomPro::ConfirmRoomSettings() {
    if (!Network().IsMasterClient()) {
        engine::Debug::LogWarning("Room settings: only the master client changes the room's settings.");
        return;
    }
    if (loading_) {
        engine::Debug::LogWarning("Room settings: the window is still taking the room's values; nothing applied.");
        return;
    }
    const engine::net::RoomPtr& room = Network().CurrentRoom();
    const kx_Lobby* lobby = kx_Lobby::Instance();
    const std::vector<GameModeSettings> modes = GetModesForCurrentMap();
    const GameModeSettings* mode = At(modes, Current(gameModeSelector));
    const auto* map = SelectedMap(mapSelector);
    if (!room || !mode || !map || !lobby) {
        engine::Debug::LogWarning("Room settings: nothing to apply (no map or mode selected).");
        return;
    }
    // The player limit is set on the room itself, not as a custom property. It is held to 1 to 255
    // because it is cast to eight bits: 256 would otherwise wrap to 0.
    if (const int* players = At(mode->maxPlayers, Current(maxPlayersSelector)))
        if (const int wanted = std::clamp(*players, 1, 255); wanted != room->maxPlayers())
            room->SetMaxPlayers(static_cast<std::uint8_t>(wanted));
    // Only the values that differ from the room's go out.
    const NetHashtable& props = room->customProperties();
    NetHashtable change;
    auto put = [&](const char* key, NetValue value) {
        const NetValue* have = props.Find(key);
        // A property the room does not have yet counts as different and is sent.
        if (!have || !(*have == value)) change.Set(key, std::move(value));
    };
    put(PK::SceneName, NetValue(map->RealSceneName));
    // The shown map name goes with the scene, so the room list never names the old map.
    put(PK::MapName, NetValue(map->ShowName));
    if (mode->gameMode != GetGameModeUpdated()) put(PK::GameMode, NetValue(std::string(GameModeName(mode->gameMode))));
    // When the index fits no entry in the list, the key is left out and the room keeps its present
    // value.
    if (const int* time = At(mode->timeLimits, Current(timeLimitSelector))) put(PK::RoomTime, NetValue(std::int32_t(*time)));
    if (const int* ping = At(lobby->MaxPing, Current(pingSelector))) put(PK::MaxPing, NetValue(std::int32_t(*ping)));
    put(PK::RoomFriendlyFire, NetValue(Current(friendlyFireSelector) == 1));
    // A mode without bots always stores false, even if the hidden selector still stands on option
    // 1.
    put(PK::WithBots, NetValue(mode->supportBots && Current(botsActiveSelector) == 1));
    put(PK::WithSpectators, NetValue(mode->supportSpectator && Current(spectatorActiveSelector) == 1));
    put(PK::RoomGoal, NetValue(std::int32_t(mode->GetGoalValue(Current(goalSelector)))));
    put(PK::WithVehicles, NetValue(Current(vehiclesActiveSelector) == 1));
    const std::string* camera = At(mode->CameraViewType, Current(cameraViewSelector));
    // Stored as display text, the form SelectRoomValues compares against when it reads the room
    // back.
    put(PK::CameraViewMode, NetValue(kx_LobbyRoomCreatorUI::CameraViewText(camera ? *camera : std::string())));
    if (!change.empty()) room->SetCustomProperties(change);
    if (engine::GameObject* panel = RoomSettingsPanel.get()) panel->SetActive(false);
    // The window is closed at this point, so the button that OpenRoomSettings hid can return.
    ShowSettingsButton();
    if (kx_WaitingRoomUIBase* screen = waitingRoomUI.get()) screen->UpdateRoomInfoUI();
}

}  // namespace Vantor
