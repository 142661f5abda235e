/*
 * Runs the waiting room between joining a room and loading its map. Joining starts JoinRoutine,
 * which picks a team and shows the screen, or goes straight to the map if the match has started.
 * Readiness travels as network events into readyPlayers, a list of actor numbers that the master
 * passes on to newcomers. The master starts the match by writing the room's WaitingState; each
 * client reacts to that property change in OnRoomPropertiesUpdate, stops its message queue and
 * loads the map through MoveRoutine. OnLeftRoom clears the local state and returns to the lobby.
 */
#include "match/waitingroom/kx_WaitingRoom.h"

#include <algorithm>
#include <exception>

#include "accounts/lobby/kx_LobbyUI.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/services/CustomAnalyticsEvents.h"
#include "foundation/services/zt_AssetDownloader.h"
#include "foundation/services/zt_AssetDownloaderData.h"
#include "platform/core/Log.h"
#include "platform/scene/MapBundle.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/NumberParse.h"
#include "platform/text/TextCase.h"

namespace Vantor {

using engine::net::NetHashtable;
using engine::net::NetValue;
using engine::net::Network;
using engine::net::PlayerPtr;
using PK = PropertiesKeys;

// Shared by the ready events; Awake must fill it in before the first one is raised.
thread_local engine::net::RaiseEventOptions kx_WaitingRoom::EventsAll;

namespace {

kx_WaitingRoomUIBase* Screen() { return kx_WaitingRoomUIBase::Instance(); }

// The room's "WaitingState"; Waiting when absent or not a number.
kx_WaitingRoom::WaitingState RoomWaitingState() {
    const engine::net::RoomPtr& room = Network().CurrentRoom();
    if (!room) return kx_WaitingRoom::WaitingState::Waiting;
    // Only 1 means started; any other number, such as 2, reads as Waiting.
    return room->customProperties().ValueOr<std::int32_t>(PK::WaitingState, 0) == 1
               ? kx_WaitingRoom::WaitingState::Started
               : kx_WaitingRoom::WaitingState::Waiting;
}

Team LocalTeam() { return kx_Extensions::GetPlayerTeam(Network().LocalPlayer()); }

}  // namespace

// Life cycle ---------------------------------------------------------------------------

void kx_WaitingRoom::Awake() {
    readyPlayers.clear();
    EventsAll = engine::net::RaiseEventOptions(engine::net::ReceiverGroup::All);
}

void kx_WaitingRoom::OnEnable() { listener_.Listen(this); }

void kx_WaitingRoom::OnDisable() { listener_.Stop(this); }

// Buttons ------------------------------------------------------------------------------

void kx_WaitingRoom::StartGame() {
    // Starting only writes the room property. The master's own map load also begins when that
    // change comes back through OnRoomPropertiesUpdate.
    if (!Network().IsMasterClient()) return;
    try {
        CustomAnalyticsEvents::SendEvent(CustomAnalyticsEvents::ROOM_STARTED);
    } catch (const std::exception& e) {
        // A failed analytics call is logged and must not keep the match from starting.
        engine::Debug::LogError(std::string("Event is failed to send: ") + e.what());
    }
    SetWaitingState(WaitingState::Started);
}

void kx_WaitingRoom::JoinToTeam(Team team) {
    if (kx_WaitingRoomUIBase* screen = Screen()) screen->isSpectator = team == Team::Spectator;
    kx_Extensions::SetPlayerTeam(Network().LocalPlayer(), team);
}

void kx_WaitingRoom::SetLocalPlayerReady() {
    const PlayerPtr& local = Network().LocalPlayer();
    if (!Network().InRoom() || !local) return;
    // Each press flips the mark. The local row is not touched here: the event goes to all
    // receivers, the sender included, and OnReadyEvent updates the list the same way on every
    // client.
    isLocalReady = !isLocalReady;
    NetHashtable payload{{PK::WaitingState, NetValue(std::int32_t(isLocalReady ? 1 : 0))},
                         {PK::PlayerID, NetValue(local->actorNumber())}};
    Network().RaiseEvent(EventCodes::WaitingRoomReady, NetValue(std::move(payload)), EventsAll,
                         engine::net::SendOptions{true});
}

// Compares actor numbers, not player objects, since the list arrives over the network as numbers.
// A null player is never ready.
bool kx_WaitingRoom::IsPlayerReady(const PlayerPtr& player) const {
    return player && std::find(readyPlayers.begin(), readyPlayers.end(), player->actorNumber()) != readyPlayers.end();
}

// Entering -----------------------------------------------------------------------------

void kx_WaitingRoom::OnJoinedRoom() {
    // Without the waiting room this class leaves the join to other code.
    if (!kx_Vantor::GameData::UsingWaitingRoom()) return;
    StartCoroutine(JoinRoutine(), "JoinRoutine");
}

engine::Routine kx_WaitingRoom::JoinRoutine() {
    co_await engine::WaitUntil([] { return Network().InRoom(); });
    if (Network().IsMasterClient()) {
        // The master puts the room into the waiting state; OnRoomPropertiesUpdate ignores that
        // value, so no map load follows.
        SetWaitingState(WaitingState::Waiting);
    } else if (RoomWaitingState() == WaitingState::Started) {
        // The match runs already: straight to the map (its scene resumes the queue).
        Network().SetMessageQueueRunning(false);
        if (!LoadMap()) MapLoadFailed();
        co_return;
    }
    if (kx_LobbyUI* lobby = kx_LobbyUI::Instance()) lobby->HideAll();
    OnLocalEnterInWaitingRoom();
    // The team is chosen before the pause, so the request is already under way when the screen
    // builds its player list.
    AutoJoinToTeam();
    co_await engine::WaitForSeconds(0.5f);
    if (kx_WaitingRoomUIBase* screen = Screen()) {
        screen->SetActive(true);
        screen->Show();
    }
    FadeLobby(false, 0.4f);
}

void kx_WaitingRoom::OnLocalEnterInWaitingRoom() {
    const PlayerPtr& local = Network().LocalPlayer();
    if (!local) return;
    kx_GameData* data = kx_GameData::Instance();
    // Role and all-time score are published once on entry as player properties, which the other
    // clients can read for their rows.
    local->SetCustomProperties(
        NetHashtable{{PK::UserRole, NetValue(data ? data->RolePrefix() : std::string())},
                     {PK::TotalScore, NetValue(std::int32_t(kx_Vantor::LocalPlayer::Stats::GetAllTimeScore()))}});
}

void kx_WaitingRoom::AutoJoinToTeam() {
    if (isOneTeamModeUpdate()) {
        JoinToTeam(Team::All);
        return;
    }
    // Spectators and players without a side count for neither team. Players on Team1, Team1, Team2
    // and Spectator give 2 and 1, and TeamForEntrant decides from those two numbers.
    int team1 = 0, team2 = 0;
    for (const PlayerPtr& player : Network().PlayerList()) {
        const Team team = kx_Extensions::GetPlayerTeam(player);
        team1 += team == Team::Team1 ? 1 : 0;
        team2 += team == Team::Team2 ? 1 : 0;
    }
    JoinToTeam(TeamForEntrant(team1, team2));
}

// The start -----------------------------------------------------------------------------

void kx_WaitingRoom::SetWaitingState(WaitingState state) {
    const engine::net::RoomPtr& room = Network().CurrentRoom();
    if (!room) return;
    const NetHashtable change{{PK::WaitingState, NetValue(static_cast<std::int32_t>(state))}};
    // Applies only while the room still holds the value read now, so two writers never cross.
    NetHashtable expected;
    // If the room holds Waiting (0), the write to Started is sent with 0 as the expected value. A
    // room without the property leaves the table empty, as there is no old value to name.
    if (const NetValue* current = room->customProperties().Find(PK::WaitingState)) expected.Set(PK::WaitingState, *current);
    room->SetCustomProperties(change, expected);
}

// Settings and a start written by anyone but the master never arrive here (kx_PropertyRules).
void kx_WaitingRoom::OnRoomPropertiesUpdate(const NetHashtable& changed) {
    if (changed.empty()) return;
    if (const NetValue* state = changed.Find(PK::WaitingState)) {
        // The fallback of -1 makes a value that is not a number count as not started. An update
        // that carries WaitingState is dealt with entirely in this block.
        if (state->ValueOr<std::int32_t>(-1) != static_cast<std::int32_t>(WaitingState::Started)) return;
        const engine::net::RoomPtr& room = Network().CurrentRoom();
        // Room options are the master's to change; every client sees the new maximum when it lands.
        if (room && Network().IsMasterClient() && room->customProperties().ValueOr<bool>(PK::WithSpectators, false)) {
            const kx_WaitingRoomUIBase* screen = Screen();
            // One child of the spectator list is left out of the count, and max() keeps a missing
            // screen from giving -1.
            const int spectators = std::max(0, (screen ? screen->SpectatorListChildCount() : 0) - 1);
            // With 8 places and 4 children the new maximum is 8 + 3 = 11. The upper bound of 255
            // keeps the cast to one byte below from wrapping.
            const int maxPlayers = std::clamp(static_cast<int>(room->maxPlayers()) + spectators, 1, 255);
            room->SetMaxPlayers(static_cast<std::uint8_t>(maxPlayers));
            engine::Debug::Log("kx_WaitingRoom Max Players updated to : " + std::to_string(maxPlayers));
        }
        // Network messages are held back from here on, so none is handled while the scenes change.
        // MapLoadFailed switches the queue on again if no map can be loaded.
        Network().SetMessageQueueRunning(false);
        StartCoroutine(MoveRoutine(), "MoveRoutine");
        return;
    }
    kx_WaitingRoomUIBase* screen = Screen();
    if (screen) screen->UpdateRoomInfoUI();
    // When spectators are no longer allowed, each client moves its own player to a side. A value
    // that is not a bool reads as still allowed and moves nobody.
    if (const NetValue* spectators = changed.Find(PK::WithSpectators);
        spectators && !spectators->ValueOr<bool>(true) && LocalTeam() == Team::Spectator)
        AutoJoinToTeam();
    if (changed.Contains(PK::GameMode)) {
        // After a change from a one-team mode to one with sides, Team::All no longer fits, so the
        // local player is given a side before the list is rebuilt.
        if (!isOneTeamModeUpdate() && LocalTeam() == Team::All) AutoJoinToTeam();
        if (screen) screen->InstancePlayerList();
    }
}

engine::Routine kx_WaitingRoom::MoveRoutine() {
    if (kx_WaitingRoomUIBase* screen = Screen()) screen->ShowLoadingScreen(true);
    // Leaves the loading screen visible for two seconds before the fade begins.
    co_await engine::WaitForSeconds(2);
    if (kx_LobbyUI* lobby = kx_LobbyUI::Instance(); lobby && lobby->blackScreenFader) {
        kx_CanvasGroupFader* fader = lobby->blackScreenFader.get();
        fader->FadeIn(0.3f);
        engine::Ref<kx_CanvasGroupFader> faderRef(fader);
        // The reference is tested on each check, so the wait also ends if the fader disappears,
        // instead of reading a dead object.
        engine::WaitUntil faded = engine::WaitWhile([faderRef] { return faderRef && faderRef.get()->IsFading(); });
        co_await faded;
    }
    // Loading waits until the screen is black, which hides the scene change.
    if (!LoadMap()) MapLoadFailed();
}

// A map the game data keeps out of normal play (the training ground's) is not downloaded: it ships
// with the application, as a scene of its own.
bool kx_WaitingRoom::ShipsWithTheGame(const std::string& roomScene) {
    const kx_GameData* data = kx_GameData::Instance();
    if (!data || !engine::SceneManager::CanLoad(roomScene)) return false;
    // Both conditions count: the scene must be loadable from the application, and the game data
    // must list it with EnableMap off. A normal enabled map gives false even if its scene is built
    // in.
    return std::any_of(data->AllScenes.begin(), data->AllScenes.end(),
                       [&](const auto& map) { return map.RealSceneName == roomScene && !map.EnableMap; });
}

// Chooses the scene name in three steps: with downloads off, or for a map that ships with the
// application, it is the room's own name; otherwise it comes from the loaded bundle. An empty
// result means failure, with the reason in error where one is known.
std::string kx_WaitingRoom::SceneToLoad(const std::string& roomScene, std::string& error) {
    const auto downloads = zt_AssetDownloaderData::Instance();
    if (!downloads || !downloads->isEnable) return roomScene;
    if (ShipsWithTheGame(roomScene)) return roomScene;
    // Bundles are looked up by lower-case name, so a room scene "Harbor" is searched as "harbor".
    const std::string key = engine::ToLower(roomScene);
    const zt_AssetDownloader* downloader = zt_AssetDownloader::Instance();
    const auto found = downloader ? downloader->mapBundles.find(key) : decltype(downloader->mapBundles.end()){};
    // The missing downloader is tested first, because without it there is no map whose end could
    // be compared with found.
    if (!downloader || found == downloader->mapBundles.end() || !found->second) {
        error = "Asset Bundle '" + key + "' not found in the loaded bundles.";
        return {};
    }
    const std::vector<std::string> scenes = found->second->GetAllScenePaths();
    if (scenes.empty()) {
        error = "No scenes found in Asset Bundle '" + key + "'!";
        return {};
    }
    // Only the bundle's first scene is used; its path is reduced to the scene name that LoadLevel
    // takes.
    return engine::MapBundle::SceneNameOf(scenes.front());
}

bool kx_WaitingRoom::LoadMap() {
    const engine::net::RoomPtr& room = Network().CurrentRoom();
    const std::string roomScene = room ? room->customProperties().ValueOr<std::string>(PK::SceneName, "") : "";
    std::string error;
    const std::string scene = SceneToLoad(roomScene, error);
    if (scene.empty()) {
        // With downloads off, a room without a scene name yields an empty result and no error
        // text, hence the general message.
        engine::Debug::LogError(error.empty() ? std::string("The room names no map scene to load.") : error);
        return false;
    }
    const auto downloads = zt_AssetDownloaderData::Instance();
    if (downloads && downloads->isEnable && !ShipsWithTheGame(roomScene))
        engine::Debug::Log("Loading scene '" + scene + "' from bundle '" + engine::ToLower(roomScene) + "'");
    // Reached only with a scene name; returning false above leaves the clean-up to the caller
    // through MapLoadFailed.
    kx_UtilityHelper::LoadLevel(scene);
    return true;
}

void kx_WaitingRoom::MapLoadFailed() {
    if (kx_WaitingRoomUIBase* screen = Screen()) screen->ShowLoadingScreen(false);
    // Both ways to the map stopped the queue before loading. It has to run again, or the client
    // would handle no further network messages.
    Network().SetMessageQueueRunning(true);
    FadeLobby(false, 0.3f);
    kx_LobbyUI::ShowMessage(kMissingMapMessage);
    // The player cannot follow the others into the match, so the room is left after the message is
    // shown.
    if (Network().InRoom()) Network().LeaveRoom(true);
}

// Others ----------------------------------------------------------------------------------

void kx_WaitingRoom::OnPlayerEnteredRoom(const PlayerPtr& player) {
    if (kx_WaitingRoomUIBase* screen = Screen()) screen->UpdatePlayerCount();
    // Ready events raised earlier did not reach the newcomer. Only the master answers, so the list
    // is sent once and not by every client.
    if (Network().IsMasterClient()) SendReadyList(player);
}

void kx_WaitingRoom::SendReadyList(const PlayerPtr& player) {
    if (!player) return;
    std::string list;
    // Actors 3, 7 and 12 become "3,7,12"; nobody ready gives an empty text, which the receiver
    // accepts as an empty list.
    for (std::size_t i = 0; i < readyPlayers.size(); ++i) {
        if (i > 0) list += ",";
        list += std::to_string(readyPlayers[i]);
    }
    // Working on a copy keeps the single target out of the shared options, which
    // SetLocalPlayerReady uses to reach everyone.
    engine::net::RaiseEventOptions toNewcomer = EventsAll;
    toNewcomer.targetActors = {player->actorNumber()};
    Network().RaiseEvent(EventCodes::WaitingRoomInfo, NetValue(NetHashtable{{PK::PlayerID, NetValue(list)}}),
                         toNewcomer, engine::net::SendOptions{true});
}

void kx_WaitingRoom::OnPlayerLeftRoom(const PlayerPtr& player) {
    if (kx_WaitingRoomUIBase* screen = Screen()) screen->InstancePlayerList();
    // Without this the departed actor would stay listed and be passed to later newcomers by
    // SendReadyList.
    if (player) std::erase(readyPlayers, player->actorNumber());
}

void kx_WaitingRoom::OnPlayerPropertiesUpdate(const PlayerPtr&, const NetHashtable&) {
    if (kx_WaitingRoomUIBase* screen = Screen()) {
        screen->UpdatePlayerCount();
        // Which property changed is not examined: team, role or score can all alter a row, so the
        // whole list is rebuilt.
        screen->InstancePlayerList();
    }
}

void kx_WaitingRoom::OnMasterClientSwitched(const PlayerPtr&) {
    // The room information is redrawn because the master role may now lie with this client.
    if (kx_WaitingRoomUIBase* screen = Screen()) screen->UpdateRoomInfoUI();
}

// Events ----------------------------------------------------------------------------------

void kx_WaitingRoom::OnEvent(const engine::net::EventData& event) {
    if (event.code != EventCodes::WaitingRoomReady && event.code != EventCodes::WaitingRoomInfo) return;
    // Both ready events carry a table; anything else under these codes is dropped.
    const NetHashtable* payload = event.table();
    if (!payload) return;
    if (event.code == EventCodes::WaitingRoomReady)
        OnReadyEvent(event, *payload);
    else
        OnReadyListEvent(event, *payload);
}

void kx_WaitingRoom::OnReadyEvent(const engine::net::EventData& event, const NetHashtable& payload) {
    const NetValue* state = payload.Find(PK::WaitingState);
    if (!state) return;
    // The mark belongs to whoever raised the event, whatever its "playerID" says.
    const std::int32_t actor = event.sender;
    // Events without a player as sender, or from someone who is no longer in the room, change
    // nothing.
    if (actor <= 0 || !Network().FindPlayer(actor)) return;
    const bool ready = state->ValueOr<std::int32_t>(0) == 1;
    const bool listed = std::find(readyPlayers.begin(), readyPlayers.end(), actor) != readyPlayers.end();
    // Adding only unlisted actors keeps each one in the list once, even when the same event
    // arrives twice or the master's list already named them.
    if (ready && !listed) readyPlayers.push_back(actor);
    if (!ready && listed) std::erase(readyPlayers, actor);
    RefreshStates();
}

void kx_WaitingRoom::OnReadyListEvent(const engine::net::EventData& event, const NetHashtable& payload) {
    const PlayerPtr master = Network().MasterClient();
    // Only the current master's list counts, so another client cannot mark players ready in
    // someone else's name.
    if (!master || event.sender != master->actorNumber()) {
        engine::Debug::LogWarning("Waiting room: a ready list not sent by the master client was ignored.");
        return;
    }
    const std::string* list = payload.Find(PK::PlayerID) ? payload.Find(PK::PlayerID)->Get<std::string>() : nullptr;
    if (!list) {
        engine::Debug::LogWarning("Waiting room: a ready list without its text was ignored.");
        return;
    }
    std::size_t start = 0;
    // Trace for "3,7": start 0 and end 1 give "3"; start 2 and end 3 give "7"; start 4 is past
    // size 3 and ends the loop. An empty text never enters it.
    while (start <= list->size() && !list->empty()) {
        // find() returns npos when no comma is left; min() turns that into the end of the text for
        // the last entry.
        const std::size_t end = std::min(list->find(',', start), list->size());
        const std::string_view part(list->data() + start, end - start);
        int actor = 0;
        // A bad entry is skipped with a warning and the rest is still read. Valid actors are
        // merged into the list, so marks already received by ready events are kept.
        if (!engine::TryParseInt(part, actor) || actor <= 0)
            engine::Debug::LogWarning("Waiting room: skipped the ready-list entry '" + std::string(part) + "'.");
        else if (std::find(readyPlayers.begin(), readyPlayers.end(), actor) == readyPlayers.end())
            readyPlayers.push_back(actor);
        start = end + 1;
    }
    RefreshStates();
}

void kx_WaitingRoom::RefreshStates() {
    if (kx_WaitingRoomUIBase* screen = Screen()) screen->UpdateAllPlayersStates();
}

// Leaving ---------------------------------------------------------------------------------

void kx_WaitingRoom::OnLeftRoom() {
    kx_Extensions::SetPlayerTeam(Network().LocalPlayer(), Team::None);
    readyPlayers.clear();
    isLocalReady = false;
    // Stops a JoinRoutine or MoveRoutine still waiting, which would otherwise open the screen or
    // load a map after the room was left.
    StopAllCoroutines();
    if (kx_WaitingRoomUIBase* screen = Screen()) screen->SetActive(false);
    // Three cases: already in the lobby, only the black screen has to go; connected but not in the
    // lobby, it is joined first; disconnected, there is nothing to return to here.
    if (Network().IsConnectedAndReady() && Network().InLobby()) {
        engine::Debug::Log("Leave Pre Match but already connected to lobby.");
        FadeLobby(false, 0.5f);
    } else if (Network().IsConnected()) {
        Network().JoinLobby();
    } else {
        engine::Debug::Log("Disconnected from Pre-Match");
    }
}

void kx_WaitingRoom::FadeLobby(bool in, float seconds) {
    kx_LobbyUI* lobby = kx_LobbyUI::Instance();
    kx_CanvasGroupFader* fader = lobby ? lobby->blackScreenFader.get() : nullptr;
    // Scenes without a lobby or fader simply skip the fade.
    if (!fader) return;
    if (in)
        fader->FadeIn(seconds);
    else
        fader->FadeOut(seconds);
}

}  // namespace Vantor
