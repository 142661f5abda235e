/*
 * Turns the options of the offline screen into the static match record and loads the chosen map.
 * The map option decides the list of modes, and the mode decides the remaining lists, so a change
 * is passed down in that order: OnChangeMap() refills the modes, and
 * SetupGameModeDependentsSelectors() refills what hangs on them. Selectors hold only indices,
 * which At() turns into list entries or null. The screen's start of the match and
 * PrepareOfflineMatch() both fill the record through the static BuildOfflineRoom(), so they follow
 * the same rules. Separately, Start() and Update() remove the account client once it is idle or
 * the wait has run out.
 */
#include "accounts/lobby/zt_OfflineModeManager.h"

#include <algorithm>

#include "accounts/backend/kx_DataBase.h"
#include "accounts/lobby/kx_LobbyRoomCreatorUI.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/types/SceneSingleton.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkService.h"
#include "platform/text/Format.h"

namespace Vantor {

using Info = zt_OfflineModeManager::OfflineModeRoomInfo;
using Internal::Structures::MapInfo;

// Each thread has its own copy of the record, so values written on one thread are not seen on
// another. Reset() repeats these initial values and has to change with them.
thread_local bool Info::IsOfflineMode = false;
thread_local Vantor::GameMode Info::GameMode = Vantor::GameMode::TDM;
thread_local std::optional<MapInfo> Info::MapInfo;
thread_local bool Info::WithBots = true;
thread_local bool Info::AutoTeamSelection = true;
thread_local bool Info::FriendlyFire = false;
thread_local bool Info::WithVehicle = false;
thread_local bool Info::IsFpp = false;
thread_local int Info::MaxPlayers = 8;
thread_local int Info::MatchTime = 600;
thread_local int Info::GameModeGoal = 25;

void Info::Reset() {
    IsOfflineMode = false;
    GameMode = Vantor::GameMode::TDM;
    // Empties the optional, so no map is chosen.
    MapInfo.reset();
    WithBots = true;
    AutoTeamSelection = true;
    FriendlyFire = false;
    WithVehicle = false;
    IsFpp = false;
    MaxPlayers = 8;
    MatchTime = 600;
    GameModeGoal = 25;
}

namespace {

// Kept per thread like the record; Instance() hands it to the scene lookup as its cache.
thread_local engine::Ref<zt_OfflineModeManager> t_instance;

using Selector = zt_OfflineModeManager::Selector;

// Selectors not set in the scene are skipped here and in Show(), so a screen may leave some of
// them out.
void Fill(const Selector& selector, const std::vector<std::string>& options) {
    if (auto* live = selector.get()) live->SetOptions(options, false);
}

void Show(const Selector& selector, bool shown) {
    if (auto* live = selector.get()) live->gameObject()->SetActive(shown);
}

// A missing selector reads as index 0, that is, as the first option of its list.
int Current(const Selector& selector) {
    const auto* live = selector.get();
    return live ? live->currentOption : 0;
}

// An index outside the list gives null instead of a bad read: with three entries, 2 gives the last
// one, while 3 and -1 give null. The pointer leads into the list itself and ends with it, or when
// the list is refilled.
template <class T>
const T* At(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(index)] : nullptr;
}

std::vector<std::string> ModeNames(const std::vector<GameModeSettings>& modes) {
    std::vector<std::string> names;
    for (const GameModeSettings& mode : modes) names.push_back(kx_LobbyRoomCreatorUI::ModeDisplayName(mode));
    return names;
}

// Returns copies, in the order of the game data; without game data the list is empty.
std::vector<MapInfo> EnabledMaps() {
    std::vector<MapInfo> maps;
    if (const kx_GameData* data = kx_GameData::Instance())
        for (const MapInfo& map : data->AllScenes)
            if (map.EnableMap) maps.push_back(map);
    return maps;
}

}  // namespace

zt_OfflineModeManager* zt_OfflineModeManager::Instance() { return FindCachedInScene(t_instance); }

// Screen start -------------------------------------------------------------------------------------

void zt_OfflineModeManager::Start() {
    ReleaseAccountClient();
    SetupSelectors();
}

