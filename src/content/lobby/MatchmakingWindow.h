#pragma once
// The one-button matchmaking window of "MainMenu": a PLAY button on the home
// window opens it; page 0 holds a card per enabled mode and "random", page 1
// the search's state, counter and cancel button.

namespace engine {
class GameObject;
}

namespace content::lobby {

inline constexpr const char* kModeCard = "Mode Card";

void BuildMatchmakingWindow(engine::GameObject* canvas, engine::GameObject* home);
// The mode card template.
void RegisterMatchmakingTemplates();

}  // namespace content::lobby
