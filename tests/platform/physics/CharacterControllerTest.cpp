/*
 * Drives a capsule character controller through small physics scenes and checks where it ends up,
 * what it reports and which hits it hands to its listeners. Most tests build a scene, place a
 * player slightly above the surface, let Walk settle it, then walk it and compare its transform
 * with a position worked out from the shapes' faces, the capsule radius and the skin width. Walk
 * carries its falling speed from call to call, so a test that drops a second player has to reset
 * it. Some tests call Move directly, where a single displacement or its returned flags matter.
 */
#include <cmath>
#include <utility>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/Collision.h"

using namespace engine;
using engine::testing::PhysicsFixture;

namespace {

// Keeps a copy of each hit so that a test can look at them after Move has returned. The list is
// not cleared between moves, so hits from settling on the ground are in it too.
class HitLog : public Behaviour {
public:
    std::vector<ControllerColliderHit> hits;
    void OnControllerColliderHit(const ControllerColliderHit& hit) override { hits.push_back(hit); }
};

// Moves another controller from inside its first hit callback.
class MovesAnother : public Behaviour {
public:
    CharacterController* other = nullptr;
    void OnControllerColliderHit(const ControllerColliderHit&) override {
        // The exchange empties `other` before the nested Move runs, so later hits, including ones
        // raised during that Move, find null and start no further move.
        if (CharacterController* cc = std::exchange(other, nullptr)) cc->Move(Vector3{0, -0.5f, 0});
    }
};

class CharacterControllerTest : public PhysicsFixture {
protected:
    // A standing player: feet at the transform, capsule 2 high, radius 0.5.
    CharacterController* Player(const Vector3& feet) {
        // The centre at height 1 puts the capsule's feet at the transform. The slope limit, skin
        // width, radius and height stay at the component's defaults, which the tests' expected
        // positions rely on.
        GameObject* go = GameObject::Create("Player");
        go->transform()->SetPosition(feet);
        auto* cc = go->AddComponent<CharacterController>();
        cc->SetCenter(Vector3{0, 1, 0});
        cc->SetStepOffset(0.3f);
        return cc;
    }

    // Walks at `velocity` with gravity for `frames` frames, as a movement script would.
    void Walk(CharacterController* cc, const Vector3& velocity, int frames) {
        for (int i = 0; i < frames; ++i) {
            // On the ground a constant 1 unit per second downwards keeps pressing the capsule onto
            // the surface, so each Move finds the ground again. In the air the speed builds up
            // instead.
            fall_ = cc->isGrounded() ? -1.0f : fall_ - 9.81f * kStep;
            // Move takes a displacement, not a velocity, hence the factor kStep.
            cc->Move((velocity + Vector3{0, fall_, 0}) * kStep);
            Step();
        }
    }

    // A wide box tilted about z; `downhill` is the direction its top face falls towards.
    GameObject* Ramp(float degrees, Vector3& downhill) {
        GameObject* ramp = Box("Ramp", Vector3{0, 0, 0}, Vector3{20, 1, 6});
        ramp->transform()->SetRotation(Quaternion::Euler(0, 0, degrees));
        const Vector3 n = ramp->transform()->up();
        // The horizontal part of a tilted face's normal points downhill: a positive angle about z
        // leans the normal towards negative x, giving (-1, 0, 0). The angle must not be zero,
        // since a level face has no such direction.
        downhill = Vector3{n.x, 0, n.z}.normalized();
        return ramp;
    }

