#pragma once
// The first-person arms without a model: two forearms with hands reaching
// from below the view to the weapon's grip and fore-end, in the space of the
// head (origin at the eyes, looking along +Z).

#include <memory>

#include "platform/render/Mesh.h"

namespace content::player {

std::shared_ptr<const engine::Mesh> FirstPersonArmsMesh();

}  // namespace content::player
