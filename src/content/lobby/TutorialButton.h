#pragma once
// The lobby's "TUTORIAL" button: it opens the offline tutorial scene (leaving
// the room service first when connected).

namespace engine {
class GameObject;
}

namespace content::lobby {

inline constexpr const char* kTutorialButton = "Tutorial";

// The button on the lobby's home window, with the controller it calls.
void AddTutorialButton(engine::GameObject* home);

}  // namespace content::lobby
