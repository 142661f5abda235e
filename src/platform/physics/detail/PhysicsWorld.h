#pragma once
// The Bullet world of one client: registration of colliders and bodies,
// transform synchronisation, stepping, contact reports and queries.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Hooks.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/detail/Records.h"

namespace engine {

class Behaviour;
class Collider;
class Rigidbody;
class WheelCollider;
class CharacterController;
class Transform;

namespace physics_detail {
class Broadphase;
class FilteringDispatcher;
class PairFilter;

// Which colliders a query or sweep sees.
struct QueryFilter {
    int layerMask = Layers::AllLayers;
    bool hitTriggers = true;
    const btCollisionObject* ignoreObject = nullptr;
    // When set, only colliders that collide with this one (layer matrix,
    // ignored pairs, detectCollisions) pass.
    const ColliderRecord* collidesWith = nullptr;
};
}  // namespace physics_detail

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current client's world (created on first use) / null when there is none.
    static PhysicsWorld& Current();
    static PhysicsWorld* Find();

    // Registration ------------------------------------------------------------------
    void MarkDirty(Collider& c);
    void MarkDirty(Rigidbody& rb);
    void Remove(Collider& c);
    void Remove(Rigidbody& rb);
    void Forget(const Collider& c);  // drops ignore pairs of a destroyed collider
    // Brings registrations up to date with the components.
    void Refresh();
    // Pushes moved transforms into the world.
    void SyncTransforms(float dt = 0);
    // Refresh, and a transform sync when automatic syncing is on.
    void PrepareQuery();

    void Step(float dt);
    void AddWheel(WheelCollider& w);
    void RemoveWheel(WheelCollider& w);

    // Settings ------------------------------------------------------------------------
    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool v) { queriesHitTriggers_ = v; }
    bool autoSyncTransforms() const { return autoSync_; }
    void SetAutoSyncTransforms(bool v) { autoSync_ = v; }
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    void IgnoreCollision(const Collider& a, const Collider& b, bool ignore);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;
    bool CollidersInteract(const physics_detail::ColliderRecord& a, const physics_detail::ColliderRecord& b) const;
    bool HitsTriggers(QueryTriggerInteraction q) const {
        return q == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers_ : q == QueryTriggerInteraction::Collide;
    }

    // Queries (world space; results nearest first) --------------------------------------
    bool RayClosest(const Vector3& from, const Vector3& dir, float maxDistance,
                    const physics_detail::QueryFilter& filter, RaycastHit* hit);
    void RayAll(const Vector3& from, const Vector3& dir, float maxDistance, const physics_detail::QueryFilter& filter,
                std::vector<RaycastHit>& out);
    bool SweepClosest(const btConvexShape& shape, const btTransform& start, const Vector3& dir, float maxDistance,
                      const physics_detail::QueryFilter& filter, RaycastHit* hit, bool keepInitialOverlaps = false);
    void SweepAll(const btConvexShape& shape, const btTransform& start, const Vector3& dir, float maxDistance,
                  const physics_detail::QueryFilter& filter, std::vector<RaycastHit>& out);
    // Colliders overlapping the shape, in creation order. Stops at the first with firstOnly.
    void Overlap(const btCollisionShape& shape, const btTransform& pose, const physics_detail::QueryFilter& filter,
                 std::vector<Collider*>& out, bool firstOnly, float contactDistance = 0);
    // Deepest overlaps of `shape` at `pose` (negative separation), for pushing a
    // controller out of geometry. Normals point out of the other collider.
    struct Penetration {
        Vector3 normal;
        float depth = 0;
    };
    void Penetrations(const btCollisionShape& shape, const btTransform& pose, const physics_detail::QueryFilter& filter,
                      std::vector<Penetration>& out);
    // Ray against one collider.
    bool RaySingle(const Collider& c, const Vector3& from, const Vector3& dir, float maxDistance, RaycastHit* hit);

    // Access for components -------------------------------------------------------------
    btDiscreteDynamicsWorld& bt() { return *world_; }
    physics_detail::ColliderRecord* RecordOf(const Collider& c) const;
    physics_detail::BodyRecord* RecordOf(const Rigidbody& rb) const;
    // Sets a controller's capsule pose (after a move).
    void PlaceController(physics_detail::ColliderRecord& rec, const Vector3& center);
    // Something the collision filters read changed (detectCollisions).
    void FiltersChanged();
    // The body's shape is built again at the next refresh.
    void MarkShapeDirty(physics_detail::BodyRecord& br);
    // Re-applies body settings (mass, gravity, constraints, flags).
    void ApplyBodySettings(physics_detail::BodyRecord& br);
    // Places a body at its transform's pose now (no sweep, no derived velocity).
    void Teleport(physics_detail::BodyRecord& br);
    // Gives an idle kinematic body the velocity Bullet would have derived at the last step.
    void DeriveIdleVelocity(physics_detail::BodyRecord& br);
    // Length used for an infinite query: far enough to leave the world.
    float ClampDistance(const Vector3& from, float maxDistance) const;
    std::uint64_t stepCount() const { return stepCount_; }

