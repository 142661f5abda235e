/*
 * Runs a search as a coroutine that waits, asks the network service for a room and leaves the rest
 * to the service's callbacks. A mode search picks from cachedRoomList, which OnRoomListUpdate
 * keeps current; a random search leaves the choice to the service and makes a match when
 * OnJoinRandomFailed reports that none could be joined. Both end in CreateRoomForMode when there
 * is nothing to join. findingMatch blocks a second search until a callback, a failure or a cancel
 * clears it, and randomJoinAsked_ marks a random join as this component's own.
 */
#include "accounts/lobby/matchmaking/kx_MatchmakingPro.h"

#include <algorithm>

#include "accounts/lobby/kx_Lobby.h"
#include "accounts/lobby/kx_LobbyUI.h"
#include "accounts/lobby/matchmaking/kx_MatchmakingProSettings.h"
#include "accounts/lobby/matchmaking/kx_MatchmakingProUI.h"
#include "foundation/config/CompetitiveStaticData.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/localization/kx_Localization.h"
#include "foundation/net/VantorRoomInfo.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/services/CustomAnalyticsEvents.h"
#include "foundation/services/zt_AssetDownloader.h"
#include "foundation/services/zt_AssetDownloaderData.h"
#include "foundation/types/SceneSingleton.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/math/Random.h"
#include "platform/text/TextCase.h"

