#pragma once
// The reference hub every body with a team shares (players, bots, zombies):
// its colliders, its animator, the point bots aim at, its team, death.

#include <vector>

#include "foundation/types/KitEnums.h"
#include "platform/core/Engine.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

namespace Vantor {

class kx_PlayerReferencesCommon : public engine::Behaviour {
public:
    virtual const std::vector<engine::Ref<engine::Collider>>& AllColliders() = 0;
    virtual engine::Animator* PlayerAnimator() = 0;
    virtual void SetPlayerAnimator(engine::Animator* animator) = 0;
    virtual engine::Transform* BotAimTarget() = 0;
    virtual void SetBotAimTarget(engine::Transform* target) = 0;
    virtual Team PlayerTeam() const = 0;
    virtual void IgnoreColliders(const std::vector<engine::Collider*>& list, bool ignore) = 0;
    virtual bool IsDeath() = 0;
};

}  // namespace Vantor
