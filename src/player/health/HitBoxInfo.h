#pragma once
// One body bone's hit box: the bone, its damage multiplier, its collider.

#include "platform/animation/HumanBodyBones.h"
#include "platform/core/Engine.h"

namespace engine {
class Collider;
}

namespace Vantor {

class HitBoxInfo {
public:
    engine::HumanBodyBones Bone = engine::HumanBodyBones::Hips;
    float DamageMultiplier = 1;
    engine::Ref<engine::Collider> collider;
};

}  // namespace Vantor
