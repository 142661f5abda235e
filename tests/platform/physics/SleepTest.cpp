// Bodies that come to rest fall asleep soon, and whatever disturbs them wakes
// them: a push, a body landing on them, a kinematic body moved into them.
#include <string>
#include <vector>

#include "PhysicsFixture.h"

using namespace engine;
using engine::testing::PhysicsFixture;

namespace {

class SleepTest : public PhysicsFixture {
protected:
    // A corpse as a ragdoll leaves it: unlinked boxes lying side by side that
    // ignore each other where they meet, dropped from a little height.
    std::vector<Rigidbody*> Corpse(const Vector3& at) {
        const Vector3 sizes[] = {{0.36f, 0.2f, 0.5f}, {0.22f, 0.22f, 0.24f}, {0.14f, 0.14f, 0.4f},
                                 {0.14f, 0.14f, 0.4f}, {0.1f, 0.1f, 0.3f}};
        const Vector3 offsets[] = {{0, 0, 0}, {0, 0, 0.4f}, {-0.1f, 0, -0.45f}, {0.1f, 0, -0.45f}, {-0.3f, 0, 0.1f}};
        std::vector<Rigidbody*> bones;
        for (int i = 0; i < 5; ++i) {
            GameObject* go = Box(("Bone" + std::to_string(i)).c_str(), at + offsets[i], sizes[i]);
            auto* rb = go->AddComponent<Rigidbody>();
            rb->SetMass(4);
            bones.push_back(rb);
        }
        for (std::size_t i = 0; i < bones.size(); ++i)
            for (std::size_t k = i + 1; k < bones.size(); ++k)
                Physics::IgnoreCollision(bones[i]->GetComponent<Collider>(), bones[k]->GetComponent<Collider>());
        return bones;
    }

    static bool AllAsleep(const std::vector<Rigidbody*>& bodies) {
        for (const Rigidbody* rb : bodies)
            if (!rb->IsSleeping()) return false;
        return true;
    }

    // Steps until every body sleeps; the number of steps taken, or -1 when they still move after `limit`.
    int StepsUntilAsleep(const std::vector<Rigidbody*>& bodies, int limit) {
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (AllAsleep(bodies)) return i;
        }
        return -1;
    }
};

// Two seconds after the drop the pile lies still and asleep; it stays where it lies.
TEST_F(SleepTest, ACorpseThatComesToRestSleepsSoon) {
    Ground();
    const std::vector<Rigidbody*> bones = Corpse(Vector3{0, 0.4f, 0});
    const int steps = StepsUntilAsleep(bones, 100);
    ASSERT_GT(steps, 0) << "still awake two seconds after the drop";
    std::vector<Vector3> rest;
    for (Rigidbody* rb : bones) rest.push_back(rb->transform()->position());
    Step(50);
    for (std::size_t i = 0; i < bones.size(); ++i) {
        EXPECT_TRUE(bones[i]->IsSleeping()) << i;
        EXPECT_EQ(bones[i]->transform()->position(), rest[i]) << i;
        EXPECT_LT(rest[i].y, 0.2f) << i;  // on the ground, not hanging where it fell asleep
    }
}

