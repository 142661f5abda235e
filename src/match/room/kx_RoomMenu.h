#pragma once
// The match's room menu: the cursor state, which interface owns the keyboard,
// pause and scoreboard input, the team choice, and leaving the match. When the
// room is left it hands the player back to the menu through the HUD's final fade.

#include <functional>

#include "foundation/events/kx_Event.h"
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
    // Which interface owns the keyboard; the pause key is ignored during InputBinding.
    ControlFocus CurrentControlFocus = ControlFocus::None;
    bool isApplicationQuitting = false;

    // The pause menu is open.
    bool isPaused() const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnApplicationQuit() override;

    // Leaves the match: with `save` (and an account) the kills, deaths, score and play time are saved;
    // in a room the room is left (the left-room handling follows), else the menu scene loads.
    void LeaveRoom(bool save);
    // The automatic team choice is done: the cursor locks and the local player plays.
    void OnAutoTeam();
    // The player's team choice: the kill feed announces it, the cursor locks (unless the operator is
    // chosen in the match) and the player spawns, or only joins when the mode waits for the round's end.
    void JoinTeam(Team team);
    // Spawns in `team`, or, while a mode that makes newcomers wait plays its round, only joins it
    // (raising onWaitUntilRoundFinish).
    static void JoinOrSpawn(Team team);
    // Opens or closes the pause menu (after the first spawn and while the match is not finished).
    void TogglePause();
    // The room was left: the team is cleared, the room camera shows, incoming messages wait and the
    // HUD fades to the menu scene.
    void OnLeftRoom();

private:
    void SetPlayerCanvas(bool on);
    void ScoreboardInput();

    bool touchScoreboard_ = false;
    kx_ListenerId spawnId_ = 0, deathId_ = 0, pauseId_ = 0, leftRoomId_ = 0;
};

}  // namespace Vantor
