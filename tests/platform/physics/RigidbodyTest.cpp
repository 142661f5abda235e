/*
 * Sets up small scenes, advances them by whole fixed steps and compares the bodies with values
 * worked out by hand. A force, move or parent change is followed by a Step before its effect is
 * read back from the body, the transform or a ray. Step counts stand for time: 50 steps of 0.02 s
 * are one second. Where a test loops over cases in one engine, it destroys the case's bodies at
 * the end of each pass so that the next pass starts without them.
 */
#include <cmath>

#include "PhysicsFixture.h"

using namespace engine;
using engine::testing::PhysicsFixture;

namespace {

class RigidbodyTest : public PhysicsFixture {};

TEST_F(RigidbodyTest, FallsUnderGravityAndComesToRestOnTheGround) {
    Ground();
    Rigidbody* ball = Ball("Ball", Vector3{0, 20.5f, 0});
    EXPECT_EQ(Physics::gravity().y, -9.81f);
    Step(50);  // one second of free fall
    // Free fall gives 20.5 - 4.905 = 15.595. Integrating in steps of 0.02 s can miss that by about
    // 9.81 * 0.02 / 2 = 0.098, which the tolerance of 0.15 takes in.
    EXPECT_NEAR(ball->position().y, 20.5f - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(ball->velocity().y, -9.81f, 0.01f);
    // Compared exactly: after a step the transform must hold the body's own position, not a
    // rounded or interpolated one.
    EXPECT_EQ(ball->transform()->position().y, ball->position().y);
    Step(400);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.02f);
    EXPECT_TRUE(ball->IsSleeping());

    // No gravity for this body: it floats.
    Rigidbody* balloon = Ball("Balloon", Vector3{5, 5, 0});
    balloon->SetUseGravity(false);
    Step(20);
    EXPECT_NEAR(balloon->position().y, 5.0f, 1e-4f);
}

// A body whose object sits below another body's falls on its own, whichever
// of the two was registered first, and the pair comes to rest and sleeps.
TEST_F(RigidbodyTest, ABodyBelowAnotherBodysObjectFallsOnItsOwnAndSleeps) {
    Ground();
    for (const bool childFirst : {true, false}) {
        SCOPED_TRACE(childFirst ? "child registered first" : "parent registered first");
        GameObject* parent = GameObject::Create("Parent");
        parent->transform()->SetPosition(Vector3{0, 20.5f, 0});
        GameObject* child = GameObject::Create("Child");
        child->transform()->SetParent(parent->transform(), false);
        // The parent is unrotated at (0, 20.5, 0), so the child starts at (3, 20.5, 0), level with
        // it and too far away for the two balls to touch.
        child->transform()->SetLocalPosition(Vector3{3, 0, 0});
        auto addBall = [](GameObject& go) {
            go.AddComponent<SphereCollider>()->SetRadius(0.5f);
            return go.AddComponent<Rigidbody>();
        };
        // Adding the Rigidbody is what registers a body, so the two orders differ only in whether
        // the child's is added before or after the parent's.
        Rigidbody* childBody = childFirst ? addBall(*child) : nullptr;
        Rigidbody* parentBody = addBall(*parent);
        if (!childBody) childBody = addBall(*child);

        Step(50);  // one second of free fall for both
        const float fallen = 20.5f - 0.5f * 9.81f;
        EXPECT_NEAR(parentBody->position().y, fallen, 0.15f);
        // If the parent's fall were added to the child's own, the child would drop 9.81 instead of
        // 4.905 and be near 10.7 rather than 15.6.
        EXPECT_NEAR(childBody->position().y, fallen, 0.15f);
        EXPECT_NEAR(childBody->velocity().y, -9.81f, 0.05f);
        EXPECT_NEAR(child->transform()->position().y, childBody->position().y, 1e-4f);
        EXPECT_NEAR(child->transform()->position().x, 3.0f, 1e-3f);

        Step(400);
        EXPECT_NEAR(parentBody->position().y, 0.5f, 0.02f);
        EXPECT_NEAR(childBody->position().y, 0.5f, 0.02f);
        EXPECT_TRUE(parentBody->IsSleeping());
        EXPECT_TRUE(childBody->IsSleeping());
        // The ground serves both passes. Left in place, this pair would lie where the next one
        // lands.
        DestroyImmediate(parent);
    }
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDefined) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one 0.02 s step, mass 2, push of 10
    };
    // With mass 2, a push of 10 and a step of 0.02 s the speeds are 0.1, 0.2, 5 and 10: Force and
    // Impulse divide by the mass, Force and Acceleration scale with the step.
    for (const Case& c : {Case{ForceMode::Force, 10.0f / 2 * kStep}, Case{ForceMode::Acceleration, 10.0f * kStep},
                          Case{ForceMode::Impulse, 10.0f / 2}, Case{ForceMode::VelocityChange, 10.0f}}) {
        Rigidbody* rb = Ball("Body", Vector3::zero(), 0.5f, 2);
        rb->SetUseGravity(false);
        rb->AddForce(Vector3{10, 0, 0}, c.mode);
        Step();
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
        // Each case puts its ball at the origin, so a leftover one would overlap the next and
        // disturb its speed.
        DestroyImmediate(rb->gameObject());
    }
    // Torque spins it; a push off the centre both moves and spins it.
    Rigidbody* rb = Ball("Spinner", Vector3::zero(), 0.5f, 2);
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    rb->AddTorque(Vector3{0, 1, 0}, ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(rb->angularVelocity().y, 1.0f, 1e-3f);
    // An impulse of 1 on mass 2 gives 0.5 along z. Applied 0.5 to the side on x, it also turns the
    // body with -0.5 about y, against the spin it already has. The check asks only for a clear
    // change, so it does not depend on the exact inertia.
    rb->AddForceAtPosition(Vector3{0, 0, 1}, Vector3{0.5f, 0, 0}, ForceMode::Impulse);
    Step();
    EXPECT_NEAR(rb->velocity().z, 0.5f, 1e-3f);
    EXPECT_GT(std::fabs(rb->angularVelocity().y - 1.0f), 0.1f);
}

