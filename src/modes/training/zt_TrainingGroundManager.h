#pragma once
// The training ground's entry from the lobby: a closed, hidden one-player
// room of the training mode on the one map of the game data that is not
// offered for normal play. The lobby scene hands it the lobby's room making
// and naming, so that this mode does not reach into the lobby's code.

#include <functional>
#include <optional>
#include <string>

#include "foundation/net/VantorRoomInfo.h"
#include "platform/core/Engine.h"

namespace Vantor {

class zt_TrainingGroundManager : public engine::Behaviour {
public:
    // Makes a room from a record: (info, isOpen, isVisible); false when it was not asked for.
    using RoomMaker = std::function<bool(const VantorRoomInfo&, bool, bool)>;
    // A new unique random room name.
    using RoomNamer = std::function<std::string()>;

    // The lobby's own, set by the scene that places this manager.
    RoomMaker createRoom;
    RoomNamer uniqueRoomName;

    // The training room's record for the game data's one disabled map; nothing (logged, with
    // the number of disabled maps) when there is none or more than one.
    static std::optional<VantorRoomInfo> TrainingRoomInfo();

    // Creates the room (bound to the lobby's "TRAINING" button); false when no room was asked for.
    bool CreateTrainingRoom();
};

}  // namespace Vantor