// Asks again each frame, but only while ReleaseAccountClient() has left the wait open.
void zt_OfflineModeManager::Update() {
    if (waitingForAccount_) ReleaseAccountClient();
}

// Without a client there is nothing to do, and an idle client is removed at once. With a request
// running, the first call only notes the time, and the calls from Update() then finish the job.
void zt_OfflineModeManager::ReleaseAccountClient() {
    kx_DataBase* account = kx_DataBase::Instance();
    if (!account) {
        waitingForAccount_ = false;
        return;
    }
    // A save the lobby sent on its first frame may still be on the wire: removing the client now would drop it.
    if (account->IsRunningTask()) {
        if (!waitingForAccount_) {
            waitingForAccount_ = true;
            accountWaitStart_ = engine::Time::unscaledTime();
            return;
        }
        // Unscaled time keeps the wait at its real length whatever the game's time scale. A wait
        // begun at 3 s holds until 13 s, then the client goes even with requests running.
        if (engine::Time::unscaledTime() - accountWaitStart_ < kAccountIdleWaitSeconds) return;
        engine::Debug::LogWarningFormat(
            "Offline mode: the account client still had {0} request(s) running after {1} s; it is removed anyway.",
            account->TasksRunning, kAccountIdleWaitSeconds);
    }
    // Cleared before the removal, so that Update() does not ask for it a second time.
    waitingForAccount_ = false;
    engine::Destroy(account->gameObject());
}

// Options ------------------------------------------------------------------------------------------

std::vector<GameModeSettings> zt_OfflineModeManager::GetGameModes() {
    std::vector<GameModeSettings> modes;
    if (const kx_GameData* data = kx_GameData::Instance())
        for (const GameModeSettings& mode : data->gameModes)
            if (mode.isEnabled && mode.allowOfflineMode) modes.push_back(mode);
    return modes;
}

// The optional tells "not read yet" from "read, but empty", so an empty result is kept too. As the
// list is filled once, pointers from CurrentMap() stay good as long as the screen does.
const std::vector<MapInfo>& zt_OfflineModeManager::MapList() {
    if (!maps_) maps_ = EnabledMaps();
    return *maps_;
}

const MapInfo* zt_OfflineModeManager::CurrentMap() { return At(MapList(), Current(MapSettingsSelector)); }

// The map narrows the modes that offline play offers; without a map there are none.
std::vector<GameModeSettings> zt_OfflineModeManager::GetModesForCurrentMap() {
    const MapInfo* map = CurrentMap();
    return map ? map->GetAllowedGameModes(GetGameModes()) : std::vector<GameModeSettings>{};
}

int zt_OfflineModeManager::GameMode() const { return Current(GameModeSelector); }

// The pointer leads into allModes, which SetupGameModeDependentsSelectors() replaces, so it must
// not be kept across a change of map or mode.
const GameModeSettings* zt_OfflineModeManager::CurrentGameMode() {
    if (allModes.empty()) allModes = GetModesForCurrentMap();
    return At(allModes, GameMode());
}

void zt_OfflineModeManager::SetupSelectors() {
    // The unit words are replaced in place and must be ready before the option texts are built
    // from them further down.
    endPoints[0] = kx_LobbyRoomCreatorUI::PluralText("player", endPoints[0]);
    endPoints[1] = kx_LobbyRoomCreatorUI::PluralText("minute", endPoints[1]);
    defaultRoomName = "OfflineRoom";
    if (engine::ui::InputField* field = roomInputField.get()) field->SetTextWithoutNotify(defaultRoomName);

    std::vector<std::string> maps;
    for (const MapInfo& map : MapList()) maps.push_back(map.ShowName);
    // Maps are filled before modes, because the list of modes is worked out from the map option's
    // current index.
    Fill(MapSettingsSelector, maps);
    Fill(GameModeSelector, ModeNames(GetModesForCurrentMap()));
    if (MapList().empty()) engine::Debug::LogWarning("Offline mode: no map is enabled; there is nothing to play.");
    SetupGameModeDependentsSelectors();
}

