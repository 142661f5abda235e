#include "platform/navigation/NavigationService.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/detail/F3.h"
#include "platform/navigation/detail/NearestPoly.h"

namespace engine {

using nav_detail::F3;
using nav_detail::ToVec;

namespace {

constexpr int kMaxCorners = 256;
// Corners asked for first when only a short distance matters: most paths end
// within them, and when one does not its first corners already add up to more.
constexpr int kNearCorners = 4;
// An agent this close to the end of its path has arrived.
constexpr float kArrivedDistance = 0.05f;
// How far a path's end corner may lie from its corridor's end (a point on an
// edge of the last polygon, placed on it again).
constexpr float kEndRounding = 0.01f;
// Destination snaps kept within one step.
constexpr std::size_t kMaxStepSnaps = 64;

bool Alive(const NavMeshAgent* a) { return a && !a->isDestroying(); }

}  // namespace

void NavigationService::CrowdDeleter::operator()(dtCrowd* c) const { dtFreeCrowd(c); }
void NavigationService::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }

NavigationService::NavigationService(Engine& engine) : EngineService(engine) {}

NavigationService::~NavigationService() {
    // Agents may outlive the service, so none may keep an index into a crowd that is about to be
    // freed.
    for (auto& ref : agents_)
        if (NavMeshAgent* a = ref.get()) a->index_ = -1;
    crowd_.reset();
    query_.reset();
}

void NavigationService::SetData(std::shared_ptr<NavMeshData> data) {
    for (auto& ref : agents_)
        if (NavMeshAgent* a = ref.get()) a->index_ = -1;
    crowd_.reset();
    query_.reset();
    closedPolys_.clear();
    ++meshVersion_;
    data_ = std::move(data);
    if (!data_) return;
    query_.reset(dtAllocNavMeshQuery());
    if (!query_ || dtStatusFailed(query_->init(data_->mesh(), 65535))) {
        Debug::LogError("NavMesh: cannot create the query object");
        query_.reset();
        data_.reset();
        return;
    }
    RebuildCrowd(std::max(capacity_, 64));
}

void NavigationService::Filter(int areaMask, dtQueryFilter& out) const {
    // Detour lets a polygon through when its flags share a bit with the include flags. Mask 5
    // keeps bits 0 and 2, Walkable and Jump; AllAreas (-1) becomes 0xffff.
    out.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu));
    out.setExcludeFlags(0);
}

int NavigationService::SetPolygonsEnabled(const Bounds& box, bool enabled) {
    if (!data_ || !data_->mesh()) return 0;
    dtNavMesh& mesh = *data_->mesh();
    const Vector3 lo = box.min(), hi = box.max();
    int changed = 0;
    const dtNavMesh& view = mesh;
    for (int t = 0; t < view.getMaxTiles(); ++t) {
        const dtMeshTile* tile = view.getTile(t);
        if (!tile || !tile->header) continue;
        const dtPolyRef base = view.getPolyRefBase(tile);
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            if (poly.getType() != DT_POLYTYPE_GROUND || poly.vertCount == 0) continue;
            float pmin[3] = {FLT_MAX, FLT_MAX, FLT_MAX}, pmax[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
            for (int v = 0; v < poly.vertCount; ++v) {
                const float* p = &tile->verts[poly.verts[v] * 3];
                for (int k = 0; k < 3; ++k) {
                    pmin[k] = std::min(pmin[k], p[k]);
                    pmax[k] = std::max(pmax[k], p[k]);
                }
            }
            // Detour's vectors are the engine's (x, y, z).
            if (pmax[0] < lo.x || pmin[0] > hi.x || pmax[1] < lo.y || pmin[1] > hi.y || pmax[2] < lo.z ||
                pmin[2] > hi.z)
                continue;
            const dtPolyRef ref = base | static_cast<dtPolyRef>(i);
            auto it = closedPolys_.find(ref);
            if (!enabled && it == closedPolys_.end()) {
                closedPolys_[ref] = poly.flags;
                mesh.setPolyFlags(ref, 0);
                ++changed;
            } else if (enabled && it != closedPolys_.end()) {
                mesh.setPolyFlags(ref, it->second);
                closedPolys_.erase(it);
                ++changed;
            }
        }
    }
    if (changed > 0) ++meshVersion_;
    return changed;
}