    // Vertical speed used by Walk, negative when falling; it outlives a single Walk call.
    float fall_ = 0;
};

TEST_F(CharacterControllerTest, SettlesOnTheGroundAndReportsIt) {
    Ground();
    CharacterController* cc = Player(Vector3{0, 0.5f, 0});
    Walk(cc, Vector3::zero(), 40);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_EQ(cc->collisionFlags() & CollidedBelow, CollidedBelow);
    // It rests skinWidth above the surface.
    EXPECT_NEAR(cc->transform()->position().y, cc->skinWidth(), 0.01f);
}

TEST_F(CharacterControllerTest, ClimbsAStepLowerThanStepOffset) {
    Ground();
    Box("Step", Vector3{3, 0.125f, 0}, Vector3{3, 0.25f, 4});  // top at 0.25, front face at x = 1.5
    CharacterController* cc = Player(Vector3{0, 0.1f, 0});
    Walk(cc, Vector3::zero(), 10);
    Walk(cc, Vector3{2, 0, 0}, 60);
    const Vector3 p = cc->transform()->position();
    // The step's face is at 1.5 and the radius is 0.5, so past 2.2 the whole capsule is over the
    // step and not balanced on its edge.
    EXPECT_GT(p.x, 2.2f);
    EXPECT_NEAR(p.y, 0.25f + cc->skinWidth(), 0.03f);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, IsStoppedByAStepHigherThanStepOffset) {
    Ground();
    Box("Ledge", Vector3{3, 0.25f, 0}, Vector3{3, 0.5f, 4});  // top at 0.5
    CharacterController* cc = Player(Vector3{0, 0.1f, 0});
    Walk(cc, Vector3::zero(), 10);
    Walk(cc, Vector3{2, 0, 0}, 60);
    const Vector3 p = cc->transform()->position();
    // The capsule's side stops a skin width short of the face, so its centre is a further radius
    // back.
    EXPECT_NEAR(p.x, 1.5f - 0.5f - cc->skinWidth(), 0.02f);
    EXPECT_NEAR(p.y, cc->skinWidth(), 0.02f);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, SlidesAlongAWall) {
    Ground();
    Box("Wall", Vector3{2, 1.5f, 0}, Vector3{1, 3, 40});  // face at x = 1.5
    CharacterController* cc = Player(Vector3{0, 0.1f, 0});
    auto* log = cc->gameObject()->AddComponent<HitLog>();
    Walk(cc, Vector3::zero(), 10);
    Walk(cc, Vector3{2, 0, 2}, 60);
    const Vector3 p = cc->transform()->position();
    EXPECT_NEAR(p.x, 1.5f - 0.5f - cc->skinWidth(), 0.02f);
    // 60 frames at 2 units per second along z cover 2.4 units when a step lasts 0.02 s.
    EXPECT_NEAR(p.z, 2.4f, 0.05f);  // the motion along the wall is kept
    bool wallHit = false;
    for (const auto& h : log->hits) {
        if (h.collider() && h.gameObject()->name() == "Wall") {
            wallHit = true;
            EXPECT_NEAR(h.normal.x, -1.0f, 0.01f);
            EXPECT_EQ(h.controller(), cc);
        }
    }
    EXPECT_TRUE(wallHit);
    // Moving into the wall reports the side contact.
    EXPECT_NE(cc->Move(Vector3{0.1f, -0.01f, 0}) & CollidedSides, 0u);
}

TEST_F(CharacterControllerTest, StandsOnSlopesUnderTheLimitAndSlidesOffSteeperOnes) {
    struct Case {
        float degrees;
        bool slides;
    };
    // The cases leave a gap around the limit: 35 degrees must hold and 55 must slide.
    for (const Case& c : {Case{20, false}, Case{35, false}, Case{55, true}, Case{65, true}}) {
        Vector3 downhill;
        GameObject* ramp = Ramp(c.degrees, downhill);
        CharacterController* cc = Player(Vector3{0, 3, 0});
        // The previous player may have ended in mid-slide with a high falling speed, which would
        // carry over into this drop.
        fall_ = 0;
        Walk(cc, Vector3::zero(), 50);  // drop onto the slope
        const Vector3 before = cc->transform()->position();
        Walk(cc, Vector3::zero(), 50);
        const Vector3 after = cc->transform()->position();
        const float drift = Vector3::Distance(before, after);
        if (c.slides) {
            EXPECT_GT(drift, 0.3f) << c.degrees;
            EXPECT_LT(after.y, before.y) << c.degrees;
            EXPECT_GT(Vector3::Dot(after - before, downhill), 0.3f) << c.degrees;
        } else {
            EXPECT_LT(drift, 0.01f) << c.degrees;
            EXPECT_TRUE(cc->isGrounded()) << c.degrees;
        }
        DestroyImmediate(ramp);
        DestroyImmediate(cc->gameObject());
    }
}

TEST_F(CharacterControllerTest, WalksUpAWalkableRampButNotASteepOne) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case& c : {Case{25, true}, Case{60, false}}) {
        Vector3 downhill;
        GameObject* ramp = Ramp(c.degrees, downhill);
        // Starting 2 units down the slope leaves room to climb towards the middle of the ramp.
        CharacterController* cc = Player(downhill * 2 + Vector3{0, 3, 0});
        fall_ = 0;
        Walk(cc, Vector3::zero(), 50);
        const float startY = cc->transform()->position().y;
        Walk(cc, downhill * -2, 50);
        // At 25 degrees, one second at 2 units per second could gain about 0.93 in height, so 0.5
        // leaves some slack.
        const float climbed = cc->transform()->position().y - startY;
        if (c.climbs) {
            EXPECT_GT(climbed, 0.5f) << c.degrees;
        } else {
            EXPECT_LT(climbed, 0.05f) << c.degrees;
        }
        DestroyImmediate(ramp);
        DestroyImmediate(cc->gameObject());
    }
}