// Each disturbance wakes the sleeping pile and it falls asleep again afterwards.
TEST_F(SleepTest, ASleepingCorpseWakesWhenDisturbed) {
    enum class Disturbance { Shot, BodyDroppedOnIt, KinematicMovedIntoIt };
    struct Case {
        const char* name;
        Disturbance how;
    };
    for (const Case& c : {Case{"shot", Disturbance::Shot}, Case{"a body dropped on it", Disturbance::BodyDroppedOnIt},
                          Case{"a kinematic box moved into it", Disturbance::KinematicMovedIntoIt}}) {
        SCOPED_TRACE(c.name);
        std::vector<GameObject*> created{Ground()};
        const std::vector<Rigidbody*> bones = Corpse(Vector3{0, 0.4f, 0});
        for (Rigidbody* rb : bones) created.push_back(rb->gameObject());
        ASSERT_GT(StepsUntilAsleep(bones, 100), 0);
        const Vector3 before = bones[0]->transform()->position();
        bool woke = false;
        const auto stepWatching = [&](int steps) {
            for (int i = 0; i < steps; ++i) {
                Step();
                woke = woke || !bones[0]->IsSleeping();
            }
        };
        switch (c.how) {
            case Disturbance::Shot:
                bones[0]->AddForceAtPosition(Vector3{30, 0, 0}, bones[0]->position() + Vector3{0, 0.05f, 0},
                                             ForceMode::Impulse);
                stepWatching(1);
                EXPECT_GT(Vector3::Distance(bones[0]->transform()->position(), before), 0.01f);
                break;
            case Disturbance::BodyDroppedOnIt: {
                Rigidbody* ball = Ball("Dropped", bones[0]->position() + Vector3{0, 1.5f, 0}, 0.2f, 20);
                created.push_back(ball->gameObject());
                stepWatching(60);
                // It came to lie on the pile, not in it or under it.
                EXPECT_GT(ball->position().y, bones[0]->position().y + 0.2f);
                break;
            }
            case Disturbance::KinematicMovedIntoIt: {
                GameObject* pusher = Box("Pusher", before + Vector3{-1.5f, 0.1f, 0}, Vector3{0.5f, 0.5f, 2});
                created.push_back(pusher);
                auto* kin = pusher->AddComponent<Rigidbody>();
                kin->SetIsKinematic(true);
                for (int i = 1; i <= 30; ++i) {
                    kin->MovePosition(pusher->transform()->position() + Vector3{0.05f, 0, 0});
                    stepWatching(1);
                }
                EXPECT_GT(bones[0]->transform()->position().x, before.x + 0.1f) << "not pushed aside";
                break;
            }
        }
        EXPECT_TRUE(woke);
        EXPECT_GT(StepsUntilAsleep(bones, 250), 0) << "never settled again";
        for (const Rigidbody* rb : bones) EXPECT_GT(rb->position().y, -0.05f) << "fell through the ground";
        for (GameObject* go : created) DestroyImmediate(go);
    }
}

// Living bodies' animated bones pass close by corpses all the time: a kinematic
// body whose bounds overlap a sleeping one's without touching it leaves it asleep.
TEST_F(SleepTest, AKinematicBodyPassingCloseByLeavesASleeperAsleep) {
    Ground();
    GameObject* crate = Box("Crate", Vector3{0, 0.25f, 0}, Vector3{0.5f, 0.5f, 0.5f});
    Rigidbody* body = crate->AddComponent<Rigidbody>();
    ASSERT_GT(StepsUntilAsleep({body}, 100), 0);
    // Half a centimetre beside the crate, within the reach of its bounds' margins, moving along it.
    GameObject* bone = Box("Bone", Vector3{0.505f, 0.25f, -1}, Vector3{0.5f, 0.3f, 0.3f});
    auto* kin = bone->AddComponent<Rigidbody>();
    kin->SetIsKinematic(true);
    for (int i = 1; i <= 50; ++i) {
        kin->MovePosition(Vector3{0.505f, 0.25f, -1 + 0.04f * i});
        Step();
        EXPECT_TRUE(body->IsSleeping()) << "woken at step " << i;
        if (!body->IsSleeping()) break;
    }
}

