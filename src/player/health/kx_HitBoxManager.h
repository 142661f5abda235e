#pragma once
// The hit boxes of a body (players and zombies) and the health they report to.

#include <vector>

#include "platform/animation/HumanBodyBones.h"
#include "platform/core/Engine.h"

namespace engine {
class Animator;
}

namespace Vantor {

class DamageData;
class kx_HitBoxBase;
class kx_PlayerHealthManagerBase;

class kx_HitBoxManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<kx_HitBoxBase>> hitBoxes;
    bool managerPerSegments = true;
    engine::Ref<kx_PlayerHealthManagerBase> healthManager;

    // Passes the hit to the health component; swallowed without one.
    void OnHit(DamageData& damageData, kx_HitBoxBase* hitBox);

    // Preparing the body (templates): one hit box per body bone that has a collider.
    void SetupHitboxes(engine::Animator* animator);
    void CreateHitBox(engine::HumanBodyBones bone, engine::Animator* animator);
};

}  // namespace Vantor
