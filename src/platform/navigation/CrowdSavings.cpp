// Work the crowd's step leaves out (see CrowdSavings).
//
// Agents standing still sit out the crowd's step. For an agent held at speed 0
// that has stopped, has a complete path (or none) and no other agent within
// reach, the step would only compute again what it computed last time: no
// velocity wanted, no motion, the same corners from the same place. Such an
// agent's slot is marked out of the step and put back after it, with the
// clocks the step keeps for it advanced as the step would have; the other
// agents still see it as a neighbour to avoid. The step optimises the path
// topology of one agent a step, the one that has waited longest since its last
// turn; others due only wait on, so a standing agent sits out while it is due
// unless it is the one the step would pick.
//
// When no agent is left to step (none in the crowd, or every one sitting out)
// the step itself is left out, unless a path search may still be in the
// crowd's queue: the step works on those whether or not anyone waits for them,
// and a search left to run later would take the turn of the next ones asked for.

#include <algorithm>
#include <cmath>

#include <DetourCrowd.h>
#include <DetourPathQueue.h>

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationService.h"
#include "platform/navigation/detail/F3.h"

namespace engine {

using nav_detail::ToVec;

namespace {

// Detour's crowd queues an agent for the optimisation of its path's topology
// once this much time has passed since the last one, and takes one a step.
constexpr float kTopologyOptimisationDue = 0.5f;
// Full steps an agent must have stood in a row (its corners settled, a
// visibility shortcut taken on one of them) before it sits out.
constexpr int kStandSteps = 2;
// Clearance, beyond the radii and the other agent's motion in one step, from
// which another agent cannot push a standing one.
constexpr float kPushMargin = 0.1f;
// Steps with no search under way in the crowd's queue after which it holds
// none: a search done is kept for its caller this many steps, then dropped.
constexpr int kQueueSettles = 3;

bool Zero(const float* v) { return v[0] == 0 && v[1] == 0 && v[2] == 0; }
// Exactly the point kept (Vector3's == allows a little).
bool Same(const float* v, const Vector3& p) { return v[0] == p.x && v[1] == p.y && v[2] == p.z; }

}  // namespace

bool NavigationService::Standing(const NavMeshAgent& agent) const {
    if (agent.stoodSteps_ < std::max(kStandSteps, savings_.visibilityEvery + 1) || meshVersion_ != steppedVersion_)
        return false;
    const dtCrowdAgent* ag = crowd_->getAgent(agent.index_);
    if (!ag || !ag->active || ag->state != DT_CROWDAGENT_STATE_WALKING) return false;
    // Held at speed 0 with no velocity to sample, and nothing asked of the path finder.
    if (ag->params.maxSpeed != 0 || (ag->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) != 0 || ag->targetReplan)
        return false;
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
        // A path short of its target is planned again from time to time; the
        // agent the step picks for its topology optimisation takes that turn.
        if (ag->corridor.getLastPoly() != ag->targetRef) return false;
        if (ag == topologyPick_) return false;
    } else if (ag->targetState != DT_CROWDAGENT_TARGET_NONE) {
        return false;
    }
    if (!Zero(ag->vel) || !Zero(ag->dvel) || !Zero(ag->nvel)) return false;
    if (!Same(ag->npos, agent.stoodAt_) || !Same(ag->corridor.getTarget(), agent.stoodTarget_)) return false;
    // No other agent overlaps it by the end of the step.
    for (const Mover& other : movers_) {
        if (other.agent == ag) continue;
        const float reach = ag->params.radius + other.agent->params.radius + 2 * other.travel + kPushMargin;
        const float dx = other.agent->npos[0] - ag->npos[0], dz = other.agent->npos[2] - ag->npos[2];
        if (dx * dx + dz * dz <= reach * reach) return false;
    }
    return true;
}

void NavigationService::GatherMovers(float dt) {
    movers_.clear();
    topologyPick_ = nullptr;
    float longest = 0;
    for (int i = 0; i < crowd_->getAgentCount(); ++i) {
        const dtCrowdAgent* other = crowd_->getAgent(i);
        if (!other->active) continue;
        const float vx = other->vel[0], vz = other->vel[2];
        movers_.push_back({other, (std::sqrt(vx * vx + vz * vz) + other->params.maxAcceleration * dt) * dt});
        // The step's pick for the optimisation of its path's topology: of the
        // walking agents following a path that are due, in the crowd's order,
        // the first that has waited longest (its clock as the step advances it).
        if (other->state != DT_CROWDAGENT_STATE_WALKING || other->targetState == DT_CROWDAGENT_TARGET_NONE ||
            other->targetState == DT_CROWDAGENT_TARGET_VELOCITY ||
            (other->params.updateFlags & DT_CROWD_OPTIMIZE_TOPO) == 0)
            continue;
        const float waited = other->topologyOptTime + dt;
        if (waited >= kTopologyOptimisationDue && (!topologyPick_ || waited > longest)) {
            topologyPick_ = other;
            longest = waited;
        }
    }
}

