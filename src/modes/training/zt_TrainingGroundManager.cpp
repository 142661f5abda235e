/*
 * Builds the record of the training room from the game data and passes it to the lobby's room
 * maker. Both lobby functions must be set before CreateTrainingRoom is called; otherwise, or when
 * no single training map can be determined, it logs an error and creates nothing.
 */
#include "modes/training/zt_TrainingGroundManager.h"

#include <vector>

#include "foundation/config/kx_GameData.h"
#include "foundation/localization/kx_GameTexts.h"
#include "platform/core/Log.h"

namespace Vantor {

std::optional<VantorRoomInfo> zt_TrainingGroundManager::TrainingRoomInfo() {
    const kx_GameData* data = kx_GameData::Instance();
    if (!data) {
        engine::Debug::LogError("Training ground: the game data is not loaded; no room is created.");
        return std::nullopt;
    }
    std::vector<const Internal::Structures::MapInfo*> disabled;
    // The loop variable must stay a reference: the pointers kept here lead into AllScenes, and a
    // copy would be gone after its iteration.
    for (const auto& map : data->AllScenes)
        if (!map.EnableMap) disabled.push_back(&map);
    // The training map is recognised only by being disabled, so with 0 or 2 disabled maps there is
    // no telling which one is meant.
    if (disabled.size() != 1) {
        engine::Debug::LogError("Training ground: the game data has " + std::to_string(disabled.size()) +
                                " disabled maps, exactly one is needed (the training map); no room is created.");
        return std::nullopt;
    }
    VantorRoomInfo info;
    info.mapName = disabled.front()->ShowName;
    info.sceneName = disabled.front()->RealSceneName;
    info.password.clear();
    info.gameMode = GameMode::TG;
    info.goal = 100;
    info.time = 3600;
    info.maxPing = 1000;
    info.maxPlayers = 1;
    info.friendlyFire = false;
    info.withBots = false;
    info.withSpectator = false;
    info.withVehicles = false;
    info.cameraViewType = std::string(kx_GameTexts::FPP);
    info.autoTeamSelection = true;
    info.roundStyle = RoundStyle::OneMacht;
    return info;
}

bool zt_TrainingGroundManager::CreateTrainingRoom() {
    if (!createRoom || !uniqueRoomName) {
        engine::Debug::LogError("Training ground: no lobby to create the room through; no room is created.");
        return false;
    }
    std::optional<VantorRoomInfo> info = TrainingRoomInfo();
    if (!info) return false;
    // Asked for only once the record exists, so a failed attempt uses up no name.
    info->roomName = uniqueRoomName();
    engine::Debug::Log("Training ground: creating the room '" + info->roomName + "' on the map " + info->mapName);
    // The two flags are isOpen and isVisible, both off for a room meant for one player.
    return createRoom(*info, false, false);
}

}  // namespace Vantor
