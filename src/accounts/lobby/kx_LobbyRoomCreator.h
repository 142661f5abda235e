#pragma once
// The lobby's room maker: the maps offered for room creation, and the room
// record read from the creation form.

#include <vector>

#include "foundation/net/VantorRoomInfo.h"
#include "foundation/ui/MapInfo.h"
#include "platform/core/Engine.h"

namespace Vantor {

class kx_LobbyRoomCreator : public engine::Behaviour {
public:
    // The room creator of the loaded scenes (searched once and cached), or null.
    static kx_LobbyRoomCreator* Instance();

    // The game data's maps with EnableMap set, in the order of the map selector's options.
    std::vector<Internal::Structures::MapInfo> MapList;

    void Awake() override;
    void LoadMaps();
    // The room the creation form describes; an empty record (with a warning) without a form, map or mode.
    VantorRoomInfo BuildRoomInfo() const;
};

}  // namespace Vantor
