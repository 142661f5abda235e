#pragma once
// The navigation service of a client: the current navigation mesh, its query
// object and the crowd that moves the agents after each frame's Update.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/navigation/NavMeshData.h"

class dtNavMeshQuery;
class dtCrowd;
struct dtCrowdAgent;
class dtQueryFilter;

namespace engine {

class NavMeshAgent;

// Work the crowd's step leaves out where its answer would not change, or where
// a cheaper one does as well. All on by default; off, the crowd steps every
// agent in full every frame (kept for comparisons).
struct CrowdSavings {
    // Agents standing still with no other agent within reach sit out the step.
    bool parkStanding = true;
    // The shortcut of a path's corridor by a ray towards its next corners is
    // looked for on one step in this many per agent (1: every step).
    int visibilityEvery = 4;
    // The crowd's step is left out when no agent is left to step and no path
    // search may still be in its queue.
    bool skipIdleSteps = true;

    // None of the savings: every agent stepped in full every frame.
    static constexpr CrowdSavings None() { return {false, 1, false}; }
};

class NavigationService final : public EngineService {
public:
    explicit NavigationService(Engine& engine);
    ~NavigationService() override;

    void OnAfterUpdate() override;

    void SetData(std::shared_ptr<NavMeshData> data);
    const std::shared_ptr<NavMeshData>& data() const { return data_; }
    // Null without a mesh.
    dtNavMeshQuery* query() const { return query_.get(); }
    dtCrowd* crowd() const { return crowd_.get(); }
    // A filter over the areas of `mask`.
    void Filter(int areaMask, dtQueryFilter& out) const;
    // Closes or opens the polygons meeting `box` (see NavMesh::SetPolygonsEnabled).
    int SetPolygonsEnabled(const Bounds& box, bool enabled);
    // How far from the mesh a point may be and still snap onto it.
    void SnapExtents(float out[3]) const;
    // Changes with every new mesh and every polygon closed or opened (never 0).
    std::uint64_t meshVersion() const { return meshVersion_; }

    const CrowdSavings& savings() const { return savings_; }
    void SetSavings(const CrowdSavings& savings) { savings_ = savings; }
    // How many agents sat out the last step standing.
    int parkedLastStep() const { return lastParked_; }
    // Whether the crowd's last step was left out, nothing needing it.
    bool skippedLastStep() const { return lastSkipped_; }

    // Agents --------------------------------------------------------------------
    void Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);
    // Moves the agent to `position` (snapped to the mesh); false when it cannot be placed.
    bool Place(NavMeshAgent& agent, const Vector3& position);
    void ApplyParams(NavMeshAgent& agent);
    // A destination within kRetargetDistance of the one the agent follows on a
    // complete path moves the end of that path along the mesh instead of
    // planning a new one; false (nothing changed that matters) when it cannot.
    bool MoveTargetNear(NavMeshAgent& agent, std::uint64_t polyRef, const float target[3]);
    static constexpr float kRetargetDistance = 2.0f;
    // The point on the mesh nearest `target` for agents of `areaMask` (within the snap extents)
    // and its polygon; false when there is none. Several agents often head for one point in a
    // step (their common target): the answers of the current step are kept and handed out again
    // while the mesh stays as it was.
    bool SnapDestination(int areaMask, const Vector3& target, std::uint64_t& polyRef, Vector3& snapped);
    // How many destination snaps of this client were answered from the current step's (tests, benchmarks).
    std::uint64_t snapsReused() const { return snapsReused_; }

    // Corners of the agent's current path; false when it has none.
    bool AgentCorners(const NavMeshAgent& agent, std::vector<Vector3>& corners) const;

private:
    struct CrowdDeleter {
        void operator()(dtCrowd* c) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };
    void RebuildCrowd(int capacity);
    int FilterSlot(int areaMask);
    void Step(float dt);
    void WriteBack(NavMeshAgent& agent, float dt);
    // Sets the agent's flags for this step: an agent that cannot move does
    // without the velocity sampling of obstacle avoidance (its answer for it is
    // no motion anyway); the corridor's visibility shortcut on the agent's turn only.
    void PaceCrowdWork(NavMeshAgent& agent);
    // Agents that stand still and that nothing reaches this frame sit out the
    // crowd's step, whose answer for them is to stay as they are: their slots
    // are marked out of the step and put back after it (see Park/Unpark).
    bool Standing(const NavMeshAgent& agent) const;
    void GatherMovers(float dt);
    // Parks, steps the crowd unless it is idle, and puts the parked back.
    void StepCrowd(float dt);
    bool CrowdIdle() const;
    // Notes the searches in the crowd's queue after a step.
    void WatchPathQueue();
    void ParkStanding(float dt);
    void UnparkStanding(float dt);
    // Whether the distance left along the agent's path is within `limit` (at or
    // below it when `inclusive`), as remainingDistance() would say, without
    // walking the whole path when its first corners decide.
    bool RemainingWithin(const NavMeshAgent& agent, float limit, bool inclusive = true) const;

    std::shared_ptr<NavMeshData> data_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    int capacity_ = 0;
    float maxRadius_ = 0;
    std::vector<Ref<NavMeshAgent>> agents_;
    std::vector<Ref<NavMeshAgent>> stepAgents_;  // Step's copy of agents_
    CrowdSavings savings_;
    std::uint64_t steps_ = 0;
    std::vector<int> parked_;  // crowd slots sitting out this step
    // The crowd's active agents at the start of the step, with the farthest
    // each can travel in it (moving at its speed and speeding up all the way).
    struct Mover {
        const dtCrowdAgent* agent;
        float travel;
    };
    std::vector<Mover> movers_;
    const dtCrowdAgent* topologyPick_ = nullptr;  // whose path's topology the step optimises
    std::vector<unsigned> searches_;  // path searches of the crowd's queue not seen done
    int queueQuietSteps_ = 0;         // steps in a row with no search waiting or under way
    bool lastSkipped_ = false;
    int lastParked_ = 0;
    std::uint64_t steppedVersion_ = 0;  // the mesh version of the last step
    // Destination snaps asked for since the last step, on the mesh of `snapsVersion_`.
    struct Snap {
        int areaMask;
        Vector3 target;
        bool found;
        std::uint64_t polyRef;
        Vector3 snapped;
    };
    std::vector<Snap> stepSnaps_;
    std::uint64_t snapsVersion_ = 0;
    std::uint64_t snapsReused_ = 0;
    std::vector<int> filterMasks_;
    std::map<std::uint64_t, unsigned short> closedPolys_;  // polygon reference -> its flags while open
    std::uint64_t meshVersion_ = 1;
};

}  // namespace engine
