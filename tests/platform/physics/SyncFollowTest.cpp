// The physics sync passes over transforms nothing wrote since it last read
// them. Every way a transform can be moved in the world (its own setters, a
// parent's or grandparent's change, a new parent, a turn in world space, a
// scale of its own or of a parent) must still carry its collider along, for
// each kind of collider the sync keeps: a static one, a kinematic body, a
// collider on a child object of a body, a dynamic body asleep.
#include <functional>
#include <string>

#include "PhysicsFixture.h"

using namespace engine;

namespace {

enum class Kind { Static, Kinematic, ChildOfBody, Sleeping };

const char* KindName(Kind k) {
    switch (k) {
        case Kind::Static: return "static collider";
        case Kind::Kinematic: return "kinematic body";
        case Kind::ChildOfBody: return "collider on a child of a body";
        case Kind::Sleeping: return "dynamic body asleep";
    }
    return "?";
}

// Pivot (root) / Arm / Target: a box 0.4 wide and 2 long along z on Target.
// Other: a root 5 m along x, for new parents.
struct Rig {
    Transform* pivot = nullptr;
    Transform* arm = nullptr;
    Transform* target = nullptr;
    Transform* other = nullptr;
    Collider* box = nullptr;
    Rigidbody* body = nullptr;

    explicit Rig(Kind kind) {
        pivot = GameObject::Create("Pivot")->transform();
        arm = GameObject::Create("Arm")->transform();
        arm->SetParent(pivot, false);
        target = GameObject::Create("Target")->transform();
        target->SetParent(arm, false);
        other = GameObject::Create("Other")->transform();
        other->SetPosition(Vector3{5, 0, 0});
        auto* b = target->gameObject()->AddComponent<BoxCollider>();
        b->SetSize(Vector3{0.4f, 0.4f, 2});
        box = b;
        if (kind == Kind::Kinematic || kind == Kind::ChildOfBody) {
            body = (kind == Kind::Kinematic ? target : arm)->gameObject()->AddComponent<Rigidbody>();
            body->SetIsKinematic(true);
        } else if (kind == Kind::Sleeping) {
            body = target->gameObject()->AddComponent<Rigidbody>();
            body->SetUseGravity(false);
        }
    }
};

struct Row {
    const char* name;
    std::function<void(Rig&)> change;
    Vector3 reached;  // a point the box holds after the change
    Vector3 left;     // a point it held before and no longer does
};

const Row kRows[] = {
    {"own world position", [](Rig& r) { r.target->SetPosition(Vector3{5, 0, 0}); }, {5, 0, 0}, {0, 0, 0}},
    {"own local position", [](Rig& r) { r.target->SetLocalPosition(Vector3{5, 0, 0}); }, {5, 0, 0}, {0, 0, 0}},
    {"parent moved", [](Rig& r) { r.arm->SetLocalPosition(Vector3{5, 0, 0}); }, {5, 0, 0}, {0, 0, 0}},
    // A root whose cache is fresh writes its new position through.
    {"grandparent moved in world space", [](Rig& r) { r.pivot->SetPosition(Vector3{5, 0, 0}); }, {5, 0, 0},
     {0, 0, 0}},
    {"grandparent moved twice, read between",
     [](Rig& r) {
         r.pivot->SetPosition(Vector3{2, 0, 0});
         (void)r.arm->position();
         r.pivot->SetPosition(Vector3{5, 0, 0});
     },
     {5, 0, 0}, {0, 0, 0}},
    {"reparented keeping its local pose", [](Rig& r) { r.arm->SetParent(r.other, false); }, {5, 0, 0}, {0, 0, 0}},
    {"turned in world space", [](Rig& r) { r.target->Rotate(Vector3::up(), 90, Space::World); }, {0.8f, 0, 0},
     {0, 0, 0.8f}},
    {"parent turned around a point",
     [](Rig& r) { r.arm->RotateAround(Vector3{2.5f, 0, 0}, Vector3::up(), 180); }, {5, 0, 0}, {0, 0, 0}},
    // Longer and thinner: it reaches further along z and no longer as far along x.
    {"own local scale", [](Rig& r) { r.target->SetLocalScale(Vector3{0.25f, 1, 3}); }, {0, 0, 2.5f}, {0.1f, 0, 0}},
    {"parent's local scale", [](Rig& r) { r.arm->SetLocalScale(Vector3{0.25f, 1, 3}); }, {0, 0, 2.5f},
     {0.1f, 0, 0}},
};

// Whether a ray down through `p` meets the box.
bool Holds(const Rig& rig, const Vector3& p) {
    RaycastHit hit;
    if (!Physics::Raycast(p + Vector3{0, 3, 0}, Vector3::down(), hit, 6)) return false;
    return hit.collider() == rig.box;
}

TEST(SyncFollow, EveryWayATransformMovesCarriesItsCollider) {
    for (Kind kind : {Kind::Static, Kind::Kinematic, Kind::ChildOfBody, Kind::Sleeping}) {
        for (const Row& row : kRows) {
            SCOPED_TRACE(std::string(KindName(kind)) + ", " + row.name);
            Engine engine{EngineOptions{1, "", false}};
            Rig rig(kind);
            // Long enough for the sync to have read every transform and for a body to fall asleep.
            for (int i = 0; i < 150; ++i) engine.Tick(0.02f);
            if (kind == Kind::Sleeping) {
                ASSERT_TRUE(rig.body->IsSleeping());
            }
            ASSERT_TRUE(Holds(rig, Vector3{0, 0, 0.8f}));
            ASSERT_FALSE(Holds(rig, row.reached));

            row.change(rig);
            engine.Tick(0.02f);

            EXPECT_TRUE(Holds(rig, row.reached));
            EXPECT_FALSE(Holds(rig, row.left));
            // And again once the sync has read the new pose: it stays there.
            engine.Tick(0.02f);
            EXPECT_TRUE(Holds(rig, row.reached));
        }
    }
}


// A collider added to a body's object while it is scaled is built at that
// scale; once the scale is back to the one the body's other colliders were
// built at, the new one is built again at it too.
TEST(SyncFollow, AColliderAddedAtAnotherScaleFollowsTheScaleBack) {
    struct Case {
        const char* name;
        bool trigger;
        bool kinematic;
    };
    const Case cases[] = {
        {"solid on a kinematic body", false, true},
        {"trigger on a kinematic body", true, true},
        {"solid on a dynamic body", false, false},
        {"trigger on a dynamic body", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine{EngineOptions{1, "", false}};
        GameObject* go = GameObject::Create("Body");
        go->AddComponent<SphereCollider>()->SetRadius(0.1f);
        auto* body = go->AddComponent<Rigidbody>();
        body->SetIsKinematic(c.kinematic);
        body->SetUseGravity(false);
        for (int i = 0; i < 5; ++i) engine.Tick(0.02f);

        go->transform()->SetLocalScale(Vector3{2, 2, 2});
        auto* box = go->AddComponent<BoxCollider>();
        box->SetIsTrigger(c.trigger);
        auto hitsBox = [box](float x) {
            RaycastHit hit;
            return Physics::Raycast(Vector3{x, 3, 0}, Vector3::down(), hit, 6) && hit.collider() == box;
        };
        ASSERT_TRUE(hitsBox(0.8f));  // built at twice its size
        go->transform()->SetLocalScale(Vector3::one());
        engine.Tick(0.02f);
        EXPECT_FALSE(hitsBox(0.8f));
        EXPECT_TRUE(hitsBox(0.3f));
    }
}

}  // namespace
