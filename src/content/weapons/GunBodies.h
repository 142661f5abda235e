#pragma once
// What a gun looks like without a model: a box sized by its type (a ball for
// grenades), from the grip forwards along +Z, on a child object of its own,
// so that hiding the gun's renderers leaves the gun object itself alone.

#include "foundation/types/KitEnums.h"
#include "platform/core/GameObject.h"

namespace content::weapons {

inline constexpr const char* kGunBody = "Gun Body";

// Adds the body under `parent` on `parent`'s layer.
engine::GameObject* AddGunBody(engine::Transform& parent, Vantor::GunType type);

}  // namespace content::weapons