TEST_F(RigidbodyTest, ExplosionPushesBodiesByDistance) {
    Rigidbody* near = Ball("Near", Vector3{2.5f, 0, 0});
    Rigidbody* mid = Ball("Mid", Vector3{0, 0, 4.5f});
    Rigidbody* far = Ball("Far", Vector3{-8.5f, 0, 0});
    for (Rigidbody* rb : {near, mid, far}) {
        rb->SetUseGravity(false);
        // Mass is 1, so the impulse equals the speed gained, and it fades linearly to zero at the
        // radius: 66.7 for near and 33.3 for mid. Beyond the radius the factor must stop at zero,
        // or far would be pulled inwards.
        rb->AddExplosionForce(100, Vector3::zero(), 6, 0, ForceMode::Impulse);
    }
    Step();
    // Distances to the nearest surface: 2, 4 and 8 of a reach of 6.
    EXPECT_NEAR(near->velocity().magnitude(), 100.0f * (1 - 2.0f / 6), 0.01f);
    EXPECT_NEAR(mid->velocity().magnitude(), 100.0f * (1 - 4.0f / 6), 0.01f);
    EXPECT_EQ(far->velocity().magnitude(), 0.0f);
    EXPECT_GT(near->velocity().x, 0.0f);  // away from the blast
    EXPECT_GT(mid->velocity().z, 0.0f);

    // Lifting: a blast centre moved down pushes a body beside it upwards.
    Rigidbody* lifted = Ball("Lifted", Vector3{10, 0, 10});
    lifted->SetUseGravity(false);
    // The blast lies 2.5 away on the +x side, so the push goes towards -x. The 2 lowers its
    // apparent centre, which is where the upward part comes from, as both start at y = 0.
    lifted->AddExplosionForce(10, Vector3{12.5f, 0, 10}, 5, 2, ForceMode::Impulse);
    Step();
    EXPECT_LT(lifted->velocity().x, 0.0f);
    EXPECT_GT(lifted->velocity().y, 0.0f);
}

