#pragma once
// The match's room menu: the cursor state, which interface owns the
// keyboard, and leaving the match.

#include "foundation/update/kx_Behaviour.h"

namespace Vantor {

class kx_RoomMenu : public kx_Behaviour {
    KX_BEHAVIOUR(kx_RoomMenu)
public:
    enum class ControlFocus : int { None = 0, Chat = 1, InputBinding = 2 };

    // The room menu of the loaded scenes (searched once and cached), or null.
    static kx_RoomMenu* Instance();

    float DelayLeave = 0;
    bool isCursorLocked = true;
    ControlFocus CurrentControlFocus = ControlFocus::None;
    bool isApplicationQuitting = false;

    // Leaves the room (the lobby scene follows once the room is left).
    void LeaveRoom(bool save);

    void OnApplicationQuit() override;
};

}  // namespace Vantor
