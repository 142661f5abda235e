#pragma once
// The lobby's network controller: the game modes rooms can be made with, the
// maximum-ping options of the room forms, unique room names and the making of
// rooms from the creation form or a room record.

#include <string>
#include <vector>

#include "foundation/config/GameModeSettings.h"
#include "foundation/net/VantorRoomInfo.h"
#include "platform/core/Engine.h"

namespace Vantor {

class kx_Lobby : public engine::Behaviour {
public:
    enum class RandomStatus : int { CHECK_FOR_UNIQUE_AND_GENERATE = 0, GENERATE_UNIQUE_RANDOM = 1 };

    // Told to the player when the chosen map's bundle is not downloaded.
    static constexpr const char* kMapNotDownloaded =
        "This map hasn't been downloaded correctly, Please go to setting and re-download";

    // The lobby of the loaded scenes (searched once and cached), or null.
    static kx_Lobby* Instance();

    // The modes offered for rooms: the game data's enabled modes, taken when the lobby wakes.
    std::vector<GameModeSettings> GameModes;
    // Maximum-ping options (ms), in the order of the ping selector's options; the chosen one is "rMp".
    std::vector<int> MaxPing = {100, 200, 300, 500, 1000};
    // The name of the room this client asked to create last.
    std::string justCreatedRoomName;

    void Awake() override;
    void Start() override;
    // Fills GameModes from the game data (when it is loaded).
    void LoadGameModes();
    // What every lobby entry starts from: the room creation form set up again.
    void ResetValues();

    // The room keys listed in the lobby, in their listing order.
    static const std::vector<std::string>& LobbyListedKeys();
    // CHECK_FOR_UNIQUE_AND_GENERATE: the name, or a free city name when a listed room has it already;
    // GENERATE_UNIQUE_RANDOM: a free city name. Names are checked against the rooms the lobby lists.
    static std::string GetUniqueNonExistsRoomName(const std::string& name, RandomStatus status);

    // Creates a room from the creation form; false (with the lobby message) when the chosen map's bundle is
    // missing while map downloads are on, or when the service refuses the request.
    bool CreateRoom();
    // Creates a room from a record: open and visible unless told otherwise.
    bool CreateRoom(const VantorRoomInfo& info, bool isOpen = true, bool isVisible = true);
};

}  // namespace Vantor