// Writes half extents. A radius of 0.5 and a height of 2 give 1, 2, 1; a radius of 0.8 widens the
// sides to 1.6.
void NavigationService::SnapExtents(float out[3]) const {
    const float r = data_ ? data_->settings().agentRadius : 0.5f;
    const float h = data_ ? data_->settings().agentHeight : 2.0f;
    out[0] = out[2] = std::max(2 * r, 1.0f);
    out[1] = std::max(h, 2.0f);
}

void NavigationService::RebuildCrowd(int capacity) {
    crowd_.reset(dtAllocCrowd());
    searches_.clear();
    queueQuietSteps_ = 0;
    capacity_ = capacity;
    maxRadius_ = 2.0f;
    for (auto& ref : agents_)
        if (NavMeshAgent* a = ref.get()) maxRadius_ = std::max(maxRadius_, a->radius());
    if (!crowd_ || !crowd_->init(capacity_, maxRadius_, data_->mesh())) {
        Debug::LogError("NavMesh: cannot create the agent crowd");
        crowd_.reset();
        return;
    }
    // Avoidance quality levels: Low, Medium, Good, High.
    const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
    for (int i = 0; i < 4; ++i) {
        dtObstacleAvoidanceParams p = *crowd_->getObstacleAvoidanceParams(0);
        p.velBias = 0.5f;
        p.adaptiveDivs = divs[i];
        p.adaptiveRings = rings[i];
        p.adaptiveDepth = depth[i];
        crowd_->setObstacleAvoidanceParams(i, &p);
    }
    filterMasks_.clear();
    FilterSlot(NavAreas::AllAreas);
    auto agents = agents_;
    for (auto& ref : agents) {
        NavMeshAgent* a = ref.get();
        if (!Alive(a)) continue;
        a->index_ = -1;
        Place(*a, a->transform()->position() - Vector3::up() * a->baseOffset());
    }
}

// Agents with equal masks share a slot, and slots stay taken until the next rebuild. Once the
// crowd's slots run out, a new mask gets slot 0, which is AllAreas.
int NavigationService::FilterSlot(int areaMask) {
    for (std::size_t i = 0; i < filterMasks_.size(); ++i)
        if (filterMasks_[i] == areaMask) return static_cast<int>(i);
    if (!crowd_ || filterMasks_.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) return 0;
    const int slot = static_cast<int>(filterMasks_.size());
    filterMasks_.push_back(areaMask);
    Filter(areaMask, *crowd_->getEditableFilter(slot));
    return slot;
}

namespace {
// The speed is a parameter of its own so that callers can hold an agent still with 0 while its
// speed setting stays as it is.
dtCrowdAgentParams ParamsOf(const NavMeshAgent& a, float speed, int filter) {
    dtCrowdAgentParams p{};
    p.radius = std::max(a.radius(), 0.01f);
    p.height = a.height();
    p.maxAcceleration = a.acceleration();
    p.maxSpeed = speed;
    // Both ranges grow with the radius: 0.5 gives 6 here and 15 for the path optimization.
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (a.obstacleAvoidanceType() != ObstacleAvoidanceType::None) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    // Values 1 to 4 select the four sets filled by RebuildCrowd. The clamp keeps the index in
    // range for None too, where it has no effect because the avoidance flag is left out.
    p.obstacleAvoidanceType =
        static_cast<unsigned char>(std::clamp(static_cast<int>(a.obstacleAvoidanceType()) - 1, 0, 3));
    p.separationWeight = 2;
    p.queryFilterType = static_cast<unsigned char>(filter);
    return p;
}
}  // namespace

