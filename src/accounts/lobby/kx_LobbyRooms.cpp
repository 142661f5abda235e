// The lobby controller's room making: rooms from the creation form or a record, competitive rooms in the
// SQL lobby, unique room names and quick match.

#include <algorithm>
#include <exception>
#include <set>

#include "accounts/backend/kx_DataBase.h"
#include "accounts/lobby/kx_Lobby.h"
#include "accounts/lobby/kx_LobbyRoomCreator.h"
#include "accounts/lobby/kx_LobbyRoomCreatorUI.h"
#include "accounts/lobby/kx_LobbyUI.h"
#include "foundation/audio/kx_AudioController.h"
#include "foundation/config/CompetitiveStaticData.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/services/CustomAnalyticsEvents.h"
#include "foundation/services/zt_AssetDownloader.h"
#include "foundation/services/zt_AssetDownloaderData.h"
#include "platform/assets/AssetService.h"
#include "platform/core/Log.h"
#include "platform/math/Random.h"
#include "platform/net/NetworkService.h"
#include "platform/text/TextCase.h"

namespace Vantor {

using PK = PropertiesKeys;
using engine::net::NetKey;
using engine::net::NetValue;
using engine::net::Network;

namespace {

// The competitive modes of the "CompetitiveData" asset (the ranked settings own the rest of it).
struct CompetitiveModes {
    // Starts as TDM alone. CompetitiveRoomInfo draws one entry at random, and an empty list leaves
    // its record without a mode.
    std::vector<GameMode> CompetitiveGameModes = {GameMode::TDM};
    VANTOR_FIELDS(CompetitiveModes, CompetitiveGameModes)
};

// Passed together with LobbyType::SqlLobby by CreateCompetitiveRooms; CreateRoom names no lobby at
// all.
constexpr const char* kCompetitiveLobby = "customSqlLobby";

// The names a new room may not take: the rooms the room list shows (the service's list without a lobby).
std::set<std::string> TakenNames() {
    // A snapshot: a room made after this call is not in it, so a name judged free here can still
    // be refused and end in OnCreateRoomFailed.
    std::set<std::string> taken;
    // While a lobby exists its list is used alone, even when it is empty; the two lists are not
    // merged.
    if (const kx_Lobby* lobby = kx_Lobby::Instance()) {
        taken.insert(lobby->roomLists.begin(), lobby->roomLists.end());
        return taken;
    }
    for (const engine::net::RoomInfo& room : Network().RoomList()) taken.insert(room.name);
    return taken;
}

// The table must hold at least one name. The upper bound has to stay exclusive, so that 3 names
// give indexes 0 to 2.
std::string DrawName() {
    const auto& names = kx_GameTexts::RandomRoomNames;
    return std::string(names[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(names.size())))]);
}

// A city name no listed room has. The draw is bounded: past kMaxNameDraws a drawn name is numbered with the
// lowest free number from 2.
std::string FreeRandomName(const std::set<std::string>& taken) {
    // Draws may repeat, so this loop can miss a free name even when one is left; the numbering
    // below guarantees a result.
    for (int i = 0; i < kx_Lobby::kMaxNameDraws; ++i)
        if (std::string name = DrawName(); !taken.contains(name)) return name;
    // The base is a fresh draw and gets a number even if it happens to be free itself. With "Rome
    // 2" taken, "Rome" becomes "Rome 3". The loop ends because the taken set is finite.
    const std::string base = DrawName();
    for (int n = 2;; ++n)
        if (std::string name = base + " " + std::to_string(n); !taken.contains(name)) return name;
}

// Options must not be empty, so callers test that first. The result refers into the vector and is
// valid only as long as the vector is.
template <class T>
const T& Pick(const std::vector<T>& options) {
    return options[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(options.size())))];
}

}  // namespace

// Built once and shared. RoomOptionsFor copies it into the options, which lets
// CreateCompetitiveRooms append its own keys without changing the list for ordinary rooms.
const std::vector<std::string>& kx_Lobby::LobbyListedKeys() {
    static const std::vector<std::string> keys = {
        PK::RoomTime, PK::GameMode,       PK::SceneName, PK::RoundStyle,     PK::AutoTeamSelection,
        PK::MapName,  PK::RoomGoal,       PK::RoomFriendlyFire, PK::MaxPing, PK::RoomPassword,
        PK::WithBots, PK::WithSpectators, PK::WithVehicles, PK::CameraViewMode};
    return keys;
}

