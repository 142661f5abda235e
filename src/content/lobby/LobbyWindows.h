#pragma once
// The lobby's own windows beside the room form and the waiting room: the room list with its rows and
// buttons, the player-name and staff-password prompts, the room password prompt's answer, the loading
// screen, the connection dialog, the quick-match overlay and the pop-ups.

namespace engine {
class GameObject;
}
namespace Vantor {
class kx_Lobby;
class kx_LobbyUI;
}

namespace content::lobby {

// The windows, built into the lobby canvas; `home` is the main window ("room list").
void BuildLobbyWindows(engine::GameObject* canvas, engine::GameObject* home, Vantor::kx_LobbyUI* screens,
                       Vantor::kx_Lobby* lobby);
// What covers the windows: loading screen, connection dialog, quick-match overlay, pop-ups.
void BuildLobbyOverlays(engine::GameObject* canvas, Vantor::kx_LobbyUI* screens);
// One row of the room list (the template's builder).
void BuildRoomListRow(engine::GameObject& row);

}  // namespace content::lobby
