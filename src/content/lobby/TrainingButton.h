#pragma once
// The lobby's "TRAINING" button: it makes the training ground's closed
// one-player room through the lobby.

namespace engine {
class GameObject;
}
namespace Vantor {
class kx_Lobby;
}

namespace content::lobby {

// The button on the lobby's home window, with the training ground manager it calls.
void AddTrainingButton(engine::GameObject* home, Vantor::kx_Lobby* lobby);

}  // namespace content::lobby