// A taken name is replaced by a random one, not numbered. GENERATE_UNIQUE_RANDOM ignores the name,
// so its callers pass an empty one; a status without a case returns the name unchecked.
std::string kx_Lobby::GetUniqueNonExistsRoomName(const std::string& name, RandomStatus status) {
    switch (status) {
        case RandomStatus::CHECK_FOR_UNIQUE_AND_GENERATE: {
            const std::set<std::string> taken = TakenNames();
            return taken.contains(name) ? FreeRandomName(taken) : name;
        }
        case RandomStatus::GENERATE_UNIQUE_RANDOM:
            return FreeRandomName(TakenNames());
    }
    return name;
}

engine::net::RoomOptions kx_Lobby::RoomOptionsFor(const VantorRoomInfo& info, bool isOpen, bool isVisible) {
    engine::net::RoomOptions options;
    // The option is one byte: clamping turns 300 into 255, where a bare cast would wrap it to 44,
    // and a negative count becomes 0.
    options.maxPlayers = static_cast<std::uint8_t>(std::clamp(info.maxPlayers, 0, 255));
    options.isOpen = isOpen;
    options.isVisible = isVisible;
    options.emptyRoomTtl = 0;
    options.cleanupCacheOnLeave = true;
    options.publishUserId = true;
    // Filled before the password entry is set, because that entry has to replace whatever the
    // record may have written under the same key.
    options.customRoomProperties = info.ToRoomProperties();
    // The lobby only learns that a room is protected; the password goes to the server as a digest it keeps.
    options.customRoomProperties.Set(NetKey(std::string(PK::RoomPassword)),
                                     NetValue(std::string(info.password.empty() ? "" : "*")));
    // The digest depends on the room name as well as the password, so info.roomName must already
    // be the name the room is created under. Both creation methods pass that same field to the
    // network.
    if (!info.password.empty()) options.passwordDigest = engine::net::RoomPasswordDigest(info.roomName, info.password);
    options.customRoomPropertiesForLobby = LobbyListedKeys();
    return options;
}

// Builds the record from the form, checks that its map is on the device and hands over to the
// other overload. False means that no creation request went out.
bool kx_Lobby::CreateRoom() {
    const kx_LobbyRoomCreator* creator = kx_LobbyRoomCreator::Instance();
    if (!creator) {
        engine::Debug::LogWarning("The lobby has no room creator: no room was created.");
        return false;
    }
    const VantorRoomInfo info = creator->BuildRoomInfo();
    // A failing analytics call is logged and must not stop the room. It comes before the bundle
    // check, so an attempt that ends there is sent too.
    try {
        CustomAnalyticsEvents::SendCreateRoomEvent(info);
    } catch (const std::exception&) {
        engine::Debug::LogError("FAILED TO SEND " + std::string(CustomAnalyticsEvents::CREATE_ROOM) + " EVENT");
    }
    // The waiting room loads the map from the bundle named like its scene in lower case.
    const auto downloads = zt_AssetDownloaderData::Instance();
    // Skipped when there is no download data or downloads are switched off. Otherwise a scene
    // called "Harbor" needs the bundle "harbor" to be loaded.
    if (downloads && downloads->isEnable &&
        !zt_AssetDownloader::IsAssetBundleLoadedProperly(engine::ToLower(info.sceneName))) {
        kx_LobbyUI::ShowMessage(kMapNotDownloaded);
        return false;
    }
    return CreateRoom(info);
}

// The result tells only whether the request was made, not that the room exists. A later refusal
// arrives in OnCreateRoomFailed, which brings back the chat turned off here.
bool kx_Lobby::CreateRoom(const VantorRoomInfo& info, bool isOpen, bool isVisible) {
    SetLobbyChat(false);
    justCreatedRoomName = info.roomName;
    const engine::net::RoomOptions options = RoomOptionsFor(info, isOpen, isVisible);
    const bool asked = Network().CreateRoom(info.roomName, options);
    // Marks the request as this controller's own, so that OnCreateRoomFailed answers it and
    // ignores other failures.
    creating_ = asked;
    engine::Debug::Log(std::string("Created room with spectator -->  ") + (info.withSpectator ? "True" : "False"));
    engine::Debug::Log(std::string("Created room with vehicles -->  ") + (info.withVehicles ? "True" : "False"));
    engine::Debug::Log("Camera View Mode -->  " + info.cameraViewType);
    // The fade and the music stop depend on asked, because OnCreateRoomFailed is what reverses
    // them.
    if (kx_LobbyUI* lobby = kx_LobbyUI::Instance(); asked && lobby && lobby->blackScreenFader)
        lobby->blackScreenFader->FadeIn(0.3f);
    if (Audio::kx_AudioController* audio = Audio::kx_AudioController::Instance(); asked && audio) audio->StopBackground();
    return asked;
}