void NavigationService::Add(NavMeshAgent& agent) {
    for (auto& ref : agents_)
        if (ref.get() == &agent) return;
    // Registered before anything can fail, so that an agent without a mesh or a place is tried
    // again at the next rebuild. The rebuild below also relies on it to place this agent.
    agents_.emplace_back(&agent);
    if (!crowd_) {
        Debug::LogWarning("Failed to create agent because there is no valid NavMesh");
        return;
    }
    if (agent.radius() > maxRadius_) {
        RebuildCrowd(capacity_);
        return;
    }
    Place(agent, agent.transform()->position() - Vector3::up() * agent.baseOffset());
}

// Also drops references whose agent is gone.
void NavigationService::Remove(NavMeshAgent& agent) {
    if (crowd_ && agent.index_ >= 0) crowd_->removeAgent(agent.index_);
    agent.index_ = -1;
    agents_.erase(std::remove_if(agents_.begin(), agents_.end(),
                                 [&](const Ref<NavMeshAgent>& r) { return !r || r.get() == &agent; }),
                  agents_.end());
}

bool NavigationService::Place(NavMeshAgent& agent, const Vector3& position) {
    if (!crowd_ || !query_) return false;
    dtQueryFilter filter;
    Filter(agent.areaMask(), filter);
    float extents[3];
    SnapExtents(extents);
    dtPolyRef ref = 0;
    F3 snapped;
    if (!data_ || !nav_detail::FindNearestPoly(*query_, *data_, F3(position).data(), extents, filter, ref,
                                               snapped.data())) {
        Debug::LogWarningFormat("Failed to create agent '{0}' because it is not close enough to the NavMesh",
                                agent.gameObject()->name());
        if (agent.index_ >= 0) crowd_->removeAgent(agent.index_);
        agent.index_ = -1;
        return false;
    }
    if (agent.index_ >= 0) crowd_->removeAgent(agent.index_);
    agent.filter_ = FilterSlot(agent.areaMask());
    const dtCrowdAgentParams params = ParamsOf(agent, agent.isStopped() ? 0 : agent.speed(), agent.filter_);
    int index = crowd_->addAgent(snapped.data(), &params);
    if (index < 0) {
        agent.index_ = -1;
        RebuildCrowd(capacity_ * 2);  // places every agent again, this one included
        return agent.index_ >= 0;
    }
    agent.index_ = index;
    agent.paramsDirty_ = false;
    agent.stoodSteps_ = 0;
    const Vector3 at = snapped.vec() + Vector3::up() * agent.baseOffset();
    if (agent.updatePosition()) agent.transform()->SetPosition(at);
    agent.lastWritten_ = agent.transform()->position();
    if (agent.hasTarget_ && !agent.arrived_) agent.SetDestination(agent.destination_);
    return true;
}

void NavigationService::ApplyParams(NavMeshAgent& agent) {
    if (!crowd_ || agent.index_ < 0) return;
    if (agent.radius() > maxRadius_) {
        RebuildCrowd(capacity_);
        return;
    }
    agent.filter_ = FilterSlot(agent.areaMask());
    bool stop = agent.isStopped();
    if (!stop && agent.hasTarget_ && agent.stoppingDistance() > 0 && !agent.pathPending())
        stop = RemainingWithin(agent, agent.stoppingDistance());
    const dtCrowdAgentParams params = ParamsOf(agent, stop ? 0 : agent.speed(), agent.filter_);
    crowd_->updateAgentParameters(agent.index_, &params);
    agent.paramsDirty_ = false;
}

bool NavigationService::MoveTargetNear(NavMeshAgent& agent, std::uint64_t polyRef, const float target[3]) {
    if (!crowd_ || !query_ || agent.index_ < 0 || !agent.hasTarget_ || agent.arrived_) return false;
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.index_);
    if (!ag || !ag->active || ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->targetReplan || ag->partial ||
        ag->corridor.getPathCount() < 1)
        return false;
    const Vector3 to = ToVec(target);
    if (Vector3::Distance(agent.destination_, to) > kRetargetDistance) return false;
    if (!ag->corridor.moveTargetPosition(target, query_.get(), crowd_->getFilter(ag->params.queryFilterType)))
        return false;
    // Short of the point (a wall, or too many polygons between): a new path after all.
    // The corridor's end moved on the way is replaced by that path.
    const float* reached = ag->corridor.getTarget();
    if (Vector3::Distance(ToVec(reached), to) > 1e-3f || ag->corridor.getLastPoly() != polyRef) return false;
    ag->targetRef = static_cast<dtPolyRef>(polyRef);
    ag->targetPos[0] = target[0];
    ag->targetPos[1] = target[1];
    ag->targetPos[2] = target[2];
    return true;
}

