/*
 * Keeps the list of maps open to room creation and turns the creation form's current choices into
 * one VantorRoomInfo. Awake fills MapList from the game data; the form builds its map options from
 * that list and looks its selected map up there by index, so LoadMaps must run before the form is
 * set up or read.
 */
#include "accounts/lobby/kx_LobbyRoomCreator.h"

#include "accounts/lobby/kx_Lobby.h"
#include "accounts/lobby/kx_LobbyRoomCreatorUI.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/types/SceneSingleton.h"
#include "platform/core/Log.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_LobbyRoomCreator> t_instance;
}

kx_LobbyRoomCreator* kx_LobbyRoomCreator::Instance() { return FindCachedInScene(t_instance); }

void kx_LobbyRoomCreator::Awake() { LoadMaps(); }

void kx_LobbyRoomCreator::LoadMaps() {
    const kx_GameData* data = kx_GameData::Instance();
    if (!data) return;
    // Emptied first so that a repeated load does not list maps twice; without game data the old
    // list stays.
    MapList.clear();
    for (const auto& map : data->AllScenes)
        if (map.EnableMap) MapList.push_back(map);
}

VantorRoomInfo kx_LobbyRoomCreator::BuildRoomInfo() const {
    VantorRoomInfo info;
    kx_LobbyRoomCreatorUI* form = kx_LobbyRoomCreatorUI::Instance();
    // Both pointers lead into lists owned elsewhere, MapList and the form's allModes, and hold
    // only until those are refilled.
    const Internal::Structures::MapInfo* map = form ? form->Map() : nullptr;
    const GameModeSettings* mode = form ? form->CurrentGameMode() : nullptr;
    if (!map || !mode) {
        engine::Debug::LogWarning("The room creation form has no map or mode selected.");
        return info;
    }
    // An empty name field takes the form's default name, and a free random one without that.
    std::string name = form->RoomName();
    if (name.empty()) name = form->defaultRoomName;
    info.roomName = name.empty()
                        ? kx_Lobby::GetUniqueNonExistsRoomName(name, kx_Lobby::RandomStatus::GENERATE_UNIQUE_RANDOM)
                        : kx_Lobby::GetUniqueNonExistsRoomName(name, kx_Lobby::RandomStatus::CHECK_FOR_UNIQUE_AND_GENERATE);
    info.mapName = map->ShowName;
    info.sceneName = map->RealSceneName;
    info.gameMode = mode->gameMode;
    info.maxPlayers = form->MaxPlayer();
    info.maxPing = form->MaxPing();
    info.goal = form->Goal();
    info.time = form->TimeLimit();
    info.password = form->RoomPassword();
    info.friendlyFire = form->FriendlyFire();
    // The mode's rules outrank the form: a mode that fixes team selection wins over an unset
    // selector, and one without bot support gives false whatever the bots selector holds.
    info.autoTeamSelection = mode->AutoTeamSelection || form->AutoTeamSelection();
    info.withBots = mode->supportBots && form->BotsActive();
    info.roundStyle = mode->HasForcedRoundMode() ? mode->GetAllowedRoundMode()
                                                 : (form->GamePerRound() ? RoundStyle::Rounds : RoundStyle::OneMacht);
    info.withSpectator = mode->supportSpectator && form->SpectatorsActive();
    info.withVehicles = form->VehiclesActive();
    info.cameraViewType = form->CameraViewType();
    return info;
}

}  // namespace Vantor
