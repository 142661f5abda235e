#pragma once
// The reference hub of a bot body: its brain, health, network, weapon and
// animation components, hit boxes, name plate, navigation agent, animator,
// the point others aim at, and every collider of the body.

#include <vector>

#include "platform/animation/Animator.h"
#include "player/kx_PlayerReferencesCommon.h"

namespace engine {
class NavMeshAgent;
}

namespace Vantor {

class kx_AIShooter;
class kx_AIShooterAttackBase;
class kx_AIShooterNetwork;
class kx_AIAnimationBase;
class kx_HitBoxManager;
class kx_NamePlateBase;
class kx_PlayerHealthManagerBase;

class kx_AIShooterReferences : public kx_PlayerReferencesCommon {
public:
    engine::Ref<kx_AIShooter> aiShooter;
    engine::Ref<kx_PlayerHealthManagerBase> shooterHealth;
    engine::Ref<kx_AIShooterNetwork> shooterNetwork;
    engine::Ref<kx_AIShooterAttackBase> shooterWeapon;
    engine::Ref<kx_AIAnimationBase> aiAnimation;
    engine::Ref<kx_HitBoxManager> hitBoxManager;
    engine::Ref<kx_NamePlateBase> namePlateDrawer;
    engine::Ref<engine::NavMeshAgent> Agent;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> botAimTarget;

    // The body's colliders, children and inactive ones included, gathered on first use.
    const std::vector<engine::Ref<engine::Collider>>& AllColliders() override;
    engine::Animator* PlayerAnimator() override { return animator.get(); }
    void SetPlayerAnimator(engine::Animator* a) override { animator = a; }
    // The configured aim transform, or the body's own.
    engine::Transform* BotAimTarget() override;
    void SetBotAimTarget(engine::Transform* target) override { botAimTarget = target; }
    Team PlayerTeam() const override;
    void IgnoreColliders(const std::vector<engine::Collider*>& list, bool ignore) override;
    bool IsDeath() override;

private:
    std::vector<engine::Ref<engine::Collider>> allColliders_;
    bool collidersGathered_ = false;
};

}  // namespace Vantor