bool NavigationService::SnapDestination(int areaMask, const Vector3& target, std::uint64_t& polyRef,
                                        Vector3& snapped) {
    polyRef = 0;
    if (!query_ || !data_) return false;
    if (snapsVersion_ != meshVersion_) {
        stepSnaps_.clear();
        snapsVersion_ = meshVersion_;
    }
    // Bit for bit the same point (a -0 and a 0 are told apart: the search may answer them apart).
    const auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (const Snap& s : stepSnaps_) {
        if (s.areaMask != areaMask || !same(s.target.x, target.x) || !same(s.target.y, target.y) ||
            !same(s.target.z, target.z))
            continue;
        ++snapsReused_;
        polyRef = s.polyRef;
        snapped = s.snapped;
        return s.found;
    }
    dtQueryFilter filter;
    Filter(areaMask, filter);
    float extents[3];
    SnapExtents(extents);
    dtPolyRef ref = 0;
    F3 at;
    const bool found = nav_detail::FindNearestPoly(*query_, *data_, F3(target).data(), extents, filter, ref, at.data());
    if (found) {
        polyRef = ref;
        snapped = at.vec();
    }
    // A step's agents ask for a few points; past a screenful the list starts over.
    if (stepSnaps_.size() >= kMaxStepSnaps) stepSnaps_.clear();
    stepSnaps_.push_back({areaMask, target, found, polyRef, snapped});
    return found;
}

bool NavigationService::AgentCorners(const NavMeshAgent& agent, std::vector<Vector3>& corners) const {
    corners.clear();
    if (!crowd_ || !query_ || agent.index_ < 0) return false;
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.index_);
    // While a target is still being worked out there is no path, and the caller gets false with an
    // empty list.
    if (!ag || !ag->active || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return false;
    float verts[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef polys[kMaxCorners];
    const int n = ag->corridor.findCorners(verts, flags, polys, kMaxCorners, query_.get(),
                                           crowd_->getFilter(ag->params.queryFilterType));
    corners.push_back(ToVec(ag->npos));
    for (int i = 0; i < n; ++i) corners.push_back(ToVec(&verts[static_cast<std::size_t>(i) * 3]));
    return true;
}

bool NavigationService::RemainingWithin(const NavMeshAgent& agent, float limit, bool inclusive) const {
    const auto within = [limit, inclusive](float d) { return inclusive ? d <= limit : d < limit; };
    if (!agent.hasTarget_ || agent.arrived_) return within(0);
    if (agent.pathPending()) return false;  // an infinite distance
    if (!crowd_ || !query_ || agent.index_ < 0) return within(0);
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.index_);
    if (!ag || !ag->active || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return within(0);
    // The path runs from the agent to the end of its corridor, which lies on the
    // corridor's last polygon (its end corner is that point, on the boundary up
    // to rounding): never shorter than the two points' distance over the ground.
    const float* end = ag->corridor.getTarget();
    const float gx = end[0] - ag->npos[0], gz = end[2] - ag->npos[2];
    if (std::sqrt(gx * gx + gz * gz) > limit + kEndRounding) return false;
    float verts[kNearCorners * 3];
    unsigned char flags[kNearCorners];
    dtPolyRef polys[kNearCorners];
    const int n = ag->corridor.findCorners(verts, flags, polys, kNearCorners, query_.get(),
                                           crowd_->getFilter(ag->params.queryFilterType));
    // Summed from the agent's position in the order remainingDistance() sums the whole path.
    float d = 0;
    Vector3 from = ToVec(ag->npos);
    for (int i = 0; i < n; ++i) {
        const Vector3 corner = ToVec(&verts[static_cast<std::size_t>(i) * 3]);
        d += Vector3::Distance(from, corner);
        from = corner;
    }
    // The path's end among the corners: the sum is the whole distance. Otherwise
    // (a longer path, or the corners cut at an off-mesh link) it is a part of it.
    const bool complete = n > 0 && (flags[n - 1] & DT_STRAIGHTPATH_END) != 0;
    if (complete || !within(d)) return within(d);
    return within(agent.remainingDistance());  // a short prefix of a longer path: the whole of it decides
}

void NavigationService::OnAfterUpdate() {
    const float dt = engine().time().deltaTime;
    if (!crowd_ || dt <= 0) return;
    Step(dt);
}

void NavigationService::Step(float dt) {
    // A copy (agents may leave while the frame's agents are walked) into a buffer kept between frames.
    std::vector<Ref<NavMeshAgent>>& agents = stepAgents_;
    agents.assign(agents_.begin(), agents_.end());
    for (auto& ref : agents) {
        NavMeshAgent* a = ref.get();
        if (!Alive(a) || a->index_ < 0) continue;
        // An object moved by other code takes its agent along.
        if (a->updatePosition() && Vector3::Distance(a->transform()->position(), a->lastWritten_) > 1e-3f)
            Place(*a, a->transform()->position() - Vector3::up() * a->baseOffset());
        if (a->index_ >= 0) {
            ApplyParams(*a);
            PaceCrowdWork(*a);
        }
    }
    StepCrowd(dt);
    ++steps_;
    stepSnaps_.clear();
    for (auto& ref : agents) {
        NavMeshAgent* a = ref.get();
        if (!Alive(a) || a->index_ < 0) continue;
        WriteBack(*a, dt);
        // At the end of the path the path is done.
        if (a->hasTarget_ && !a->arrived_ && !a->pathPending()) {
            const dtCrowdAgent* ag = crowd_->getAgent(a->index_);
            if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && RemainingWithin(*a, kArrivedDistance, false)) {
                a->arrived_ = true;
                crowd_->resetMoveTarget(a->index_);
            }
        }
    }
    agents.clear();
}

