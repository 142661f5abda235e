// How the brain moves and turns its body: destinations for the navigation
// agent, speeds, the look point and the body's yaw, the line of sight.

#include <cmath>

#include "modes/bots/kx_AIMananger.h"
#include "modes/bots/kx_AIShooterAgent.h"
#include "platform/animation/Animator.h"
#include "platform/math/Quaternion.h"
#include "platform/math/QuaternionYaw.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace Vantor {

bool kx_AIShooterAgent::HasPath() const {
    const engine::NavMeshAgent* agent = m_agent.get();
    return agent && agent->enabled() && agent->hasPath();
}

bool kx_AIShooterAgent::PathComplete() const {
    const engine::NavMeshAgent* agent = m_agent.get();
    return agent && agent->enabled() && agent->pathStatus() == engine::NavMeshPathStatus::PathComplete;
}

void kx_AIShooterAgent::SetSpeed(float speed) {
    engine::NavMeshAgent* agent = m_agent.get();
    if (!agent) return;
    const engine::Animator* animator = Anim.get();
    // While the animator's flag is set the speed is 2, whatever the caller asked for; without an
    // animator the caller's speed stands.
    agent->SetSpeed(animator && animator->GetBool(animationHash[0]) ? 2 : speed);
}

// Running needs a target strictly beyond mediumRange; otherwise the bot walks. The animator's
// override in SetSpeed still wins over both.
void kx_AIShooterAgent::DetermineSpeedBaseOnRange() {
    SetSpeed(Target && CachedTargetDistance() > Soldier().mediumRange ? Soldier().runSpeed : Soldier().walkSpeed);
}

void kx_AIShooterAgent::SetDestination(const engine::Vector3& position, float stoppingDistance, bool rateLimited) {
    // lastDestinationTime starts at -1000, so the first order passes. After an order at time 10, a
    // rate-limited one at 11.5 is dropped together with its stopping distance, and one at 12 goes
    // through.
    if (rateLimited && time - lastDestinationTime < 2) return;
    engine::NavMeshAgent* agent = m_agent.get();
    if (!agent || !agent->enabled()) return;
    agent->SetStoppingDistance(stoppingDistance);
    // StopAgent leaves the agent stopped, so the stop must be lifted here or the body would stand
    // still with a new destination.
    agent->SetIsStopped(false);
    agent->SetDestination(position);
    lastDestinationTime = time;
}

void kx_AIShooterAgent::StopAgent() {
    engine::NavMeshAgent* agent = m_agent.get();
    if (agent && agent->enabled()) agent->SetIsStopped(true);
}

void kx_AIShooterAgent::SetLookAtState(AILookAt state) {
    if (LookingAt == state) return;
    // From PathToTarget the look may not return to the target while an obstacle hides it; the
    // other states may switch to it at once.
    if (state == AILookAt::Target && LookingAt == AILookAt::PathToTarget && ObstacleBetweenTarget) return;
    LookingAt = state;
    forceUpdateRotation = true;
}

void kx_AIShooterAgent::TriggerFire(kx_AIShooterAttackBase::FireReason reason) {
    // A bot that looks along its path turns to its target before firing; the forced update spares
    // it the wait for LookAtControl's next due frame.
    if (LookingAt == AILookAt::Path && Target) {
        LookingAt = AILookAt::Target;
        forceUpdateRotation = true;
    }
    if (kx_AIShooterAttackBase* weapon = AIWeapon.get()) weapon->Fire(reason);
}

void kx_AIShooterAgent::CorrectLookAt() { SetLookAtState(AILookAt::PathToTarget); }