void NavigationService::ParkStanding(float dt) {
    parked_.clear();
    // The crowd's agents and how far each may travel in the step, gathered once
    // for all the candidates (before any of them is marked out).
    GatherMovers(dt);
    if (!savings_.parkStanding) {
        lastParked_ = 0;
        return;
    }
    for (const auto& ref : stepAgents_) {
        const NavMeshAgent* a = ref.get();
        if (!a || a->isDestroying() || a->index_ < 0 || !Standing(*a)) continue;
        crowd_->getEditableAgent(a->index_)->state = DT_CROWDAGENT_STATE_INVALID;
        parked_.push_back(a->index_);
    }
    lastParked_ = static_cast<int>(parked_.size());
}

bool NavigationService::CrowdIdle() const {
    if (!savings_.skipIdleSteps || queueQuietSteps_ < kQueueSettles) return false;
    for (const Mover& m : movers_)
        if (m.agent->state == DT_CROWDAGENT_STATE_WALKING || m.agent->state == DT_CROWDAGENT_STATE_OFFMESH) return false;
    return true;
}

void NavigationService::WatchPathQueue() {
    // Every search in the queue was asked for by an agent that waits for it
    // after the step that queued it; one whose agent left or asked again stays.
    bool busy = false;
    for (const Mover& m : movers_) {
        const dtCrowdAgent* ag = m.agent;
        if (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
            ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE)
            busy = true;
        if (ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH &&
            std::find(searches_.begin(), searches_.end(), ag->targetPathqRef) == searches_.end())
            searches_.push_back(ag->targetPathqRef);
    }
    const dtPathQueue* queue = crowd_->getPathQueue();
    searches_.erase(std::remove_if(searches_.begin(), searches_.end(),
                                   [queue, &busy](unsigned ref) {
                                       const dtStatus status = queue->getRequestStatus(ref);
                                       if (dtStatusSucceed(status) || dtStatusFailed(status)) return true;
                                       busy = true;  // not started, or under way
                                       return false;
                                   }),
                    searches_.end());
    queueQuietSteps_ = busy ? 0 : queueQuietSteps_ + 1;
}

void NavigationService::UnparkStanding(float dt) {
    for (const int index : parked_) {
        dtCrowdAgent* ag = crowd_->getEditableAgent(index);
        ag->state = DT_CROWDAGENT_STATE_WALKING;
        ag->targetReplanTime += dt;
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && (ag->params.updateFlags & DT_CROWD_OPTIMIZE_TOPO) != 0)
            ag->topologyOptTime += dt;
    }
    // Who stands after a full step.
    for (const auto& ref : stepAgents_) {
        NavMeshAgent* a = ref.get();
        if (!a || a->isDestroying() || a->index_ < 0) continue;
        const dtCrowdAgent* ag = crowd_->getAgent(a->index_);
        if (!ag || !ag->active) continue;
        if (std::find(parked_.begin(), parked_.end(), a->index_) != parked_.end()) continue;
        const bool standing = ag->state == DT_CROWDAGENT_STATE_WALKING && ag->params.maxSpeed == 0 &&
                              Zero(ag->vel) && Zero(ag->dvel) && Zero(ag->nvel);
        if (!standing)
            a->stoodSteps_ = 0;
        else if (a->stoodSteps_ > 0 && Same(ag->npos, a->stoodAt_) && Same(ag->corridor.getTarget(), a->stoodTarget_))
            ++a->stoodSteps_;
        else
            a->stoodSteps_ = 1;
        a->stoodAt_ = ToVec(ag->npos);
        a->stoodTarget_ = ToVec(ag->corridor.getTarget());
    }
    parked_.clear();
    steppedVersion_ = meshVersion_;
}

void NavigationService::StepCrowd(float dt) {
    ParkStanding(dt);
    lastSkipped_ = CrowdIdle();
    if (!lastSkipped_) {
        crowd_->update(dt, nullptr);
        WatchPathQueue();
    }
    UnparkStanding(dt);
    // Both point into the crowd's slots: kept no longer than the step.
    movers_.clear();
    topologyPick_ = nullptr;
}

}  // namespace engine