void NavigationService::PaceCrowdWork(NavMeshAgent& agent) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.index_);
    if (!ag || !ag->active) return;
    // The visibility shortcut on the agent's turn, turns spread over the agents.
    const auto every = static_cast<std::uint64_t>(std::max(savings_.visibilityEvery, 1));
    if ((steps_ + static_cast<std::uint64_t>(agent.index_)) % every == 0)
        ag->params.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
    else
        ag->params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OPTIMIZE_VIS);
    if (agent.obstacleAvoidanceType() == ObstacleAvoidanceType::None) return;
    // An agent held at speed 0 samples no velocity but 0: the crowd steers at the
    // speed it wants, the maximum once it steers along a path, the last one it
    // had while it follows none.
    const bool following = ag->targetState != DT_CROWDAGENT_TARGET_NONE && ag->targetState != DT_CROWDAGENT_TARGET_VELOCITY;
    const bool still = ag->params.maxSpeed == 0 && (following || ag->desiredSpeed == 0);
    if (still)
        ag->params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
    else
        ag->params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
}

void NavigationService::WriteBack(NavMeshAgent& agent, float dt) {
    const dtCrowdAgent* ag = crowd_->getAgent(agent.index_);
    if (!ag || !ag->active) return;
    Transform* t = agent.transform();
    if (agent.updatePosition()) {
        t->SetPosition(ToVec(ag->npos) + Vector3::up() * agent.baseOffset());
        agent.lastWritten_ = t->position();
    }
    if (agent.updateRotation()) {
        // Height is dropped so that an agent on a slope stays upright.
        const Vector3 flat{ag->vel[0], 0, ag->vel[2]};
        // The limit is on the squared speed, so below 0.01 the agent keeps its heading instead of
        // turning after jitter.
        if (flat.sqrMagnitude() > 1e-4f) {
            const Quaternion target = Quaternion::LookRotation(flat);
            // An angular speed of 120 and a step of 0.02 allow a turn of at most 2.4.
            t->SetRotation(Quaternion::RotateTowards(t->rotation(), target, agent.angularSpeed() * dt));
        }
    }
}

}  // namespace engine
