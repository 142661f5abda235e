#pragma once
// Ties the match flow's HUD events to the scene's HUD hub (kx_UIReferences):
// the hub binds it when made; each event goes to the one hub the scene
// look-up finds, as calls straight to the hub did.

namespace Vantor {

void BindMatchHud();

}  // namespace Vantor
