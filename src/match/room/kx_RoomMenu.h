#pragma once
// The match's room menu: the cursor state, which interface owns the
// keyboard, and leaving the match.

#include <functional>

#include "foundation/types/KitEnums.h"
#include "foundation/update/kx_Behaviour.h"

namespace Vantor {

class kx_RoomMenu : public kx_Behaviour {
    KX_BEHAVIOUR(kx_RoomMenu)
public:
    enum class ControlFocus : int { None = 0, Chat = 1, InputBinding = 2 };

    // The room menu of the loaded scenes (searched once and cached), or null.
    static kx_RoomMenu* Instance();

    float DelayLeave = 0;
    // Raised when a player joins a team while the mode makes newcomers wait for the next round.
    std::function<void(Team)> onWaitUntilRoundFinish;
    bool isCursorLocked = true;
    ControlFocus CurrentControlFocus = ControlFocus::None;
    bool isApplicationQuitting = false;

    // Leaves the room (the lobby scene follows once the room is left).
    void LeaveRoom(bool save);
    // The automatic team choice is done: the cursor locks and the local player plays.
    void OnAutoTeam();
    // The player's team choice: the kill feed announces it, the cursor locks (unless the operator is
    // chosen in the match) and the player spawns, or only joins when the mode waits for the round's end.
    void JoinTeam(Team team);
    // Spawns in `team`, or, while a mode that makes newcomers wait plays its round, only joins it
    // (raising onWaitUntilRoundFinish).
    static void JoinOrSpawn(Team team);

    void OnApplicationQuit() override;
};

}  // namespace Vantor
