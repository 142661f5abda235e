#pragma once
// A zombie's answers to the common reference hub: its animator, its own
// transform as the aim point, all its colliders; no team, never a team
// mate, and (for the hub's callers) never dead.

#include <vector>

#include "player/kx_PlayerReferencesCommon.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Collider.h"

namespace Vantor {

class kx_ZombieAIReferences : public kx_PlayerReferencesCommon {
public:
    const std::vector<engine::Ref<engine::Collider>>& AllColliders() override;
    engine::Animator* PlayerAnimator() override;
    void SetPlayerAnimator(engine::Animator* animator) override { m_playerAnimator = animator; }
    engine::Transform* BotAimTarget() override;
    void SetBotAimTarget(engine::Transform* target) override { m_botAimTarget = target; }
    Team PlayerTeam() const override { return Team::None; }
    bool IsTeamMate() const { return false; }
    bool IsDeath() override { return false; }
    void IgnoreColliders(const std::vector<engine::Collider*>& list, bool ignore) override;
    engine::net::NetworkView* View();

private:
    engine::Ref<engine::Animator> m_playerAnimator;
    engine::Ref<engine::Transform> m_botAimTarget;
    std::vector<engine::Ref<engine::Collider>> m_allColliders;
    engine::Ref<engine::net::NetworkView> view_;
};

}  // namespace Vantor
