/*
 * Creates the tutorial controller and a button on the home window that starts the tutorial through
 * it.
 */
#include "content/lobby/TutorialButton.h"

#include "accounts/lobby/zt_TutorialController.h"
#include "content/ui/Widgets.h"
#include "platform/ui/Button.h"

using namespace engine;
using namespace content::widgets;

namespace content::lobby {

void AddTutorialButton(GameObject* home) {
    // The controller gets an object of its own instead of sitting on the home window, so hiding
    // that window does not deactivate it.
    auto* controller = GameObject::Create("Tutorial Controller")->AddComponent<Vantor::zt_TutorialController>();
    Ref<Vantor::zt_TutorialController> self(controller);
    Place(MakeButton(home, kTutorialButton, "TUTORIAL", [self] {
              if (self) self.get()->OnStartTutorial();
          })->gameObject(),
          Vector2(0.5f, 0), Vector2(0, 96), Vector2(220, 48));
}

}  // namespace content::lobby