bool kx_Lobby::CreateCompetitiveRooms(const VantorRoomInfo& info) {
    engine::net::RoomOptions options = RoomOptionsFor(info, true, true);
    int rating = 0;
    if (kx_DataBase::IsUserLogged()) {
        // The last RankData entry supplies the rating. A player who is not logged in, or has no
        // entries, keeps 0.
        const auto& ranks = kx_DataBase::Instance()->LocalUser->metaData.rawData.SeasonData.CompetitiveInfo.RankData;
        if (!ranks.empty()) rating = ranks.back().ILOScore;
    }
    // Both keys are set as properties and also appended to the lobby's list, since RoomOptionsFor
    // lists only the common ones.
    options.customRoomProperties.Set(NetKey(std::string("C0")), NetValue(std::int32_t(rating)));
    options.customRoomProperties.Set(NetKey(std::string("Competitive")), NetValue(true));
    options.customRoomPropertiesForLobby.push_back("C0");
    options.customRoomPropertiesForLobby.push_back("Competitive");
    const bool asked = Network().CreateRoom(
        info.roomName, options, engine::net::LobbyRef{kCompetitiveLobby, engine::net::LobbyType::SqlLobby});
    creating_ = asked;
    if (kx_LobbyUI* lobby = kx_LobbyUI::Instance(); asked && lobby && lobby->blackScreenFader)
        lobby->blackScreenFader->FadeIn(0.3f);
    if (Audio::kx_AudioController* audio = Audio::kx_AudioController::Instance(); asked && audio) audio->StopBackground();
    return asked;
}

void kx_Lobby::OnCreateRoomFailed(int /*code*/, const std::string& message) {
    // The flag is cleared at once, so one request is answered at most once.
    if (!creating_) return;
    creating_ = false;
    justCreatedRoomName.clear();
    // Back to the lobby: the black screen lifts, chat and music come back and the player is told why.
    if (kx_LobbyUI* lobby = kx_LobbyUI::Instance(); lobby && lobby->blackScreenFader) lobby->blackScreenFader->FadeOut(0.3f);
    SetLobbyChat(true);
    if (Audio::kx_AudioController* audio = Audio::kx_AudioController::Instance()) audio->PlayBackground();
    kx_LobbyUI::ShowMessage("Could not create the room: " + message);
}

// Quick match ---------------------------------------------------------------------------------------------------

void kx_Lobby::AutoMatch() {
    // Further presses are ignored while the search is waiting; SeekMatch lowers the flag again.
    if (isSeekingMatch) return;
    isSeekingMatch = true;
    StartCoroutine(SeekMatch(), "SeekMatch");
}

// Shows the overlay for three seconds and only then asks for a random room. If that join fails,
// OnJoinRandomFailed carries on by creating one.
engine::Routine kx_Lobby::SeekMatch() {
    if (kx_LobbyUI* ui = kx_LobbyUI::Instance()) ui->ShowSeekingMatch(true);
    co_await engine::WaitForSeconds(3.0f);
    // Remembers whether the request was made, which is how OnJoinRandomFailed knows the failure
    // belongs to quick match.
    seekingRandomJoin_ = Network().JoinRandomRoom();
    // Lowered even when the request was not made, so the player can press the button again.
    isSeekingMatch = false;
    if (kx_LobbyUI* ui = kx_LobbyUI::Instance()) ui->ShowSeekingMatch(false);
}

void kx_Lobby::OnJoinRandomFailed(int /*code*/, const std::string& /*message*/) {
    // Only the random join quick match asked is answered here (matchmaking has its own).
    if (!seekingRandomJoin_) return;
    // Cleared before a room is created, so one failed join leads to one new room.
    seekingRandomJoin_ = false;
    // The current matchmaking kind selects both the record and the lobby: competitive rooms go to
    // the SQL lobby, the others through CreateRoom.
    if (CompetitiveStaticData::IsCompetitiveMatchmaking) {
        engine::Debug::Log("OnJoinRandomFailed Competitive Mode");
        CreateCompetitiveRooms(CompetitiveRoomInfo());
        return;
    }
    engine::Debug::Log("No games to join found on matchmaking, creating one.");
    CreateRoom(RandomRoomInfo());
}

