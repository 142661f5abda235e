/*
 * Fills the room creation form and turns its selectors back into values. Options cascade: the
 * chosen map decides the modes on offer, and the chosen mode decides player counts, times, goals,
 * camera views and which switches are visible. Most selectors are read by position, so the options
 * must stay in the same order as the list they were built from: the creator's maps, allModes, or
 * the lobby's pings. A change of map or mode therefore refills everything below it, from the top
 * down. Absent selectors and fields are skipped when filling and give a default when read.
 */
#include "accounts/lobby/kx_LobbyRoomCreatorUI.h"

#include <algorithm>

#include "accounts/lobby/kx_Lobby.h"
#include "accounts/lobby/kx_LobbyRoomCreator.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/localization/kx_Localization.h"
#include "foundation/types/SceneSingleton.h"
#include "platform/core/Log.h"
#include "platform/text/Format.h"
#include "platform/text/TextCase.h"

namespace Vantor {

namespace {

thread_local engine::Ref<kx_LobbyRoomCreatorUI> t_instance;

void Fill(const kx_LobbyRoomCreatorUI::Selector& selector, const std::vector<std::string>& options) {
    if (auto* live = selector.get()) live->SetOptions(options, false);
}

void Show(const kx_LobbyRoomCreatorUI::Selector& selector, bool shown) {
    if (auto* live = selector.get()) live->gameObject()->SetActive(shown);
}

// A missing selector counts as option 0, so its reader falls back to the first entry of the list
// behind it rather than to nothing.
int Current(const kx_LobbyRoomCreatorUI::Selector& selector) {
    const auto* live = selector.get();
    return live ? live->currentOption : 0;
}

// A missing switch reads as off.
bool On(const kx_LobbyRoomCreatorUI::Selector& selector) {
    const auto* live = selector.get();
    return live && live->CurrentSelectionAsBool();
}

// The bounds check every reader relies on: with three entries, indexes 0 to 2 give an entry, while
// -1 and 3 give null. The result points into the list itself, so it must not be kept once that
// list is reassigned.
template <class T>
const T* At(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace

kx_LobbyRoomCreatorUI* kx_LobbyRoomCreatorUI::Instance() { return FindCachedInScene(t_instance); }

// Option texts ---------------------------------------------------------------------------------

std::string kx_LobbyRoomCreatorUI::ModeDisplayName(const GameModeSettings& mode) {
    // The localized name under the member's name in lower case; the configured name without one.
    std::string name;
    const kx_Localization* localization = kx_Localization::Instance();
    if (localization && localization->TryGetText(engine::ToLower(GameModeName(mode.gameMode)), name) && !name.empty())
        return name;
    return mode.ModeName;
}

// Goals of 50 and 100 with the goal name "Kills" give "50 Kills" and "100 Kills". A mode without
// goal options still gets one entry, the bare goal name, so the selector is not left empty.
std::vector<std::string> kx_LobbyRoomCreatorUI::GoalOptions(const GameModeSettings& mode) {
    if (mode.GameGoalsOptions.empty()) return {mode.GoalName};
    std::vector<std::string> options;
    for (int goal : mode.GameGoalsOptions) options.push_back(std::to_string(goal) + " " + mode.GoalName);
    return options;
}

std::string kx_LobbyRoomCreatorUI::CameraViewText(const std::string& entry) {
    return std::string(entry == "TPP" ? kx_GameTexts::TPP : kx_GameTexts::FPP);
}

std::vector<std::string> kx_LobbyRoomCreatorUI::CameraViewOptions(const GameModeSettings& mode) {
    std::vector<std::string> options;
    for (const std::string& entry : mode.CameraViewType) options.push_back(CameraViewText(entry));
    return options;
}

std::string kx_LobbyRoomCreatorUI::PluralText(const char* key, const std::string& fallback) {
    const kx_Localization* localization = kx_Localization::Instance();
    std::string text;
    // The lookup only probes whether the language has a usable text. What it fetched is dropped,
    // and the plural is asked for separately under the same key.
    if (!localization || !localization->TryGetText(key, text) || text.empty()) return fallback;
    return localization->GetTextPlural(key);
}

// Set-up ---------------------------------------------------------------------------------------

std::vector<GameModeSettings> kx_LobbyRoomCreatorUI::GetModesForCurrentMap() const {
    // Without a lobby, or with no map selected, the result is an empty list, which callers treat
    // as a form without modes.
    const kx_Lobby* lobby = kx_Lobby::Instance();
    const auto* map = Map();
    return lobby && map ? map->GetAllowedGameModes(lobby->GameModes) : std::vector<GameModeSettings>{};
}

void kx_LobbyRoomCreatorUI::SetupSelectors() {
    // Set before the filling starts, so a direct call to this method also makes a later
    // EnsureSetUp do nothing.
    setUp_ = true;
    // The current word is passed as its own fallback, so it stays as it is when the language has
    // no text. Both words must be settled before the player and time options are built from them
    // below.
    endPoints[0] = PluralText("player", endPoints[0]);
    endPoints[1] = PluralText("minute", endPoints[1]);
    kx_Lobby* lobby = kx_Lobby::Instance();
    defaultRoomName =
        lobby ? kx_Lobby::GetUniqueNonExistsRoomName(defaultRoomName, kx_Lobby::RandomStatus::GENERATE_UNIQUE_RANDOM)
              : std::string();
    if (engine::ui::InputField* field = roomInputField.get()) field->SetTextWithoutNotify(defaultRoomName);

    std::vector<std::string> maps;
    if (const kx_LobbyRoomCreator* creator = kx_LobbyRoomCreator::Instance())
        for (const auto& map : creator->MapList) maps.push_back(map.ShowName);
    // Maps go first because GetModesForCurrentMap reads the selected map back from this selector.
    // The options match MapList one for one, which lets Map() use the option number as an index.
    Fill(MapSettingsSelector, maps);
    std::vector<std::string> modes;
    for (const auto& mode : GetModesForCurrentMap()) modes.push_back(ModeDisplayName(mode));
    Fill(GameModeSelector, modes);
    std::vector<std::string> pings;
    if (lobby)
        for (int ping : lobby->MaxPing) pings.push_back(std::to_string(ping) + " ms");
    Fill(MaxPingSelector, pings);
    SetupGameModeDependentsSelectors();
}

void kx_LobbyRoomCreatorUI::SetupGameModeDependentsSelectors() {
    engine::Debug::Log("SetupGameModeDependentsSelectors");
    // Recomputed here so that the mode option number indexes the list for the map now selected.
    // Pointers got earlier from CurrentGameMode are invalid after this.
    allModes = GetModesForCurrentMap();
    const GameModeSettings* mode = At(allModes, Current(GameModeSelector));
    // Without a mode the dependent selectors keep the options and visibility they had.
    if (!mode) return;
    std::vector<std::string> players, times;
    for (int n : mode->maxPlayers) players.push_back(std::to_string(n) + " " + endPoints[0]);
    // Limits are stored in seconds and shown in whole minutes: 300 shows as 5 and 90 as 1, since
    // the division drops the remainder. TimeLimit() returns the stored seconds, not the number
    // shown.
    for (int seconds : mode->timeLimits) times.push_back(engine::Format("{0} {1}", seconds / 60, endPoints[1]));
    Fill(MaxPlayersSelector, players);
    Fill(TimeLimitSelector, times);
    Fill(GameGoalSelector, GoalOptions(*mode));
    Show(BotsActiveSelector, mode->supportBots);
    // The option is set as well as the visibility: a mode with bots starts on option 1, and one
    // without goes to option 0, so the hidden switch does not keep the choice made for the
    // previous mode.
    if (auto* bots = BotsActiveSelector.get()) {
        bots->currentOption = mode->supportBots ? 1 : 0;
        bots->ApplyCurrentValue(false);
    }
    Show(SpectatorActiveSelector, mode->supportSpectator);
    const auto* map = Map();
    Show(VehiclesActiveSelector, map && map->AllowVehicle);
    Fill(CameraViewTypeSelector, CameraViewOptions(*mode));
    Show(TeamSelectionSelector, !mode->AutoTeamSelection);
    // The per-round choice is offered only where the mode allows both kinds of round.
    Show(PerRoundSelector, mode->RoundModeAllowed == GameModeSettings::RoundModeAllowedOptions::AllowBoth);
}

// The option argument is ignored: Map() reads the selector itself, so the selector must already
// hold the new option when this runs.
void kx_LobbyRoomCreatorUI::OnChangeMap(int) {
    if (kx_VantorRoomPreview* preview = roomPreview.get())
        if (const Internal::Structures::MapInfo* map = Map()) preview->Show(*map);
    std::vector<std::string> modes;
    for (const auto& mode : GetModesForCurrentMap()) modes.push_back(ModeDisplayName(mode));
    // The mode list has to be replaced before the dependents are set up, because they look up
    // their mode by this selector's current option.
    Fill(GameModeSelector, modes);
    SetupGameModeDependentsSelectors();
}

void kx_LobbyRoomCreatorUI::OnChangeGameMode(int) { SetupGameModeDependentsSelectors(); }

void kx_LobbyRoomCreatorUI::OnChangeRoomPrivate(bool isPrivate) {
    isPrivate_ = isPrivate;
    // RoomPassword() reads the field without looking at the private flag, so the field has to be
    // emptied for a public room to have no password.
    if (!isPrivate)
        if (engine::ui::InputField* field = roomPasswordInputField.get()) field->SetTextWithoutNotify("");
}

// Readers ----------------------------------------------------------------------------------------

const Internal::Structures::MapInfo* kx_LobbyRoomCreatorUI::Map() const {
    const kx_LobbyRoomCreator* creator = kx_LobbyRoomCreator::Instance();
    return creator ? At(creator->MapList, Current(MapSettingsSelector)) : nullptr;
}

const GameModeSettings* kx_LobbyRoomCreatorUI::CurrentGameMode() {
    // Covers a read before any set-up. An empty list is computed again on each call, so modes that
    // become available later are picked up. The returned pointer lasts until allModes is next
    // assigned.
    if (allModes.empty()) allModes = GetModesForCurrentMap();
    return At(allModes, Current(GameModeSelector));
}

// Takes the number from the mode's list, not from the option text: with counts 4, 8 and 12, option
// 1 gives 8. Zero means there is no mode or no such option.
int kx_LobbyRoomCreatorUI::MaxPlayer() {
    const GameModeSettings* mode = CurrentGameMode();
    const int* players = mode ? At(mode->maxPlayers, Current(MaxPlayersSelector)) : nullptr;
    return players ? *players : 0;
}

// The mode itself turns the option number into a goal, so this works on the same positions that
// GoalOptions laid out.
int kx_LobbyRoomCreatorUI::Goal() {
    const GameModeSettings* mode = CurrentGameMode();
    return mode ? mode->GetGoalValue(Current(GameGoalSelector)) : 0;
}

int kx_LobbyRoomCreatorUI::TimeLimit() {
    const GameModeSettings* mode = CurrentGameMode();
    const int* time = mode ? At(mode->timeLimits, Current(TimeLimitSelector)) : nullptr;
    return time ? *time : 0;
}

// The ping limits belong to the lobby, not to the mode, so this needs no mode and gives 0 without
// a lobby.
int kx_LobbyRoomCreatorUI::MaxPing() const {
    const kx_Lobby* lobby = kx_Lobby::Instance();
    const int* ping = lobby ? At(lobby->MaxPing, Current(MaxPingSelector)) : nullptr;
    return ping ? *ping : 0;
}

std::string kx_LobbyRoomCreatorUI::RoomName() const {
    const engine::ui::InputField* field = roomInputField.get();
    return field ? field->text() : std::string();
}

std::string kx_LobbyRoomCreatorUI::RoomPassword() const {
    const engine::ui::InputField* field = roomPasswordInputField.get();
    return field ? field->text() : std::string();
}

bool kx_LobbyRoomCreatorUI::FriendlyFire() const { return On(FriendlyFireSelector); }
bool kx_LobbyRoomCreatorUI::BotsActive() const { return On(BotsActiveSelector); }
bool kx_LobbyRoomCreatorUI::AutoTeamSelection() const { return On(TeamSelectionSelector); }
bool kx_LobbyRoomCreatorUI::SpectatorsActive() const { return On(SpectatorActiveSelector); }
bool kx_LobbyRoomCreatorUI::VehiclesActive() const { return On(VehiclesActiveSelector); }
bool kx_LobbyRoomCreatorUI::GamePerRound() const { return On(PerRoundSelector); }

// Unlike the numeric readers, this returns the option's text as displayed, which CameraViewText
// produced. With no selector or no options it is the first-person text.
std::string kx_LobbyRoomCreatorUI::CameraViewType() const {
    const auto* camera = CameraViewTypeSelector.get();
    const std::string* text = camera ? At(camera->optionsNames, camera->currentOption) : nullptr;
    return text ? *text : std::string(kx_GameTexts::FPP);
}

}  // namespace Vantor
