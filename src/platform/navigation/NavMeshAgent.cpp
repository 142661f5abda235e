/*
 * Gives an agent component its public face over the Detour crowd: state is read live from the
 * crowd slot at index_, and requests are written back to that slot or handed to the navigation
 * service. SetDestination snaps a point to the mesh and starts the path; pathPending, hasPath,
 * pathStatus and remainingDistance then combine the slot's target state with hasTarget_ and
 * arrived_. The simulated position lies on the mesh while the object sits baseOffset_ above it, so
 * methods crossing between the two add or subtract that offset. Without an active slot, queries
 * fall back to neutral values or the object's transform.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <limits>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationService.h"
#include "platform/navigation/detail/F3.h"
#include "platform/navigation/detail/NearestPoly.h"

namespace engine {

using nav_detail::F3;
using nav_detail::ToVec;

namespace {

NavigationService* Service() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindService<NavigationService>() : nullptr;
}

// Null for a negative index or an inactive slot as well as for no service or crowd, so callers
// need one check. The pointer leads into the crowd's own slot, hence it is looked up on each call
// and not kept.
const dtCrowdAgent* CrowdAgent(int index) {
    NavigationService* s = Service();
    if (!s || !s->crowd() || index < 0) return nullptr;
    const dtCrowdAgent* ag = s->crowd()->getAgent(index);
    return ag && ag->active ? ag : nullptr;
}

}  // namespace

NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::OnEnable() { Engine::Current().GetService<NavigationService>().Add(*this); }

// Goes through Service() because the engine or the service may already be gone at this point, in
// which case there is nothing to leave.
void NavMeshAgent::OnDisable() {
    if (NavigationService* s = Service()) s->Remove(*this);
}

void NavMeshAgent::SetAreaMask(int mask) {
    areaMask_ = mask;
    Changed();
}

bool NavMeshAgent::isOnNavMesh() const { return CrowdAgent(index_) != nullptr; }

bool NavMeshAgent::SetDestination(const Vector3& target) {
    NavigationService* s = Service();
    if (!s || !s->crowd() || index_ < 0) {
        Debug::LogError("SetDestination can only be called on an active agent that has been placed on a NavMesh.");
        return false;
    }
    dtPolyRef ref = 0;
    F3 snapped;
    // The same point asked for again, on the same mesh with the same areas, snaps where it snapped before.
    if (askedVersion_ == s->meshVersion() && askedMask_ == areaMask_ && askedTarget_.x == target.x &&
        askedTarget_.y == target.y && askedTarget_.z == target.z) {
        // The components were compared exactly because Vector3's == accepts points up to 1e-5
        // apart, which could reuse the snap of a slightly different target.
        ref = static_cast<dtPolyRef>(askedRef_);
        snapped = F3(askedSnapped_);
    } else {
        std::uint64_t found = 0;
        Vector3 at;
        if (!s->SnapDestination(areaMask_, target, found, at)) return false;
        ref = static_cast<dtPolyRef>(found);
        snapped = F3(at);
        // Stored only after a successful snap, so a target that failed is searched for again on
        // the next call.
        askedVersion_ = s->meshVersion();
        askedMask_ = areaMask_;
        askedTarget_ = target;
        askedRef_ = ref;
        askedSnapped_ = snapped.vec();
    }
    // The full crowd request is made only when MoveTargetNear declines. If both do, the earlier
    // destination_ and flags stay as they were.
    if (!s->MoveTargetNear(*this, ref, snapped.data()) && !s->crowd()->requestMoveTarget(index_, ref, snapped.data()))
        return false;
    destination_ = snapped.vec();
    hasTarget_ = true;
    arrived_ = false;
    paramsDirty_ = true;
    return true;
}

// A planned replan counts as pending even while the target state is valid, so this and hasPath can
// both be true.
bool NavMeshAgent::pathPending() const {
    const dtCrowdAgent* ag = CrowdAgent(index_);
    if (!ag || !hasTarget_ || arrived_) return false;
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH || ag->targetReplan;
}

bool NavMeshAgent::hasPath() const {
    const dtCrowdAgent* ag = CrowdAgent(index_);
    return ag && hasTarget_ && !arrived_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    const dtCrowdAgent* ag = CrowdAgent(index_);
    if (!ag || !hasTarget_ || ag->targetState == DT_CROWDAGENT_TARGET_FAILED) return NavMeshPathStatus::PathInvalid;
    return ag->partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

// Infinity while a path is pending keeps a "close enough" test from passing early. Corners
// (0,0,0), (3,0,0), (3,0,4) give 3 + 4 = 7; fewer than two corners give 0.
float NavMeshAgent::remainingDistance() const {
    if (!hasTarget_ || arrived_) return 0;
    if (pathPending()) return std::numeric_limits<float>::infinity();
    NavigationService* s = Service();
    thread_local std::vector<Vector3> corners;  // asked for every frame by every bot: no allocation each time
    if (!s || !s->AgentCorners(*this, corners)) return 0;
    float d = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) d += Vector3::Distance(corners[i - 1], corners[i]);
    return d;
}

Vector3 NavMeshAgent::steeringTarget() const {
    const dtCrowdAgent* ag = CrowdAgent(index_);
    if (!ag) return transform()->position();
    if (ag->ncorners > 0) return ToVec(ag->cornerVerts);
    return ToVec(ag->npos);
}

void NavMeshAgent::ResetPath() {
    NavigationService* s = Service();
    if (s && s->crowd() && index_ >= 0) s->crowd()->resetMoveTarget(index_);
    hasTarget_ = false;
    arrived_ = false;
}

NavMeshPath NavMeshAgent::path() const {
    NavMeshPath p;
    NavigationService* s = Service();
    if (s && s->AgentCorners(*this, p.corners)) p.status = pathStatus();
    return p;
}

// Starts from the mesh point under the object: at height 1.5 with baseOffset_ 0.5, the search
// begins at 1.0.
bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& p) const {
    return NavMesh::CalculatePath(nextPosition() - Vector3::up() * baseOffset_, target, areaMask_, p);
}

Vector3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* ag = CrowdAgent(index_);
    return ag ? ToVec(ag->vel) : Vector3::zero();
}

// nvel is the velocity wanted after obstacle avoidance; vel, used by velocity(), is what
// acceleration limits allowed.
Vector3 NavMeshAgent::desiredVelocity() const {
    const dtCrowdAgent* ag = CrowdAgent(index_);
    return ag ? ToVec(ag->nvel) : Vector3::zero();
}

Vector3 NavMeshAgent::nextPosition() const {
    const dtCrowdAgent* ag = CrowdAgent(index_);
    return ag ? ToVec(ag->npos) + Vector3::up() * baseOffset_ : transform()->position();
}

// baseOffset_ cancels out: with the slot at height 1, an offset of 0.5 and p at 1.5, Move gets a
// zero height change.
void NavMeshAgent::SetNextPosition(const Vector3& p) { Move(p - nextPosition()); }

void NavMeshAgent::Move(const Vector3& offset) {
    NavigationService* s = Service();
    if (!s || !s->crowd() || index_ < 0) return;
    dtCrowdAgent* ag = s->crowd()->getEditableAgent(index_);
    if (!ag || !ag->active) return;
    const F3 target(ToVec(ag->npos) + offset);
    // The corridor slides along the surface and may stop short of the target, so npos is taken
    // from its result to keep the two in agreement.
    ag->corridor.movePosition(target.data(), s->query(), s->crowd()->getFilter(ag->params.queryFilterType));
    const float* now = ag->corridor.getPos();
    ag->npos[0] = now[0];
    ag->npos[1] = now[1];
    ag->npos[2] = now[2];
    // The cached nearby walls belong to the old place; clearing them makes the crowd gather them
    // afresh.
    ag->boundary.reset();
    if (updatePosition_) {
        transform()->SetPosition(ToVec(ag->npos) + Vector3::up() * baseOffset_);
        // Read back from the transform so that lastWritten_ matches what it reports, rounding
        // included.
        lastWritten_ = transform()->position();
    }
}

// Unlike Move, this does not require a crowd slot, so an agent still off the mesh is passed on to
// Place too.
bool NavMeshAgent::Warp(const Vector3& position) {
    NavigationService* s = Service();
    if (!s || !s->crowd()) return false;
    return s->Place(*this, position);
}

}  // namespace engine