void zt_OfflineModeManager::SetupGameModeDependentsSelectors() {
    allModes = GetModesForCurrentMap();
    const GameModeSettings* mode = At(allModes, GameMode());
    // With no mode at the option, the dependent options stay as they were.
    if (!mode) {
        const MapInfo* map = CurrentMap();
        if (map) engine::Debug::LogWarningFormat("Offline mode: the map {0} allows no offline mode.", map->ShowName);
        return;
    }
    std::vector<std::string> players, times;
    for (int n : mode->maxPlayers) players.push_back(std::to_string(n) + " " + endPoints[0]);
    // Whole minutes are shown, so 600 reads as 10. The record takes the exact seconds from the
    // mode's list, not from this text.
    for (int seconds : mode->timeLimits) times.push_back(engine::Format("{0} {1}", seconds / 60, endPoints[1]));
    Fill(MaxPlayersSelector, players);
    Fill(TimeLimitSelector, times);
    Fill(GameGoalSelector, kx_LobbyRoomCreatorUI::GoalOptions(*mode));
    Show(BotsActiveSelector, mode->supportBots);
    // Bots go back to option 1 at each change of map or mode, so an earlier choice does not carry
    // over.
    if (auto* bots = BotsActiveSelector.get()) {
        bots->currentOption = 1;
        bots->ApplyCurrentValue(false);
    }
    Show(SpectatorActiveSelector, mode->supportSpectator);
    const MapInfo* map = CurrentMap();
    Show(VehiclesActiveSelector, map && map->AllowVehicle);
    Fill(CameraViewTypeSelector, kx_LobbyRoomCreatorUI::CameraViewOptions(*mode));
    Show(TeamSelectionSelector, !mode->AutoTeamSelection);
    Show(PerRoundSelector, mode->RoundModeAllowed == GameModeSettings::RoundModeAllowedOptions::AllowBoth);
}

// Handlers -----------------------------------------------------------------------------------------

void zt_OfflineModeManager::OnChangeMap(int) {
    if (kx_VantorRoomPreview* preview = roomPreview.get())
        if (const MapInfo* map = CurrentMap()) preview->Show(*map);
    // The new map's modes go in first, since the step after this looks up the mode index in that
    // map's list.
    Fill(GameModeSelector, ModeNames(GetModesForCurrentMap()));
    SetupGameModeDependentsSelectors();
}

void zt_OfflineModeManager::OnChangeGameMode(int) {
    // Goal and player lists belong to a mode, so an index chosen for the former one may mean
    // something else, or nothing, in the new one.
    if (auto* goal = GameGoalSelector.get()) goal->currentOption = 0;
    if (auto* players = MaxPlayersSelector.get()) players->currentOption = 0;
    SetupGameModeDependentsSelectors();
}

void zt_OfflineModeManager::OnChangeRoomPrivate(bool isPrivate) {
    if (!isPrivate)
        if (engine::ui::InputField* field = roomPasswordInputField.get()) field->SetTextWithoutNotify("");
}

zt_OfflineModeManager::Choice zt_OfflineModeManager::CurrentChoice() const {
    Choice choice;
    choice.players = Current(MaxPlayersSelector);
    choice.time = Current(TimeLimitSelector);
    choice.goal = Current(GameGoalSelector);
    choice.camera = Current(CameraViewTypeSelector);
    choice.vehicles = Current(VehiclesActiveSelector) != 0;
    const auto* bots = BotsActiveSelector.get();
    // A screen without the bots option plays with bots.
    choice.bots = !bots || bots->CurrentSelectionAsBool();
    return choice;
}

// Start of the match --------------------------------------------------------------------------------

