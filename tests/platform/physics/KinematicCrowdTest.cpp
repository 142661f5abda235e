// Kinematic bodies and character controllers never touch one another, and the
// broadphase keeps them apart from the rest: a bot's capsule with its animated
// bones inside it, all overlapping, still meets everything else as any one of
// them alone would, and rays and overlaps find every one of them.
#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/Collision.h"

using namespace engine;
using engine::testing::PhysicsFixture;

namespace {

class Enters : public Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& other) override { log->push_back("TriggerEnter:" + other.gameObject()->name()); }
    void OnCollisionEnter(const Collision& c) override {
        log->push_back("CollisionEnter:" + c.collider()->gameObject()->name());
    }
};

class KinematicCrowdTest : public PhysicsFixture {
protected:
    // A capsule as a bot's, with three animated boxes inside it overlapping
    // each other and the capsule, all at `x`.
    struct Crowd {
        GameObject* player = nullptr;
        CharacterController* controller = nullptr;
        std::vector<GameObject*> bones;
    };
    Crowd MakeCrowd(float x) {
        Crowd crowd;
        crowd.player = GameObject::Create("Player");
        crowd.player->transform()->SetPosition(Vector3{x, 0, 0});
        crowd.controller = crowd.player->AddComponent<CharacterController>();
        crowd.controller->SetCenter(Vector3{0, 1, 0});
        crowd.controller->SetRadius(0.4f);
        crowd.controller->SetHeight(2);
        const float heights[] = {0.6f, 1.0f, 1.4f};
        for (int i = 0; i < 3; ++i) {
            GameObject* bone = Box(("Bone" + std::to_string(i)).c_str(), Vector3{x, heights[i], 0},
                                   Vector3{0.3f, 0.5f, 0.3f});
            bone->AddComponent<Rigidbody>()->SetIsKinematic(true);
            crowd.bones.push_back(bone);
        }
        return crowd;
    }
    // Moves the capsule and its bones to `x`, as a walking bot's animation does.
    static void Place(const Crowd& crowd, float x) {
        crowd.controller->Move(Vector3{x - crowd.player->transform()->position().x, 0, 0});
        const float heights[] = {0.6f, 1.0f, 1.4f};
        for (std::size_t i = 0; i < crowd.bones.size(); ++i)
            crowd.bones[i]->transform()->SetPosition(Vector3{x, heights[i], 0});
    }
    static std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
        std::vector<std::string> names;
        for (const Collider* c : colliders) names.push_back(c->gameObject()->name());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> log;
};

// Walking through a trigger zone and into a sleeping crate: the zone hears of
// the capsule and of every bone, the crate is woken and pushed, and none of
// the crowd hears of the others however they overlap.
TEST_F(KinematicCrowdTest, ACrowdOfKinematicBodiesMeetsTheRestOfTheWorld) {
    Ground();
    Crowd crowd = MakeCrowd(0);
    for (GameObject* bone : crowd.bones) bone->AddComponent<Enters>()->log = &log;
    crowd.player->AddComponent<Enters>()->log = &log;
    GameObject* zone = Box("Zone", Vector3{3, 1, 0}, Vector3{1, 2, 1});
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    zone->AddComponent<Enters>()->log = &log;
    GameObject* crate = Box("Crate", Vector3{5.6f, 0.25f, 0}, Vector3{0.5f, 0.5f, 0.5f});
    Rigidbody* crateBody = crate->AddComponent<Rigidbody>();
    Step(80);
    ASSERT_TRUE(crateBody->IsSleeping());
    log.clear();

    // Along +x at 3 m/s, up to the crate.
    for (int i = 1; i <= 100; ++i) {
        Place(crowd, std::min(0.06f * static_cast<float>(i), 5.4f));
        Step();
    }
    std::vector<std::string> zoneHeard, crowdHeard;
    for (const std::string& line : log) {
        if (line == "TriggerEnter:Zone" || line == "CollisionEnter:Crate") crowdHeard.push_back(line);
        else if (line.rfind("TriggerEnter:", 0) == 0) zoneHeard.push_back(line);
        else ADD_FAILURE() << "heard " << line;
    }
    std::sort(zoneHeard.begin(), zoneHeard.end());
    EXPECT_EQ(zoneHeard, (std::vector<std::string>{"TriggerEnter:Bone0", "TriggerEnter:Bone1", "TriggerEnter:Bone2",
                                                   "TriggerEnter:Player"}));
    EXPECT_EQ(std::count(crowdHeard.begin(), crowdHeard.end(), "TriggerEnter:Zone"), 4);
    EXPECT_GE(std::count(crowdHeard.begin(), crowdHeard.end(), "CollisionEnter:Crate"), 1);
    EXPECT_GT(crate->transform()->position().x, 5.7f) << "the bones pushed the sleeping crate";
    EXPECT_FALSE(crateBody->IsSleeping());
}

