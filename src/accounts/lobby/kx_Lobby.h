#pragma once
// The lobby's network controller: the game modes rooms can be made with and
// the maximum-ping options of the room forms.

#include <vector>

#include "foundation/config/GameModeSettings.h"
#include "platform/core/Engine.h"

namespace Vantor {

class kx_Lobby : public engine::Behaviour {
public:
    // The lobby of the loaded scenes (searched once and cached), or null.
    static kx_Lobby* Instance();

    // The modes offered for rooms: the game data's enabled modes, taken when the lobby wakes.
    std::vector<GameModeSettings> GameModes;
    // Maximum-ping options (ms), in the order of the ping selector's options; the chosen one is "rMp".
    std::vector<int> MaxPing = {100, 200, 300, 500, 1000};

    void Awake() override;
    // Fills GameModes from the game data (when it is loaded).
    void LoadGameModes();
};

}  // namespace Vantor