// A player walking into a corpse meets it the same whether it sleeps or not:
// it steps over the low boxes and gets as far either way.
TEST_F(SleepTest, AControllerWalksOverASleepingCorpseAsOverAnAwakeOne) {
    float reached[2] = {0, 0};
    for (const bool keepAwake : {false, true}) {
        SCOPED_TRACE(keepAwake ? "awake" : "asleep");
        std::vector<GameObject*> created{Ground()};
        const std::vector<Rigidbody*> bones = Corpse(Vector3{0, 0.3f, 0});
        for (Rigidbody* rb : bones) created.push_back(rb->gameObject());
        ASSERT_GT(StepsUntilAsleep(bones, 100), 0);
        GameObject* player = GameObject::Create("Player");
        created.push_back(player);
        player->transform()->SetPosition(Vector3{-3, 0.05f, 0.1f});
        auto* cc = player->AddComponent<CharacterController>();
        cc->SetCenter(Vector3{0, 1, 0});
        cc->SetRadius(0.35f);
        cc->SetStepOffset(0.3f);
        float fall = 0;
        for (int i = 0; i < 75; ++i) {
            if (keepAwake)
                for (Rigidbody* rb : bones) rb->WakeUp();
            fall = cc->isGrounded() ? -1.0f : fall - 9.81f * kStep;
            cc->Move(Vector3{4, fall, 0} * kStep);
            Step();
        }
        reached[keepAwake ? 1 : 0] = player->transform()->position().x;
        EXPECT_GT(player->transform()->position().x, 2.5f) << "held up by the corpse";
        for (GameObject* go : created) DestroyImmediate(go);
    }
    EXPECT_NEAR(reached[0], reached[1], 0.05f);
}

// Bodies that cannot touch (an ignored pair, layers that ignore each other, a
// body that detects no collisions) sleep each on its own even where their
// bounds overlap: a corpse's boxes do not keep each other awake. Allowed to
// touch again, the two push apart.
TEST_F(SleepTest, BodiesThatCannotTouchSleepEachOnItsOwn) {
    enum class Apart { IgnoredPair, IgnoredLayers, NoDetection };
    struct Case {
        const char* name;
        Apart how;
    };
    for (const Case& c : {Case{"an ignored pair", Apart::IgnoredPair}, Case{"layers that ignore each other", Apart::IgnoredLayers},
                          Case{"a body that detects no collisions", Apart::NoDetection}}) {
        SCOPED_TRACE(c.name);
        GameObject* ground = Ground();
        GameObject* restingBox = Box("Resting", Vector3{0, 0.25f, 0}, Vector3{0.5f, 0.5f, 0.5f}, 8);
        Rigidbody* resting = restingBox->AddComponent<Rigidbody>();
        // Floating inside the resting box's side, kept awake throughout.
        GameObject* busyBox = Box("Busy", Vector3{0.3f, 0.25f, 0}, Vector3{0.5f, 0.5f, 0.5f}, 9);
        Rigidbody* busy = busyBox->AddComponent<Rigidbody>();
        busy->SetUseGravity(false);
        Collider* a = restingBox->GetComponent<Collider>();
        Collider* b = busyBox->GetComponent<Collider>();
        const auto setApart = [&](bool apart) {
            switch (c.how) {
                case Apart::IgnoredPair: Physics::IgnoreCollision(a, b, apart); break;
                case Apart::IgnoredLayers: Physics::IgnoreLayerCollision(8, 9, apart); break;
                case Apart::NoDetection: busy->SetDetectCollisions(!apart); break;
            }
        };
        setApart(true);
        int asleepAt = -1;
        for (int i = 1; i <= 100 && asleepAt < 0; ++i) {
            busy->WakeUp();
            Step();
            if (resting->IsSleeping()) asleepAt = i;
        }
        EXPECT_GT(asleepAt, 0) << "kept awake by a body it cannot touch";
        EXPECT_FALSE(busy->IsSleeping());
        setApart(false);
        for (int i = 0; i < 50; ++i) {
            busy->WakeUp();
            Step();
        }
        EXPECT_GT(busy->position().x - resting->position().x, 0.45f) << "still inside each other";
        DestroyImmediate(busyBox);
        DestroyImmediate(restingBox);
        DestroyImmediate(ground);
    }
}

}  // namespace
