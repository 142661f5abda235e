#pragma once
// The lobby scene "MainMenu": the lobby's screen manager with its windows,
// the room creation form, the room password window, the confirmation dialog
// and the black screen, the waiting room with its screen, rows, chat and the
// master's room settings window, the friend list, the lobby controller and
// the room creator.

namespace engine {
struct SceneBuildContext;
}

namespace content::lobby {

inline constexpr const char* kLobbyScene = "MainMenu";
inline constexpr const char* kWaitingPlayerRow = "Waiting Player Row";
inline constexpr const char* kRoomListRow = "Room List Row";
inline constexpr const char* kCreateRoomWindow = "create room";

void BuildLobby(engine::SceneBuildContext& context);
void RegisterScenes();

}  // namespace content::lobby
