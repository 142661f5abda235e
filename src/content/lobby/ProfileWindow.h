#pragma once
// The lobby's profile window: the account line on the home window (nickname and the "PROFILE"
// button) and the profile with its settings, nickname and password forms.

namespace engine {
class GameObject;
}

namespace content::lobby {

// Builds the profile under the lobby's canvas, its account line on `home`.
void BuildProfileWindow(engine::GameObject* canvas, engine::GameObject* home);

}  // namespace content::lobby
