#pragma once
// A level volume that makes a zombie play an animation when it walks in (a
// jump over a barricade): the animator trigger, its length and the direction
// (in the volume's own space) the zombie faces meanwhile.

#include <string>

#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"

namespace Vantor {

class kx_ZombieAnimationTrigger : public engine::Behaviour {
public:
    std::string animationToTrigger = "JumpOverBarricade";
    float animationLength = 1.2f;
    engine::Vector3 lookDirection{0, 0, 1};
};

}  // namespace Vantor