TEST_F(RigidbodyTest, ConstraintsFreezeAxes) {
    Rigidbody* rb = Ball("Frozen", Vector3{0, 5, 0});
    // Gravity stays on, so the frozen axis has to hold against it while x remains free: 10 steps
    // at speed 1 cover about 0.2.
    rb->SetConstraints(FreezePositionY);
    rb->AddForce(Vector3{1, 0, 0}, ForceMode::VelocityChange);
    rb->AddTorque(Vector3{0, 0, 3}, ForceMode::VelocityChange);
    Step(10);
    EXPECT_NEAR(rb->position().y, 5.0f, 1e-4f);
    EXPECT_GT(rb->position().x, 0.1f);
    EXPECT_GT(std::fabs(rb->angularVelocity().z), 1.0f);
    rb->SetFreezeRotation(true);
    // The spin from before is cleared, so any rotation left after the step could come only from
    // the new torque.
    rb->SetAngularVelocity(Vector3::zero());
    rb->AddTorque(Vector3{0, 0, 3}, ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(rb->angularVelocity().magnitude(), 0.0f, 1e-4f);
}

TEST_F(RigidbodyTest, DragSlowsBodiesDown) {
    Rigidbody* slow = Ball("Slow", Vector3::zero());
    // Five units aside on z, so the two run in parallel along x without meeting.
    Rigidbody* free = Ball("Free", Vector3{0, 0, 5});
    for (Rigidbody* rb : {slow, free}) {
        rb->SetUseGravity(false);
        rb->SetVelocity(Vector3{10, 0, 0});
    }
    slow->SetDrag(2);
    Step(50);
    EXPECT_NEAR(free->velocity().x, 10.0f, 1e-3f);
    // Each step divides the speed by 1 + 2 * 0.02 = 1.04, which leaves about 1.407 after 50 steps.
    // Continuous decay would give 1.353, outside the tolerance, so this holds the per-step formula
    // in place.
    EXPECT_NEAR(slow->velocity().x, 10.0f * std::pow(1.0f / (1.0f + 2 * kStep), 50.0f), 0.01f);
}

TEST_F(RigidbodyTest, KinematicBodiesFollowMovesAndPushDynamicOnes) {
    GameObject* pusher = Box("Pusher", Vector3{-2, 0.5f, 0}, Vector3::one());
    auto* kin = pusher->AddComponent<Rigidbody>();
    kin->SetIsKinematic(true);
    Rigidbody* ball = Ball("Ball", Vector3{0, 0.5f, 0});
    ball->SetUseGravity(false);
    for (int i = 1; i <= 50; ++i) {
        // The target is computed from i rather than from the last position, so no error builds up:
        // 0.06 a step is 3 units a second, ending at x = 1.
        kin->MovePosition(Vector3{-2 + 0.06f * i, 0.5f, 0});
        Step();
    }
    EXPECT_NEAR(pusher->transform()->position().x, 1.0f, 1e-4f);
    // The pusher's front face ends at 1.5, which puts a touching ball's centre at 2.0. The bound
    // of 1.9 allows a little overlap.
    EXPECT_GT(ball->position().x, 1.9f);  // shoved ahead of the pusher
    EXPECT_GT(ball->velocity().x, 0.0f);
}

TEST_F(RigidbodyTest, ChildCollidersFormTheBodyShape) {
    Ground();
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition(Vector3{0, 5, 0});
    auto* rb = crate->AddComponent<Rigidbody>();
    // Keeps the crate upright. If it tipped over, the heights below would no longer follow from
    // the offsets of foot and head.
    rb->SetFreezeRotation(true);
    GameObject* foot = GameObject::Create("Foot");
    foot->transform()->SetParent(crate->transform(), false);
    foot->transform()->SetLocalPosition(Vector3{0, -1, 0});
    foot->AddComponent<BoxCollider>();
    GameObject* head = GameObject::Create("Head");
    head->transform()->SetParent(crate->transform(), false);
    head->transform()->SetLocalPosition(Vector3{0, 1, 0});
    head->AddComponent<SphereCollider>();
    Step(200);
    // Resting on the foot: its bottom on the ground, the body origin one unit above its centre.
    EXPECT_NEAR(crate->transform()->position().y, 1.5f, 0.03f);
    EXPECT_NEAR(head->transform()->position().y, 2.5f, 0.03f);
    EXPECT_EQ(head->GetComponent<Collider>()->attachedRigidbody(), rb);
    // Taking the foot away lets it settle on the head.
    foot->GetComponent<Collider>()->SetEnabled(false);
    // The crate has had four seconds to settle and may be asleep, so it is woken explicitly rather
    // than counting on the disabled collider to do it.
    rb->WakeUp();
    Step(200);
    // The head's centre rests at 0.5 and sits one unit above the body origin, so the origin ends
    // at -0.5, below the ground's surface. The foot's object sinks in with it, as its collider no
    // longer takes part.
    EXPECT_NEAR(crate->transform()->position().y, -0.5f, 0.03f);
}

TEST_F(RigidbodyTest, DisablingTheBodyLeavesItsCollidersStatic) {
    GameObject* go = Box("Block", Vector3{0, 5, 0}, Vector3::one());
    auto* rb = go->AddComponent<Rigidbody>();
    Step(10);
    const float y = go->transform()->position().y;
    EXPECT_LT(y, 5.0f);
    // Only the body is switched off. The collider must still stop rays, with its top face at y +
    // 0.5, but report no rigidbody.
    rb->SetEnabled(false);
    Step(10);
    EXPECT_EQ(go->transform()->position().y, y);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_NEAR(hit.point.y, y + 0.5f, 1e-3f);
    rb->SetEnabled(true);
    Step(10);
    EXPECT_LT(go->transform()->position().y, y);
}

}  // namespace

