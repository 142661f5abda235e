#pragma once
// The one-button matchmaking window of "MainMenu": the PLAY and QUICK MATCH buttons
// on the home window open it; page 0 holds a card per enabled mode and "random", page 1
// the search's state, counter and cancel button.

namespace engine {
class GameObject;
}
namespace Vantor {
class kx_LobbyUI;
}

namespace content::lobby {

inline constexpr const char* kModeCard = "Mode Card";

void BuildMatchmakingWindow(engine::GameObject* canvas, engine::GameObject* home, Vantor::kx_LobbyUI* screens);
// The mode card template.
void RegisterMatchmakingTemplates();

}  // namespace content::lobby