TEST_F(CharacterControllerTest, HitsCeilingsAndIsNotPushedByBodies) {
    Ground();
    Box("Ceiling", Vector3{0, 3, 0}, Vector3{10, 1, 10});  // underside at 2.5
    CharacterController* cc = Player(Vector3{0, 0.1f, 0});
    Walk(cc, Vector3::zero(), 5);
    const CollisionFlags jump = cc->Move(Vector3{0, 1, 0});
    EXPECT_NE(jump & CollidedAbove, 0u);
    // The feet are at the transform and the capsule is 2 high, so y + 2 is its top.
    EXPECT_NEAR(cc->transform()->position().y + 2, 2.5f - cc->skinWidth(), 0.02f);

    // A body thrown at the capsule bounces off; the capsule stays put.
    Walk(cc, Vector3::zero(), 30);
    const Vector3 standing = cc->transform()->position();
    Rigidbody* ball = Ball("Ball", Vector3{-3, 1, 0}, 0.3f, 5);
    ball->SetUseGravity(false);
    ball->SetVelocity(Vector3{10, 0, 0});
    Step(30);
    // The capsule's near side is at x = -0.5; a ball centre beyond that has not passed through.
    EXPECT_LT(ball->position().x, -0.5f);
    EXPECT_LT(Vector3::Distance(cc->transform()->position(), standing), 1e-4f);
    // Rays see the capsule.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 1, -5}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider(), cc);
    // The ray starts at z = -5 and meets the capsule's front at z = -0.5.
    EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
}

TEST_F(CharacterControllerTest, ReportsVelocityAndRefusesToMoveWhenDisabled) {
    Ground();
    CharacterController* cc = Player(Vector3{0, 0.1f, 0});
    Walk(cc, Vector3::zero(), 5);
    Walk(cc, Vector3{3, 0, 0}, 5);
    EXPECT_NEAR(cc->velocity().x, 3.0f, 0.01f);
    cc->SetEnabled(false);
    // The capture must exist before the refused Move, which is expected to log exactly one error.
    LogCapture log;
    const Vector3 p = cc->transform()->position();
    EXPECT_EQ(cc->Move(Vector3{1, 0, 0}), CollisionFlagsNone);
    EXPECT_EQ(cc->transform()->position().x, p.x);
    EXPECT_EQ(log.Errors(), 1);
}

TEST_F(CharacterControllerTest, HitCallbacksReachEveryReceiverWhenOneMovesAnotherController) {
    Ground();
    Box("Wall", Vector3{0, 1, 1.2f}, Vector3{4, 2, 0.2f});
    CharacterController* a = Player(Vector3{0, 0.2f, 0});
    CharacterController* b = Player(Vector3{3, 0.2f, 0});
    auto* mover = a->gameObject()->AddComponent<MovesAnother>();
    // B's Move runs while A's hits are still being delivered. Each log must still name its own
    // controller, and A's second hit must not get lost.
    mover->other = b;
    auto* logA = a->gameObject()->AddComponent<HitLog>();
    auto* logB = b->gameObject()->AddComponent<HitLog>();
    // Into the wall, then down onto the ground: two hits, the second after B's move.
    a->Move(Vector3{0, -0.5f, 1});
    EXPECT_EQ(mover->other, nullptr);
    ASSERT_EQ(logA->hits.size(), 2u);
    ASSERT_FALSE(logB->hits.empty());
    for (const ControllerColliderHit& hit : logA->hits) EXPECT_EQ(hit.controller(), a);
    for (const ControllerColliderHit& hit : logB->hits) EXPECT_EQ(hit.controller(), b);
}

TEST_F(CharacterControllerTest, MovesPushTheCapsuleOutOfShallowOverlaps) {
    // Shapes 2 cm into the capsule's right side (less than a box's margin).
    struct Overlapped {
        const char* name;
        void (*make)(GameObject*);
    };
    const Overlapped cases[] = {
        {"box", [](GameObject* go) { go->AddComponent<BoxCollider>()->SetSize(Vector3{1, 2, 4}); }},
        {"sphere", [](GameObject* go) { go->AddComponent<SphereCollider>()->SetRadius(0.5f); }},
        {"capsule",
         [](GameObject* go) {
             auto* capsule = go->AddComponent<CapsuleCollider>();
             capsule->SetRadius(0.5f);
             capsule->SetHeight(2);
         }},
    };
    Ground();
    for (const Overlapped& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* shape = GameObject::Create(c.name);
        // The shape reaches 0.5 to the left of 0.98, so its surface is at 0.48 while the capsule's
        // side is at 0.5. The height 1.1 matches the capsule's centre.
        shape->transform()->SetPosition(Vector3{0.98f, 1.1f, 0});
        c.make(shape);
        CharacterController* cc = Player(Vector3{0, 0.1f, 0});
        cc->Move(Vector3{0, -0.01f, 0});
        // The Move has no sideways part, so the shift in x comes from the push alone: the 2 cm of
        // overlap and very little more.
        EXPECT_NEAR(cc->transform()->position().x, -0.021f, 0.005f);
        DestroyImmediate(cc->gameObject());
        DestroyImmediate(shape);
    }
}

}  // namespace