namespace {

TEST_F(RigidbodyTest, CollidersFollowTheirObjectIntoAndOutOfABody) {
    GameObject* cart = GameObject::Create("Cart");
    cart->transform()->SetPosition(Vector3{0, 10, 0});
    auto* rb = cart->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    GameObject* crate = Box("Crate", Vector3{5, 10, 0}, Vector3::one());
    Step();
    EXPECT_EQ(crate->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    // The crate keeps its world position when it is parented, which is why the later rays still
    // look for it at x = 5.
    crate->transform()->SetParent(cart->transform());
    Step();
    // Set only after a step with the new parent, so the crate belongs to the body before it moves.
    // Ten steps at speed 2 then carry it 0.4 along z.
    rb->SetVelocity(Vector3{0, 0, 2});
    Step(10);
    // The crate rides with the cart, and rays see it where it went.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3{5, 20, crate->transform()->position().z}, Vector3::down(), hit));
    EXPECT_EQ(hit.rigidbody(), rb);
    EXPECT_NEAR(crate->transform()->position().z, 0.4f, 0.01f);
    crate->transform()->SetParent(nullptr);
    Step();
    ASSERT_TRUE(Physics::Raycast(Vector3{5, 20, crate->transform()->position().z}, Vector3::down(), hit));
    EXPECT_EQ(hit.rigidbody(), nullptr);
}

// A body whose one collider sits on its own object gains a collider on a child
// object: moved about below the body, the child's collider is found where its
// object went, and the body's own collider where it stays.
TEST_F(RigidbodyTest, AColliderAddedOnAChildObjectMovesWithItsObject) {
    GameObject* arm = Box("Arm", Vector3{0, 1, 0}, Vector3::one());
    auto* rb = arm->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    // Lets the body step with its own collider alone first, so the hand joins a body that is
    // already being simulated.
    Step(2);
    GameObject* hand = Box("Hand", Vector3{3, 1, 0}, Vector3::one());
    hand->transform()->SetParent(arm->transform());
    Step(2);
    // The arm is unrotated at (0, 1, 0), so the hand moves from (3, 1, 0) to (0, 1, 3). The rays
    // check the new place, the vacated one and the arm's own.
    hand->transform()->SetLocalPosition(Vector3{0, 0, 3});
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 20, 3}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider(), hand->GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody(), rb);
    EXPECT_FALSE(Physics::Raycast(Vector3{3, 20, 0}, Vector3::down(), hit)) << "left where it was";
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 20, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider(), arm->GetComponent<Collider>());
}

}  // namespace
