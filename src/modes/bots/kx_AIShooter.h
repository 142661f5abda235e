#pragma once
// A bot as the rest of the game talks to it: its team, target, state, where
// it looks, its navigation agent and its reference hub. The brain
// (kx_AIShooterAgent) is the one implementation.

#include <string>

#include "foundation/update/kx_Behaviour.h"
#include "modes/bots/AIEnums.h"
#include "platform/math/Vector3.h"
#include "platform/navigation/NavMeshAgent.h"

namespace Vantor {

class kx_AIShooterReferences;

class kx_AIShooter : public kx_Behaviour {
    KX_BEHAVIOUR(kx_AIShooter)
public:
    AIAgentState AgentState = AIAgentState::Idle;
    // What the bot aims at (the target's aim transform), or none.
    engine::Ref<engine::Transform> Target;
    AILookAt LookingAt = AILookAt::Path;
    bool isDeath = false;
    Team AITeam = Team::None;
    bool FocusOnSingleTarget = false;

    // The point of this bot that others aim at.
    virtual engine::Transform* AimTarget() const { return m_aimTarget.get(); }
    virtual void SetAimTarget(engine::Transform* target) { m_aimTarget = target; }
    virtual float CachedTargetDistance() const = 0;
    virtual void SetCachedTargetDistance(float distance) = 0;
    virtual engine::NavMeshAgent* Agent() const { return m_agent.get(); }
    virtual void SetAgent(engine::NavMeshAgent* agent) { m_agent = agent; }
    virtual void Init() = 0;
    virtual void OnDeath() {}
    virtual void CheckTargets() {}
    virtual void Respawn() = 0;
    virtual void UpdateTargetList() = 0;
    virtual void OnGetHit(const engine::Vector3& direction) = 0;
    // The target's position (world origin without one).
    virtual engine::Vector3 TargetPosition();
    virtual engine::Vector3 LookAtDirection() const { return m_lookAtDirection; }
    virtual void SetLookAtDirection(const engine::Vector3& v) { m_lookAtDirection = v; }
    virtual engine::Vector3 LookAtPosition() const { return m_lookAtPosition; }
    virtual void SetLookAtPosition(const engine::Vector3& v) { m_lookAtPosition = v; }

    const std::string& AIName() const { return m_aiName; }
    // Also renames the body's object.
    void SetAIName(const std::string& name);

    // The body's reference hub, looked up on first use.
    kx_AIShooterReferences* References();

    // The bot plays on the local player's team in a mode with teams.
    bool isTeamMate();

protected:
    engine::Ref<engine::Transform> m_aimTarget;
    engine::Ref<engine::NavMeshAgent> m_agent;
    engine::Ref<kx_AIShooterReferences> m_references;
    std::string m_aiName;
    engine::Vector3 m_lookAtDirection;
    engine::Vector3 m_lookAtPosition;
};

}  // namespace Vantor