// Rays and overlaps find the members of a crowd as they find anything else,
// also in a world that holds nothing else (rays of unbounded length reach as
// far as the world's contents).
TEST_F(KinematicCrowdTest, QueriesFindEveryMemberOfACrowd) {
    for (const bool alone : {false, true}) {
        SCOPED_TRACE(alone ? "nothing else in the world" : "on the ground");
        const float x = 300;
        GameObject* ground = alone ? nullptr : Box("Ground", Vector3{x, -0.5f, 0}, Vector3{40, 1, 40});
        Crowd crowd = MakeCrowd(x);
        Step(2);
        EXPECT_EQ(Names(Physics::OverlapSphere(Vector3{x, 1, 0}, 0.2f)),
                  (std::vector<std::string>{"Bone0", "Bone1", "Bone2", "Player"}));
        std::vector<Collider*> hits;
        for (const RaycastHit& hit : Physics::RaycastAll(Vector3{x, 5, 0}, Vector3::down(), 10))
            hits.push_back(hit.collider());
        std::vector<std::string> expected{"Bone0", "Bone1", "Bone2", "Player"};
        if (!alone) expected.push_back("Ground");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Names(hits), expected);
        // From the origin, unbounded, sideways into the capsule.
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3{0, 1, 0}, Vector3::right(), hit));
        EXPECT_EQ(hit.collider()->gameObject()->name(), "Player");
        EXPECT_NEAR(hit.point.x, x - 0.4f, 0.02f);
        DestroyImmediate(crowd.player);
        for (GameObject* bone : crowd.bones) DestroyImmediate(bone);
        if (ground) DestroyImmediate(ground);
    }
}

// A kinematic body can go between its bounds moving and the next step's pair
// search: destroyed, or made dynamic and destroyed, the step goes on without
// it and the others still meet what they touch.
TEST_F(KinematicCrowdTest, AKinematicBodyGoneBeforeTheStepIsLeftOut) {
    enum class Then { Destroyed, MadeDynamicThenDestroyed, MadeDynamicAndKinematicAgain };
    for (const Then then : {Then::Destroyed, Then::MadeDynamicThenDestroyed, Then::MadeDynamicAndKinematicAgain}) {
        SCOPED_TRACE(static_cast<int>(then));
        log.clear();
        GameObject* ground = Ground();
        GameObject* zone = Box("Zone", Vector3{2, 1, 0}, Vector3{1, 2, 1});
        zone->GetComponent<Collider>()->SetIsTrigger(true);
        zone->AddComponent<Enters>()->log = &log;
        Crowd crowd = MakeCrowd(0);
        Step(2);
        Place(crowd, 0.5f);
        Physics::SyncTransforms();  // the bones' bounds moved before the step
        Rigidbody* gone = crowd.bones[1]->GetComponent<Rigidbody>();
        if (then != Then::Destroyed) gone->SetIsKinematic(false);
        if (then == Then::MadeDynamicAndKinematicAgain) {
            Physics::SyncTransforms();
            gone->SetIsKinematic(true);
        } else {
            DestroyImmediate(crowd.bones[1]);
            crowd.bones.erase(crowd.bones.begin() + 1);
        }
        for (int i = 1; i <= 40; ++i) {
            Place(crowd, 0.5f + 0.05f * static_cast<float>(i));
            Step();
        }
        std::sort(log.begin(), log.end());
        std::vector<std::string> expected{"TriggerEnter:Bone0", "TriggerEnter:Bone2", "TriggerEnter:Player"};
        if (then == Then::MadeDynamicAndKinematicAgain) expected.insert(expected.begin() + 1, "TriggerEnter:Bone1");
        EXPECT_EQ(log, expected);
        DestroyImmediate(crowd.player);
        for (GameObject* bone : crowd.bones) DestroyImmediate(bone);
        DestroyImmediate(zone);
        DestroyImmediate(ground);
    }
}

