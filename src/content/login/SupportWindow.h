#pragma once
// The player's support window of the sign-in scene, sliding in from the right edge.

#include "platform/core/Engine.h"

namespace Vantor {
class kx_Signwell;
}

namespace content::login {

void BuildSupportWindow(engine::GameObject* canvas, Vantor::kx_Signwell* controller);

}  // namespace content::login
