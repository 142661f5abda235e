#pragma once
// The lobby chat's panel of "MainMenu": connection line, channel name and
// tabs, the message view with its scroll helper, the one-line preview, the
// input with its send button and the show / hide button.

namespace engine {
class GameObject;
}

namespace content::lobby {

void BuildLobbyChatPanel(engine::GameObject* canvas);

}  // namespace content::lobby
