/*
 * Creates the training ground manager on an object of its own, lends it the lobby's room creation
 * and room naming as callbacks, and puts the button that starts it on the home window.
 */
#include "content/lobby/TrainingButton.h"

#include "accounts/lobby/kx_Lobby.h"
#include "content/ui/Widgets.h"
#include "modes/training/zt_TrainingGroundManager.h"
#include "platform/ui/Button.h"

using namespace engine;
using namespace content::widgets;

namespace content::lobby {

void AddTrainingButton(GameObject* home, Vantor::kx_Lobby* lobby) {
    auto* manager = GameObject::Create("Training Ground")->AddComponent<Vantor::zt_TrainingGroundManager>();
    Ref<Vantor::kx_Lobby> lobbyRef(lobby);
    // With the lobby destroyed this returns false instead of calling it, so the manager gets an
    // answer either way.
    manager->createRoom = [lobbyRef](const Vantor::VantorRoomInfo& info, bool isOpen, bool isVisible) {
        Vantor::kx_Lobby* live = lobbyRef.get();
        return live && live->CreateRoom(info, isOpen, isVisible);
    };
    manager->uniqueRoomName = [] {
        return Vantor::kx_Lobby::GetUniqueNonExistsRoomName("", Vantor::kx_Lobby::RandomStatus::GENERATE_UNIQUE_RANDOM);
    };
    Ref<Vantor::zt_TrainingGroundManager> self(manager);
    Place(MakeButton(home, "Training", "TRAINING", [self] {
              if (self) self.get()->CreateTrainingRoom();
          })->gameObject(),
          Vector2(0.5f, 0), Vector2(0, 40), Vector2(220, 48));
}

}  // namespace content::lobby
