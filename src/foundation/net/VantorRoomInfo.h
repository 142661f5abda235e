#pragma once
// Room settings decoded from, and encoded into, the room's properties.

#include <optional>
#include <string>

#include "foundation/types/KitEnums.h"
#include "foundation/ui/MapInfo.h"
#include "platform/net/NetworkService.h"

namespace Vantor {

class VantorRoomInfo {
public:
    std::string roomName;
    std::string mapName;
    std::string sceneName;
    std::string password;
    GameMode gameMode = GameMode::FFA;
    int goal = 0;
    int time = 0;
    int maxPing = 0;
    engine::net::RoomPtr room;
    int maxPlayers = 0;
    bool friendlyFire = false;
    bool withBots = false;
    bool withSpectator = false;
    bool withVehicles = false;
    std::string cameraViewType;
    bool autoTeamSelection = false;
    Vantor::RoundStyle roundStyle = Vantor::RoundStyle::Rounds;

    VantorRoomInfo() = default;
    // From the current room; a required key that is missing or of another
    // type is logged and keeps its default.
    explicit VantorRoomInfo(const engine::net::RoomPtr& room);
    // From a room's name, player limit and properties (also a room-list entry).
    static VantorRoomInfo Decode(const std::string& name, int maxPlayers, const engine::net::NetHashtable& properties);
    // Every room key ("rCsn" ... "cVm"), as room creation writes them.
    engine::net::NetHashtable ToRoomProperties() const;

    // The game data's map whose RealSceneName is sceneName, or null.
    const Internal::Structures::MapInfo* GetMapInfo() const;
};

}  // namespace Vantor