// An animated bone far from everything sits out of the steps inside padded
// bounds. Turning in place, without its centre moving, its ends still swing
// out of them into what lies beside it: a long box, a capsule and a body of
// two boxes on child objects, each turned a quarter about the vertical in
// steps towards a zone off its side, all enter the zone.
TEST_F(KinematicCrowdTest, AnIdleKinematicBodyTurningInPlaceMeetsWhatItsEndsReach) {
    enum class Shape { LongBox, Capsule, TwoChildBoxes };
    for (const Shape shape : {Shape::LongBox, Shape::Capsule, Shape::TwoChildBoxes}) {
        SCOPED_TRACE(static_cast<int>(shape));
        log.clear();
        GameObject* bone = GameObject::Create("Bone");
        bone->transform()->SetPosition(Vector3{0, 1, 0});
        std::vector<GameObject*> parts;
        switch (shape) {
            case Shape::LongBox: bone->AddComponent<BoxCollider>()->SetSize(Vector3{2, 0.1f, 0.1f}); break;
            case Shape::Capsule: {
                auto* capsule = bone->AddComponent<CapsuleCollider>();
                capsule->SetRadius(0.05f);
                capsule->SetHeight(2);
                capsule->SetDirection(0);
                break;
            }
            case Shape::TwoChildBoxes:
                for (const float x : {-0.9f, 0.9f}) {
                    GameObject* part = Box("Part", Vector3{x, 1, 0}, Vector3{0.2f, 0.1f, 0.1f});
                    part->transform()->SetParent(bone->transform());
                    parts.push_back(part);
                }
                break;
        }
        bone->AddComponent<Rigidbody>()->SetIsKinematic(true);
        bone->AddComponent<Enters>()->log = &log;
        // Off the bone's side, beyond its padded bounds, within the reach of its turned ends.
        GameObject* zone = Box("Zone", Vector3{0, 1, 0.8f}, Vector3{0.2f, 0.2f, 0.2f});
        zone->GetComponent<Collider>()->SetIsTrigger(true);
        Step(3);
        EXPECT_TRUE(log.empty());
        for (int i = 1; i <= 9; ++i) {
            bone->transform()->SetRotation(Quaternion::Euler(Vector3{0, 10.0f * static_cast<float>(i), 0}));
            Step();
        }
        EXPECT_EQ(log, std::vector<std::string>{"TriggerEnter:Zone"});
        DestroyImmediate(zone);
        DestroyImmediate(bone);
    }
}

// The padding an idle bone sits in is left as soon as its real bounds would
// leave it, however the bone is turned and whatever became of its shape while
// it sat out. Each bone below ends as a plate; one turn about two axes (its
// turned axes then no longer mirror the world's) brings one of its corners
// into a zone beyond its padded bounds.
TEST_F(KinematicCrowdTest, AnIdleKinematicBodyLeavesItsPaddingHoweverTurnedAndReshaped) {
    struct Case {
        const char* name;
        void (*build)(GameObject* bone);
        // When set, makes the small shape built the plate, once the bone sits out.
        void (*grow)(GameObject* bone);
    };
    const Case cases[] = {
        {"plate", [](GameObject* bone) { bone->AddComponent<BoxCollider>()->SetSize(Vector3{2, 0.6f, 0.1f}); }, nullptr},
        {"box grown to the plate",
         [](GameObject* bone) { bone->AddComponent<BoxCollider>()->SetSize(Vector3{0.2f, 0.6f, 0.1f}); },
         [](GameObject* bone) { bone->GetComponent<BoxCollider>()->SetSize(Vector3{2, 0.6f, 0.1f}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        GameObject* bone = GameObject::Create("Bone");
        bone->transform()->SetPosition(Vector3{0, 1, 0});
        c.build(bone);
        bone->AddComponent<Rigidbody>()->SetIsKinematic(true);
        bone->AddComponent<Enters>()->log = &log;
        // Where the turn brings the plate's corner, beyond its padded bounds.
        GameObject* zone = Box("Zone", Vector3{-0.7f, 1, 0.66f}, Vector3{0.3f, 0.3f, 0.1f});
        zone->GetComponent<Collider>()->SetIsTrigger(true);
        Step(3);
        if (c.grow) {
            c.grow(bone);
            Step(3);
        }
        EXPECT_TRUE(log.empty());
        bone->transform()->SetRotation(Quaternion::Euler(Vector3{75, 30, 0}));
        Step(2);
        EXPECT_EQ(log, std::vector<std::string>{"TriggerEnter:Zone"});
        DestroyImmediate(zone);
        DestroyImmediate(bone);
    }
}

}  // namespace