std::string zt_OfflineModeManager::BuildOfflineRoom(const GameModeSettings& mode, const MapInfo& map,
                                                    const Choice& choice) {
    // Marks the match as offline for the scene loaded next. Nothing is loaded here, which lets
    // PrepareOfflineMatch() use the same steps without a screen.
    Info::IsOfflineMode = true;
    Info::AutoTeamSelection = true;
    Info::FriendlyFire = false;
    // An index outside the list leaves the record's earlier time in place. With limits 300 and
    // 600, index 1 gives 600 and -1 changes nothing.
    if (const int* time = At(mode.timeLimits, choice.time)) Info::MatchTime = *time;
    // A map without vehicles hides the option; what it stood at before does not bring them in.
    Info::WithVehicle = choice.vehicles && map.AllowVehicle;
    const std::string* camera = At(mode.CameraViewType, choice.camera);
    // Only the exact text "TPP" turns this off; a missing entry or any other text leaves it on.
    Info::IsFpp = !camera || *camera != "TPP";
    Info::GameMode = mode.gameMode;
    if (const int* players = At(mode.maxPlayers, choice.players)) Info::MaxPlayers = *players;
    // Bots need both the mode's support and the player's choice, so an option left on in a mode
    // without bots has no effect.
    Info::WithBots = mode.supportBots && choice.bots;
    Info::GameModeGoal = mode.GetGoalValue(choice.goal);
    // Stored as a copy, so it does not depend on the screen's own list, which goes away with the
    // scene.
    Info::MapInfo = map;
    return map.RealSceneName;
}

void zt_OfflineModeManager::BuildOfflineRoom() {
    const MapInfo* map = CurrentMap();
    const GameModeSettings* mode = CurrentGameMode();
    // Checked before the record is touched, so a refused start leaves the earlier settings as they
    // were.
    if (!map || !mode) {
        engine::Debug::LogWarning("Offline mode: no map or no mode is chosen; the match does not start.");
        return;
    }
    // The record is filled before the load, because the map's scene reads it.
    const std::string scene = BuildOfflineRoom(*mode, *map, CurrentChoice());
    kx_UtilityHelper::LoadLevel(scene);
}

// Every failure returns before the record is written, so it changes only when a scene name is
// returned.
std::optional<std::string> zt_OfflineModeManager::PrepareOfflineMatch(Vantor::GameMode mode,
                                                                     std::optional<int> matchTime,
                                                                     std::string& error) {
    if (!kx_GameData::Instance()) {
        error = "the game data is not available";
        return std::nullopt;
    }
    const std::vector<GameModeSettings> modes = GetGameModes();
    const auto settings =
        std::find_if(modes.begin(), modes.end(), [mode](const GameModeSettings& m) { return m.gameMode == mode; });
    if (settings == modes.end()) {
        error = "the mode " + std::string(GameModeName(mode)) + " is not offered offline";
        return std::nullopt;
    }
    const std::vector<MapInfo> maps = EnabledMaps();
    // Asks each map about a list holding just this mode; a non-empty answer means the map allows
    // it.
    const auto map = std::find_if(maps.begin(), maps.end(), [&settings](const MapInfo& m) {
        return !m.GetAllowedGameModes({*settings}).empty();
    });
    if (map == maps.end()) {
        error = "no enabled map allows the mode " + std::string(GameModeName(mode));
        return std::nullopt;
    }
    const std::vector<int>& limits = settings->timeLimits;
    // With limits 600 and 300 and no time given, 300 is wanted, which is index 1. A given 900 is
    // not in the list, so the index becomes -1 and the shared step leaves the time alone.
    const int wanted = matchTime ? *matchTime
                                 : (limits.empty() ? Info::MatchTime : *std::min_element(limits.begin(), limits.end()));
    Choice choice;
    const auto option = std::find(limits.begin(), limits.end(), wanted);
    choice.time = option == limits.end() ? -1 : static_cast<int>(option - limits.begin());
    std::string scene = BuildOfflineRoom(*settings, *map, choice);
    // Written after the shared step, so that a length outside the mode's list, such as 900, still
    // reaches the record.
    Info::MatchTime = wanted;
    return scene;
}

void zt_OfflineModeManager::SwitchToOnlineMode() {
    auto& network = engine::net::Network();
    // The scene change below follows directly and does not wait for the disconnect to be reported.
    if (network.IsConnected()) network.Disconnect();
    if (kx_RoomNetwork::Instance()) kx_RoomNetwork::SetNickName("");
    kx_UtilityHelper::LoadLevel("Login");
}

}  // namespace Vantor
