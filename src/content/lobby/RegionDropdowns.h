#pragma once
// The three copies of the region choice of "MainMenu": on the room list, on
// the room creation form and on the matchmaking window's mode page, each with
// the label of the chosen region. The lobby screen hides them when the room
// service has no region table and asks before switching.

namespace engine {
class GameObject;
}
namespace Vantor {
class kx_LobbyUI;
}

namespace content::lobby {

void BuildRegionDropdowns(engine::GameObject* canvas, Vantor::kx_LobbyUI* screens);

}  // namespace content::lobby