private:
    using ColliderRecord = physics_detail::ColliderRecord;
    using BodyRecord = physics_detail::BodyRecord;
    using WorldObject = physics_detail::WorldObject;

    // Registration internals
    void Attach(Collider& c);
    void Detach(ColliderRecord& rec);
    void AddBody(Rigidbody& rb);
    void RemoveBody(BodyRecord& br, bool requeueColliders);
    void RebuildBody(BodyRecord& br);
    void AddObject(WorldObject& wo);
    void RemoveObject(WorldObject& wo);
    bool BuildLeafShape(ColliderRecord& rec);
    void DropRecord(ColliderRecord& rec);

    // Sync internals
    void SyncCollider(ColliderRecord& rec);
    void SyncBody(BodyRecord& br, float dt);
    // Registers again the colliders on the body's own object when its scale changed.
    void RegisterRescaled(BodyRecord& br, const Transform& t);
    void WriteBack();
    void PlaceAttached(BodyRecord& br);
    // Pushes a moved object's bounds into the broadphase.
    void RefreshBounds(btCollisionObject& object);
    // Idle kinematic bodies: chosen from the pairs the broadphase found, and
    // their padded bounds kept around their pose.
    void ChooseIdleBodies();
    void PadBounds(physics_detail::BodyRecord& br);
    bool InsidePadding(const physics_detail::BodyRecord& br) const;

    std::vector<std::uint64_t> pairedStep_;  // by body list index: the last step a pair held it
    void ApplyDrag(float dt);

    // Contacts
    struct PairKey {
        int a = 0, b = 0;
        auto operator<=>(const PairKey&) const = default;
    };
    // A pair of colliders touching at this step or the last. An entry lives on
    // while the pair touches, so its handles are taken once, when it begins.
    struct PairState {
        Ref<Collider> a, b;
        bool trigger = false;
        bool active = true;   // at least one side awake this step
        bool entered = false;  // began touching at this step
        // The contact points, velocities and impulses are gathered: at once when
        // a side listens for collisions, else when a listener appears before
        // the report (an exit of a pair nobody heard carries none).
        bool points = false;
        std::uint64_t seen = 0;  // the last step it touched at
        Collision forA, forB;
        // The entry's key while it is in the map (not a spare).
        PairKey key;
        bool live = false;
    };
    using PairMap = std::map<PairKey, PairState>;
    void GatherContacts();
    void DeliverContacts();
    // A pair entry for `key`, taken from the spare entries when there are some.
    PairMap::iterator NewPair(const PairKey& key);
    // The entry for `key`, a new one when there is none.
    PairState& PairFor(const PairKey& key);
    // Drops the pairs that ended at this step (`ended_`), keeping their entries.
    void DropEndedPairs();
    // Every hook the Behaviours hearing a collider's contacts override (cached
    // until game code runs).
    HookMask ListenedHooks(const Collider& c);
    bool HearsCollisions(const ColliderRecord& rec);
    // Adds one manifold point to a solid pair's reports; `swapped` when the
    // manifold's side 0 is the pair's second collider.
    void AddPoint(PairState& st, const WorldObject& wa, const WorldObject& wb, const btManifoldPoint& pt,
                  bool swapped);
    // Gathers the points of a pair whose points were left out, from the manifolds.
    void FillPoints(PairState& st);

    // Bullet
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<physics_detail::FilteringDispatcher> dispatcher_;
    std::unique_ptr<physics_detail::Broadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<physics_detail::PairFilter> pairFilter_;

    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<Ref<Collider>> dirtyColliders_;
    std::vector<Ref<Rigidbody>> dirtyBodies_;
    std::vector<Ref<WheelCollider>> wheels_;
    bool shapesDirty_ = false;  // some body's shapeDirty is set
    // Touching pairs by collider ids. New pairs take the entries and lists of
    // ended ones rather than new ones: a match has hundreds of touching pairs.
    PairMap pairs_;
    std::vector<PairMap::node_type> sparePairs_;
    // Entries of the map by a hash of their key, most recent first: a pair
    // that stays is found here at each step rather than by a walk of the
    // map. A slot is trusted only for a live entry of the key sought.
    static constexpr std::size_t kPairHints = 1024;
    std::array<PairState*, kPairHints> pairHints_{};
    // The map's entries in key order, as the last report left them (each
    // touched at the last step): the report walks this rather than the map.
    std::vector<PairState*> ordered_;
    // Pairs that began at this step, as they were gathered; those that ended
    // at it. The next order is built in `reordered_` (all three reused).
    std::vector<PairState*> entered_;
    std::vector<PairState*> ended_;
    std::vector<PairState*> reordered_;
    // Bumped whenever game code may have run, which may add or remove listeners.
    std::uint64_t listenerEpoch_ = 1;
    struct ContactEvent {
        int phase = 0;
        PairState* state = nullptr;
    };
    std::vector<ContactEvent> contactEvents_;
    std::vector<ContactEvent> exitEvents_;  // gathered apart, then reported after the others
    std::vector<Behaviour*> contactReceivers_;
    // The bodies each step writes back, with their depth in the hierarchy and
    // their place in the body list, which orders bodies of one depth (reused).
    struct WrittenBody {
        int depth = 0;
        std::size_t order = 0;
        BodyRecord* record = nullptr;
    };
    std::vector<WrittenBody> writtenBack_;

    Vector3 gravity_{0, -9.81f, 0};
    bool queriesHitTriggers_ = true;
    bool autoSync_ = false;
    std::array<std::uint32_t, 32> layerCollides_;
    bool layersAllCollide_ = true;  // no layer pair ignored
    std::unordered_set<std::uint64_t> ignoredPairs_;  // collider id pairs, lower id in the high half
    std::uint64_t stepCount_ = 0;
    float lastStepDt_ = 0;
    bool stepping_ = false;
    bool syncingForStep_ = false;  // the sync at the start of a step
};

}  // namespace engine
