#pragma once
// The lobby's decorations: the map carousel on the home window and a random
// background picture behind the lobby's loading screen.

namespace engine {
class GameObject;
}

namespace content::lobby {

void AddLobbyExtras(engine::GameObject* canvas, engine::GameObject* home);

}  // namespace content::lobby