namespace Vantor::Addon::MatchMakingPro {

using engine::net::Network;
using Internal::Structures::MapInfo;
using PK = PropertiesKeys;

namespace {
thread_local engine::Ref<kx_MatchmakingPro> t_instance;

// Gives a random entry, or null for an empty list. The pointer leads into the list, so the list
// must outlive its use. The index relies on Range leaving out its upper bound: three entries give
// 0, 1 or 2.
template <class T>
const T* Pick(const std::vector<T>& list) {
    if (list.empty()) return nullptr;
    return &list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

// Maps a room can be made on: enabled, with their bundle loaded when maps are downloaded.
std::vector<MapInfo> PlayableMaps(const kx_GameData& data) {
    const auto downloads = zt_AssetDownloaderData::Instance();
    // Without downloader data, or with downloading switched off, being enabled is enough for a
    // map.
    const bool needBundle = downloads && downloads->isEnable;
    std::vector<MapInfo> maps;
    for (const MapInfo& map : data.AllScenes)
        if (map.EnableMap &&
            (!needBundle || zt_AssetDownloader::IsAssetBundleLoadedProperly(engine::ToLower(map.RealSceneName))))
            maps.push_back(map);
    return maps;
}

std::string LeaveRoomQuestion() {
    std::string text = kx_Localization::GetLocalizedText(211);
    // The rfind from position 0 is a prefix test: a text that starts with the "No located ID"
    // marker counts as missing, just like an empty one, and the English question takes its place.
    if (text.empty() || text.rfind("No located ID", 0) == 0) text = "Are you sure to leave this room?";
    return text;
}

// The button beside the lobby's matchmaking add-on: the first child of that entry's parent.
engine::ui::Button* AddonPlayButton() {
    const kx_LobbyUI* lobby = kx_LobbyUI::Instance();
    // The add-on's index must lie inside the list, so a list no longer than that index means the
    // entry does not exist. Each missing link on the way to the button gives null, which
    // SetupPlayButton reports.
    if (!lobby || lobby->AddonsButtons.size() <= static_cast<std::size_t>(kx_LobbyUI::kMatchmakingAddon)) return nullptr;
    const engine::GameObject* entry = lobby->AddonsButtons[kx_LobbyUI::kMatchmakingAddon].get();
    const engine::Transform* parent = entry ? entry->transform()->parent() : nullptr;
    if (!parent || parent->childCount() == 0) return nullptr;
    return parent->GetChild(0)->gameObject()->GetComponent<engine::ui::Button>();
}
}  // namespace

kx_MatchmakingPro* kx_MatchmakingPro::Instance() { return FindCachedInScene(t_instance); }

void kx_MatchmakingPro::OnEnable() {
    // The flag pairs each registration with one removal, so repeated enabling does not register
    // this object twice.
    if (listening_) return;
    Network().AddCallbackTarget(this);
    listening_ = true;
}

void kx_MatchmakingPro::Start() {
    SetupPlayButton(playButton);
    SetupPlayButton(secondaryPlayButton);
    SetActive(false);
}

void kx_MatchmakingPro::OnDisable() {
    if (!listening_) return;
    // The service is looked up rather than assumed, because there may be none left to deregister
    // from when this component is disabled.
    if (auto* service = engine::Engine::Current().FindService<engine::net::NetworkService>())
        service->RemoveCallbackTarget(this);
    listening_ = false;
}

// Takes the field by reference, so a button found through the add-on entry is also stored there.
// An assigned button is kept as it is.
void kx_MatchmakingPro::SetupPlayButton(engine::Ref<engine::ui::Button>& button) {
    if (!button) button = AddonPlayButton();
    if (!button) {
        engine::Debug::LogWarning(
            "The Play button couldn't be found, try assigning it manually in the inspector of kx_MatchmakingPro.");
        return;
    }
    // The listener can outlive this component, so it holds a Ref and does nothing once that yields
    // null, instead of capturing a bare this.
    engine::Ref<kx_MatchmakingPro> self(this);
    button.get()->onClick.AddListener([self] {
        kx_MatchmakingPro* pro = self.get();
        if (!pro) return;
        pro->SetActive(true);
        // The window is already open here; a standard exception from the analytics call is logged
        // and does not reach the button's click handling.
        try {
            CustomAnalyticsEvents::SendEvent("click_start");
        } catch (const std::exception&) {
            engine::Debug::LogError("Failed to send event");
        }
    });
}

void kx_MatchmakingPro::SetActive(bool active) {
    if (engine::GameObject* root = content.get()) root->SetActive(active);
}

// False also when no content is assigned. The room callbacks then stop after clearing their flags.
bool kx_MatchmakingPro::IsActive() const { return content && content.get()->activeSelf(); }

// ---- searches ------------------------------------------------------------------

void kx_MatchmakingPro::FindMatchForGameMode(const GameModeSettings& mode) {
    if (findingMatch) return;
    // Set before the coroutine starts, so a second click during its waits is ignored.
    findingMatch = true;
    if (kx_MatchmakingProUI* ui = kx_MatchmakingProUI::Instance()) ui->ShowMatchmaking();
    StartCoroutine(SearchRoutine(mode), "SearchRoutine");
}

// The mode is taken by value because the routine lives on across its waits, when a caller's
// reference could already be gone. StopSearch can end it at any of these waits.
engine::Routine kx_MatchmakingPro::SearchRoutine(GameModeSettings mode) {
    kx_MatchmakingProUI::SetStateText("Searching Game");
    co_await engine::WaitForSeconds(2);
    const std::string modeName(GameModeName(mode.gameMode));
    const engine::net::RoomInfo* found = nullptr;
    // The list is read after the wait, so updates that arrived meanwhile count. The map is ordered
    // by name and the first match wins: with "A" at 8 of 8 players and "B" at 3 of 8, both public
    // and of this mode, "B" is taken.
    for (const auto& [name, room] : cachedRoomList) {
        if (!room.isVisible || !room.isOpen || room.removedFromList) continue;
        // A maxPlayers of 0 means no limit, so such a room is never treated as full.
        if (room.maxPlayers != 0 && room.playerCount >= room.maxPlayers) continue;
        const engine::net::NetValue* roomMode = room.customProperties.Find(PK::GameMode);
        const std::string* modeText = roomMode ? roomMode->Get<std::string>() : nullptr;
        if (!modeText || *modeText != modeName) continue;
        const engine::net::NetValue* password = room.customProperties.Find(PK::RoomPassword);
        const std::string* passwordText = password ? password->Get<std::string>() : nullptr;
        if (!passwordText || !passwordText->empty()) continue;  // a room without the key does not qualify
        found = &room;
        break;
    }
    if (!found) {
        kx_MatchmakingProUI::SetStateText("Creating Game");
        co_await engine::WaitForSeconds(1);
        CreateRoomForMode(mode, nullptr);
        co_return;
    }
    // The name is copied before the next wait, since a room list update during it can erase the
    // entry that found points to.
    const std::string roomName = found->name;
    kx_MatchmakingProUI::SetStateText("Joining a Game");
    co_await engine::WaitForSeconds(1);
    if (kx_MatchmakingProUI* ui = kx_MatchmakingProUI::Instance()) ui->OnMatchFound();
    // False means the join could not be requested, so a room is made instead. A refusal that comes
    // later arrives in OnJoinRoomFailed, which creates nothing.
    if (!Network().JoinRoom(roomName)) CreateRoomForMode(mode, nullptr);
}

void kx_MatchmakingPro::PlayRandomMode() {
    if (findingMatch) return;
    findingMatch = true;
    if (kx_MatchmakingProUI* ui = kx_MatchmakingProUI::Instance()) ui->ShowMatchmaking();
    StartCoroutine(RandomRoutine(), "RandomRoutine");
}

engine::Routine kx_MatchmakingPro::RandomRoutine() {
    kx_MatchmakingProUI::SetStateText("Searching Game");
    co_await engine::WaitForSeconds(2);
    // Remembered only when the request went out, because only then can a failure callback belong
    // to it. Otherwise the search ends here.
    randomJoinAsked_ = Network().JoinRandomRoom();
    if (!randomJoinAsked_) findingMatch = false;
}

void kx_MatchmakingPro::StopSearch() {
    // These names must match the ones given to StartCoroutine, or a cancelled search would go on
    // to join or create a room.
    StopCoroutine("SearchRoutine");
    StopCoroutine("RandomRoutine");
}

void kx_MatchmakingPro::NoGameFound(const std::string& why) {
    engine::Debug::LogWarning(why);
    kx_MatchmakingProUI::SetStateText("No Game Found");
    findingMatch = false;
    if (kx_MatchmakingProUI* ui = kx_MatchmakingProUI::Instance()) ui->CancelMatchmaking();
}

// Picks the map first and then one of its modes, so the odds follow the maps. If one map allows
// only mode A and another only B and C, A comes up half the time and B and C a quarter each.
void kx_MatchmakingPro::MakeRandomMatch() {
    kx_MatchmakingProUI::SetStateText("Creating Game");
    const kx_GameData* data = kx_GameData::Instance();
    if (!data) return NoGameFound("Matchmaking: the game data is not loaded.");
    std::vector<GameModeSettings> botModes;
    for (const GameModeSettings& m : data->gameModes)
        if (m.isEnabled && m.supportBots) botModes.push_back(m);
    // Only maps that allow one of those modes: a map that allows none would leave nothing to pick.
    std::vector<MapInfo> maps;
    for (const MapInfo& m : PlayableMaps(*data))
        if (!m.GetAllowedGameModes(botModes).empty()) maps.push_back(m);
    const MapInfo* map = Pick(maps);
    if (!map)
        return NoGameFound(
            "Matchmaking: there is no enabled map with its bundle loaded that allows an enabled mode with bots.");
    const std::vector<GameModeSettings> modes = map->GetAllowedGameModes(botModes);
    // Not null: the chosen map passed the filter above with the same botModes, so it has at least
    // one mode. Both picks point into local lists that live until the room is requested.
    const GameModeSettings* mode = Pick(modes);
    CreateRoomForMode(*mode, map);
}

void kx_MatchmakingPro::CreateRoomForMode(const GameModeSettings& mode, const MapInfo* givenMap) {
    kx_MatchmakingProUI::SetStateText("Joining to the game");
    const kx_GameData* data = kx_GameData::Instance();
    if (!data) return NoGameFound("Matchmaking: the game data is not loaded.");
    std::vector<MapInfo> maps;
    // A given map is used without checking it against the mode's exclusions, as MakeRandomMatch
    // has done that already. Without one, the playable maps that do not exclude the mode are the
    // candidates.
    if (givenMap) {
        maps.push_back(*givenMap);
    } else {
        for (const MapInfo& map : PlayableMaps(*data))
            if (std::find(map.NoAllowedGameModes.begin(), map.NoAllowedGameModes.end(), mode.gameMode) ==
                map.NoAllowedGameModes.end())
                maps.push_back(map);
    }
    const MapInfo* map = Pick(maps);
    if (!map) return NoGameFound("Matchmaking: no playable map allows the mode " + mode.ModeName + ".");
    // Pick gives null for an empty list, and its results for maxPlayers and CameraViewType are
    // dereferenced below without a further check.
    if (mode.maxPlayers.empty() || mode.timeLimits.empty() || mode.CameraViewType.empty())
        return NoGameFound("Matchmaking: the mode " + mode.ModeName +
                           " needs at least one entry in maxPlayers, timeLimits and CameraViewType.");
    kx_Lobby* lobby = kx_Lobby::Instance();
    if (!lobby) return NoGameFound("Matchmaking: the scene has no lobby controller to create the room.");
    VantorRoomInfo info;
    info.roomName = kx_Lobby::GetUniqueNonExistsRoomName("", kx_Lobby::RandomStatus::GENERATE_UNIQUE_RANDOM);
    info.mapName = map->ShowName;
    info.sceneName = map->RealSceneName;
    info.password = "";
    info.gameMode = mode.gameMode;
    info.goal = mode.GetAverageGoal();
    info.time = mode.GetAverageTime();
    info.maxPing = 1000;
    info.maxPlayers = *Pick(mode.maxPlayers);
    info.friendlyFire = false;
    info.withBots = mode.supportBots;
    info.withSpectator = false;
    info.withVehicles = false;
    // Only the exact text "TPP" selects that view; any other entry becomes FPP.
    info.cameraViewType = std::string(*Pick(mode.CameraViewType) == "TPP" ? kx_GameTexts::TPP : kx_GameTexts::FPP);
    info.autoTeamSelection = true;
    info.roundStyle = mode.GetAllowedRoundMode();
    // After a successful request findingMatch stays set until the created, joined or failed
    // callback clears it. A refused request brings no such callback, so it is cleared here.
    if (!lobby->CreateRoom(info)) findingMatch = false;
}

void kx_MatchmakingPro::CancelMatchmaking() {
    // The search ends before the player is asked anything, so declining to leave the room does not
    // resume it. Clearing randomJoinAsked_ makes OnJoinRandomFailed ignore a late failure instead
    // of creating a room.
    findingMatch = false;
    randomJoinAsked_ = false;
    StopSearch();
    kx_MatchmakingProUI* ui = kx_MatchmakingProUI::Instance();
    if (Network().InRoom()) {
        engine::Ref<kx_MatchmakingPro> self(this);
        kx_LobbyUI::ShowConfirmationWindow(LeaveRoomQuestion(), [self] {
            kx_MatchmakingPro* pro = self.get();
            if (!pro) return;
            if (kx_LobbyUI* lobby = kx_LobbyUI::Instance(); lobby && lobby->blackScreenFader)
                lobby->blackScreenFader->FadeIn(0.5f);
            CompetitiveStaticData::IsCompetitiveMatchmaking = false;
            Network().LeaveRoom(false);
            if (kx_MatchmakingProUI* window = kx_MatchmakingProUI::Instance()) window->CancelMatchmaking();
            pro->SetActive(false);
        });
        return;
    }
    if (ui) ui->CancelMatchmaking();
}

// ---- service callbacks ----------------------------------------------------------

void kx_MatchmakingPro::UpdateCachedRoomList(const std::vector<engine::net::RoomInfo>& rooms) {
    // The rooms are treated as changes, not as the full list: a room not mentioned keeps its
    // entry. If "A" and "B" are cached and an update reports "A" closed, "A" goes and "B" stays.
    for (const engine::net::RoomInfo& room : rooms) {
        if (room.isOpen && room.isVisible && !room.removedFromList)
            cachedRoomList[room.name] = room;
        else
            cachedRoomList.erase(room.name);
    }
}

void kx_MatchmakingPro::OnRoomListUpdate(const std::vector<engine::net::RoomInfo>& rooms) { UpdateCachedRoomList(rooms); }

void kx_MatchmakingPro::OnLeftLobby() { SetActive(false); }

void kx_MatchmakingPro::OnCreatedRoom() {
    findingMatch = false;
    // With the window hidden, the room was not made from it, so only the flag above is reset.
    // Missing settings count as JoinDirectly.
    if (!IsActive()) return;
    const kx_MatchmakingProSettings* settings = kx_MatchmakingProSettings::Instance();
    if (settings && settings->onCreatedRoomBehave == CreatedRoomBehave::WaitForAnotherPlayer) {
        kx_MatchmakingProUI::SetStateText("Waiting for More players");
        waitingForAnotherPlayer = true;
    } else {
        SetActive(false);
    }
}

void kx_MatchmakingPro::OnJoinedRoom() {
    findingMatch = false;
    randomJoinAsked_ = false;
    if (!IsActive()) return;
    const kx_MatchmakingProSettings* settings = kx_MatchmakingProSettings::Instance();
    const bool joinDirectly = !settings || settings->onCreatedRoomBehave == CreatedRoomBehave::JoinDirectly;
    const auto& room = Network().CurrentRoom();
    // In WaitForAnotherPlayer mode a creator alone in the room, with a count of 1, keeps the
    // window until OnPlayerEnteredRoom reports someone else. Joining a room with one player in it
    // gives 2 and hides it at once.
    if ((room && room->playerCount() > 1) || joinDirectly) SetActive(false);
}

void kx_MatchmakingPro::OnPlayerEnteredRoom(const engine::net::PlayerPtr& player) {
    if (player && !player->isLocal() && waitingForAnotherPlayer) SetActive(false);
}

void kx_MatchmakingPro::OnJoinRandomFailed(int, const std::string&) {
    // Only a random join this component asked for: the lobby controller answers its own.
    if (!randomJoinAsked_) return;
    randomJoinAsked_ = false;
    findingMatch = false;
    // If the window was closed in the meantime, no match is made for a player who is no longer
    // looking.
    if (IsActive()) MakeRandomMatch();
}

// Each of these endings must release findingMatch, or later searches would return at their first
// check.
void kx_MatchmakingPro::OnCreateRoomFailed(int, const std::string&) { findingMatch = false; }
void kx_MatchmakingPro::OnJoinRoomFailed(int, const std::string&) { findingMatch = false; }
void kx_MatchmakingPro::OnLeftRoom() { findingMatch = false; }

}  // namespace Vantor::Addon::MatchMakingPro