void kx_AIShooterAgent::LookAtControl() {
    const kx_AIMananger* manager = kx_AIMananger::Instance();
    // A count of zero or less falls back to 50, which also keeps the modulo below from dividing by
    // zero. With 50, unforced updates come at frames 50, 100, 150.
    const int every = manager && manager->updateBotsLookAtEach > 0 ? manager->updateBotsLookAtEach : 50;
    engine::Transform* body = transform();
    if (forceUpdateRotation || engine::Time::frameCount() % every == 0) {
        engine::Vector3 look;
        if (!Target && LookingAt != AILookAt::HitDirection) LookingAt = AILookAt::Path;
        if (LookingAt == AILookAt::Target && Target) {
            look = TargetPosition() + engine::Vector3{0, 0.22f, 0};
        } else if (LookingAt == AILookAt::HitDirection) {
            look = LastHitDirection;
        } else {
            look = body->position() + body->forward();
            if (const engine::NavMeshAgent* agent = m_agent.get(); agent && agent->enabled()) {
                const engine::NavMeshPath path = agent->path();
                // Corner 0 is where the path starts, so the bot looks at corner 1, the next bend;
                // a path of one corner leaves only that one.
                if (path.corners.size() > 1)
                    look = path.corners[1];
                else if (!path.corners.empty())
                    look = path.corners[0];
            }
            look.y = body->position().y + 0.2f;
        }
        if (engine::Vector3::Distance(look, body->position()) < 3)
            if (engine::Transform* head = headBoneReference.get()) look.y = head->position().y;
        SetLookAtPosition(look);
        const engine::Vector3 direction = look - body->position();
        SetLookAtDirection(direction);
        const engine::Vector3 euler = body->rotation().eulerAngles();
        const engine::Vector3 flat{direction.x, 0, direction.z};
        // A look point straight above or below the body gives no heading, so the current yaw is
        // kept. Pitch and roll come from the body: the look point only turns it around the
        // vertical axis.
        const float yaw = flat.sqrMagnitude() > 1e-8f ? engine::EulerYaw(engine::Quaternion::LookRotation(flat)) : euler.y;
        localRotation = engine::Vector3{euler.x, yaw, euler.z};
        forceUpdateRotation = false;
    }
    // The aimed rotation changes only with a new look point: its quaternion is kept until then.
    // (compared exactly: the vectors' == forgives 1e-5)
    if (!turnGoalKnown_ || localRotation.x != turnGoalEuler_.x || localRotation.y != turnGoalEuler_.y ||
        localRotation.z != turnGoalEuler_.z) {
        turnGoal_ = engine::Quaternion::Euler(localRotation);
        turnGoalEuler_ = localRotation;
        turnGoalKnown_ = true;
    }
    // Runs on each call, also when the look point is unchanged, so the turn goes on between
    // updates. With delta 0.02 and a smoothing of 5, a call covers a tenth of the remaining turn.
    body->SetRotation(engine::Quaternion::Slerp(body->rotation(), turnGoal_, delta * Soldier().rotationSmoothing));
}

void kx_AIShooterAgent::CheckVision() {
    engine::Transform* target = Target.get();
    if (!target) {
        ObstacleBetweenTarget = false;
        return;
    }
    engine::Transform* body = transform();
    const float side = engine::Vector3::Dot(target->position() - body->position(), body->right());
    playerInFront = side > -2 && side < 2;
    const engine::Vector3 from = AIWeapon ? AIWeapon.get()->GetFirePosition() : body->position();
    bool blocked = false;
    if (engine::Physics::Linecast(from, TargetPosition(), obstacleRay, ObstaclesLayer,
                                  engine::QueryTriggerInteraction::Ignore)) {
        engine::Transform* hit = obstacleRay.transform();
        blocked = !(hit && hit->root()->gameObject()->CompareTag("Player"));
        // The bot's own body and the target's never block the view of it.
        if (hit && (hit->root() == body->root() || hit->root() == target->root())) blocked = false;
    }
    ObstacleBetweenTarget = blocked;
    const bool inSight = !blocked;
    // Only a change of sight acts, so CorrectLookAt is not scheduled again on each check. It turns
    // the look to PathToTarget three seconds later, unless sight is lost while following.
    if (inSight != wasTargetInSight) {
        if (inSight && CachedTargetDistance() > 5)
            Invoke("CorrectLookAt", 3);
        else if (!inSight && AgentState == AIAgentState::Following)
            CancelInvoke("CorrectLookAt");
    }
    wasTargetInSight = inSight;
}

}  // namespace Vantor