namespace {

// The enabled maps with at least one of the offered modes, and that map's modes.
struct MapChoice {
    // Points into the AllScenes list of kx_GameData, so that list must not change while the choice
    // is in use. Null when no map qualified.
    const Internal::Structures::MapInfo* map = nullptr;
    std::vector<GameModeSettings> modes;
};

// Each qualifying map enters the draw once, so a map with five modes is as likely as a map with
// one. Without a candidate the result has a null map and no modes.
MapChoice RandomMap(const std::vector<GameModeSettings>& offered) {
    std::vector<MapChoice> choices;
    if (const kx_GameData* data = kx_GameData::Instance())
        for (const auto& map : data->AllScenes) {
            if (!map.EnableMap) continue;
            std::vector<GameModeSettings> modes = map.GetAllowedGameModes(offered);
            if (!modes.empty()) choices.push_back({&map, std::move(modes)});
        }
    if (choices.empty()) return {};
    return Pick(choices);
}

// Fills what both kinds of random room share. The callers still set the name, player count, time,
// ping limit, password and bots. A null map leaves the map fields at their defaults.
VantorRoomInfo BaseRecord(const MapChoice& choice, const GameModeSettings& mode) {
    VantorRoomInfo info;
    if (choice.map) {
        info.mapName = choice.map->ShowName;
        info.sceneName = choice.map->RealSceneName;
    }
    info.gameMode = mode.gameMode;
    // GetGoalValue is given an index, not a goal: four options give 0 to 3, and a mode without
    // options passes 0.
    info.goal = mode.GetGoalValue(mode.GameGoalsOptions.empty()
                                      ? 0
                                      : engine::Random::Range(0, static_cast<int>(mode.GameGoalsOptions.size())));
    info.friendlyFire = false;
    info.withSpectator = false;
    info.withVehicles = false;
    info.autoTeamSelection = mode.AutoTeamSelection;
    info.roundStyle = mode.GetAllowedRoundMode();
    info.cameraViewType = kx_LobbyRoomCreatorUI::CameraViewText(mode.CameraViewType.empty() ? std::string("FPP")
                                                                                            : Pick(mode.CameraViewType));
    return info;
}

}  // namespace

// The map is drawn first and the mode from that map's own modes, so the two always fit together.
// With no usable map a default record is returned.
VantorRoomInfo kx_Lobby::RandomRoomInfo() const {
    const MapChoice choice = RandomMap(GameModes);
    if (choice.modes.empty()) {
        engine::Debug::LogWarning("No enabled map offers an enabled mode: the quick-match room has no map.");
        return {};
    }
    const GameModeSettings& mode = Pick(choice.modes);
    VantorRoomInfo info = BaseRecord(choice, mode);
    info.roomName = GetUniqueNonExistsRoomName({}, RandomStatus::GENERATE_UNIQUE_RANDOM);
    info.maxPlayers = mode.maxPlayers.empty() ? 0 : Pick(mode.maxPlayers);
    info.time = mode.timeLimits.empty() ? 0 : Pick(mode.timeLimits);
    // CurrentMaxPing is an index into MaxPing. With the limits 100, 200 and 300, index 1 gives
    // 200, while 5 and -1 both give 100; an empty list gives 0.
    const std::size_t ping = static_cast<std::size_t>(std::max(0, CurrentMaxPing));
    info.maxPing = ping < MaxPing.size() ? MaxPing[ping] : (MaxPing.empty() ? 0 : MaxPing.front());
    info.password.clear();
    info.withBots = mode.supportBots;
    return info;
}

VantorRoomInfo kx_Lobby::CompetitiveRoomInfo() const {
    const std::shared_ptr<const CompetitiveModes> competitive = engine::Assets::Load<CompetitiveModes>("CompetitiveData");
    std::vector<GameModeSettings> modes;
    if (const kx_GameData* data = kx_GameData::Instance(); data && competitive && !competitive->CompetitiveGameModes.empty()) {
        // One mode is drawn from the asset, then its full settings are looked up in the game data.
        // The search stops at the first match, so modes holds one entry or none.
        const GameMode wanted = Pick(competitive->CompetitiveGameModes);
        for (const GameModeSettings& mode : data->gameModes)
            if (mode.gameMode == wanted) {
                modes.push_back(mode);
                break;
            }
    }
    if (modes.empty()) {
        engine::Debug::LogWarning("The competitive mode is not in the game data: the competitive room has no mode.");
        return {};
    }
    const GameModeSettings& mode = modes.front();
    // RandomMap takes a list, which is why the single mode stays in a vector. If no enabled map
    // allows it, the record still carries the mode, but no map.
    MapChoice choice = RandomMap(modes);
    VantorRoomInfo info = BaseRecord(choice, mode);
    info.roomName = "COMPETITIVE " + GetUniqueNonExistsRoomName({}, RandomStatus::GENERATE_UNIQUE_RANDOM);
    // From the second option on when there is one (a single option is taken as it is).
    const int count = static_cast<int>(mode.maxPlayers.size());
    // With four options the range is 1 to 3, so the first is left out; with one option it is 0 to
    // 0. An empty list leaves maxPlayers at its default.
    if (count > 0)
        info.maxPlayers = mode.maxPlayers[static_cast<std::size_t>(engine::Random::Range(std::min(1, count - 1), count))];
    // Fixed for competitive rooms: the mode's time limits and the player's ping choice are not
    // consulted.
    info.time = 600;
    info.maxPing = 1000;
    info.password.clear();
    info.withBots = false;
    return info;
}

}  // namespace Vantor
