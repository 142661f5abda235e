#pragma once
// What the event bus's pick-up event carries to the collecting player's gun
// manager: the gun id, the pickup object and its ammunition.

#include <cstdint>

#include "platform/core/Engine.h"

namespace Vantor {

class GunPickUpData {
public:
    std::int32_t ID = 0;
    engine::Ref<engine::GameObject> ItemObject;
    std::int32_t Clips = 0;    // spare, in the game's ammunition unit
    std::int32_t Bullets = 0;  // in the magazine
};

}  // namespace Vantor
