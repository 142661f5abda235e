#pragma once
// An agent that walks its object over the navigation mesh to a destination,
// steering around other agents. It moves in the update phase of each frame,
// after the Behaviours' Update.

#include "platform/core/Behaviour.h"
#include "platform/navigation/NavMeshTypes.h"

namespace engine {

class NavigationService;

enum class ObstacleAvoidanceType : std::uint8_t { None, Low, Medium, Good, High };

class NavMeshAgent : public Behaviour {
public:
    ~NavMeshAgent() override;

    // Steering --------------------------------------------------------------------------
    float speed() const { return speed_; }
    void SetSpeed(float v) { speed_ = v < 0 ? 0 : v; Changed(); }
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float v) { acceleration_ = v < 0 ? 0 : v; Changed(); }
    // Degrees per second the object turns towards its direction of travel.
    float angularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float v) { angularSpeed_ = v < 0 ? 0 : v; }
    // The agent stops this far from its destination.
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float v) { stoppingDistance_ = v < 0 ? 0 : v; }
    bool autoBraking() const { return autoBraking_; }
    void SetAutoBraking(bool v) { autoBraking_ = v; Changed(); }
    float radius() const { return radius_; }
    void SetRadius(float v) { radius_ = v < 0 ? 0 : v; Changed(); }
    float height() const { return height_; }
    void SetHeight(float v) { height_ = v < 0.01f ? 0.01f : v; Changed(); }
    // Height of the object's origin above the mesh.
    float baseOffset() const { return baseOffset_; }
    void SetBaseOffset(float v) { baseOffset_ = v; }
    ObstacleAvoidanceType obstacleAvoidanceType() const { return avoidance_; }
    void SetObstacleAvoidanceType(ObstacleAvoidanceType t) { avoidance_ = t; Changed(); }
    int areaMask() const { return areaMask_; }
    void SetAreaMask(int mask);
    // Whether the agent moves and turns its object (off: the object is moved
    // by other code, e.g. root motion, and nextPosition follows the simulation).
    bool updatePosition() const { return updatePosition_; }
    void SetUpdatePosition(bool v) { updatePosition_ = v; }
    bool updateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool v) { updateRotation_ = v; }

    // Path ----------------------------------------------------------------------------
    // False when the agent is not on the mesh or no mesh point is near the target.
    bool SetDestination(const Vector3& target);
    // The point of the mesh the agent is heading for.
    Vector3 destination() const { return destination_; }
    bool hasPath() const;
    bool pathPending() const;
    NavMeshPathStatus pathStatus() const;
    // Distance left along the path (0 without a path).
    float remainingDistance() const;
    // The corner the agent steers towards.
    Vector3 steeringTarget() const;
    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool v) { isStopped_ = v; Changed(); }
    void ResetPath();
    // The corners of the current path, from the agent's position.
    NavMeshPath path() const;
    bool CalculatePath(const Vector3& target, NavMeshPath& path) const;

    // Motion --------------------------------------------------------------------------
    Vector3 velocity() const;
    Vector3 desiredVelocity() const;
    // Where the simulation has the agent (the object follows when updatePosition).
    Vector3 nextPosition() const;
    void SetNextPosition(const Vector3& p);
    // Places the agent at the nearest mesh point; false when none is near.
    bool Warp(const Vector3& position);
    // Moves along the mesh surface by `offset`, without a path.
    void Move(const Vector3& offset);
    bool isOnNavMesh() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationService;
    void Changed() { paramsDirty_ = true; }

    float speed_ = 3.5f;
    float acceleration_ = 8;
    float angularSpeed_ = 120;
    float stoppingDistance_ = 0;
    bool autoBraking_ = true;
    float radius_ = 0.5f;
    float height_ = 2;
    float baseOffset_ = 0;
    ObstacleAvoidanceType avoidance_ = ObstacleAvoidanceType::High;
    int areaMask_ = NavAreas::AllAreas;
    bool updatePosition_ = true;
    bool updateRotation_ = true;
    bool isStopped_ = false;

    // Simulation state, kept by the navigation service.
    int index_ = -1;           // crowd slot
    bool paramsDirty_ = true;
    bool hasTarget_ = false;   // a destination is being followed
    bool arrived_ = false;
    Vector3 destination_;
    Vector3 lastWritten_;      // the position last given to the object
    int filter_ = 0;
    // How many of the crowd's last full steps in a row left the agent standing
    // (no velocity, none wanted) at stoodAt_ with its path ending at stoodTarget_.
    int stoodSteps_ = 0;
    Vector3 stoodAt_;
    Vector3 stoodTarget_;
    // The last destination asked for and where it snapped (askedVersion_: the
    // service's mesh version then, 0 for none).
    Vector3 askedTarget_;
    Vector3 askedSnapped_;
    std::uint64_t askedRef_ = 0;
    std::uint64_t askedVersion_ = 0;
    int askedMask_ = 0;
};

}  // namespace engine
