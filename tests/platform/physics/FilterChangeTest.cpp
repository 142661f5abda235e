// A pair that touches goes on touching only while the filters allow it: a
// change of what they read (detectCollisions, ignored pairs or layers, a
// collider made a trigger) takes effect at the next step even for a pair that
// has been resting for a long time; undone, the two touch again.
#include "PhysicsFixture.h"

using namespace engine;
using engine::testing::PhysicsFixture;

namespace {

class FilterChangeTest : public PhysicsFixture {};

TEST_F(FilterChangeTest, ARestingPairFollowsEveryChangeOfTheFilters) {
    enum class Change { BallDetectsNothing, PairIgnored, LayersIgnored, FloorMadeATrigger };
    struct Case {
        const char* name;
        Change change;
    };
    for (const Case& c : {Case{"ball detects no collisions", Change::BallDetectsNothing},
                          Case{"pair ignored", Change::PairIgnored}, Case{"layers ignored", Change::LayersIgnored},
                          Case{"floor made a trigger", Change::FloorMadeATrigger}}) {
        SCOPED_TRACE(c.name);
        GameObject* floor = Box("Floor", Vector3{0, -0.5f, 0}, Vector3{4, 1, 4}, 10);
        Rigidbody* ball = Ball("Ball", Vector3{0, 0.5f, 0});
        ball->gameObject()->SetLayer(11);
        ball->SetSleepThreshold(0);  // awake all along, so the pair is looked at every step
        Collider* floorCollider = floor->GetComponent<Collider>();
        Collider* ballCollider = ball->GetComponent<Collider>();
        auto set = [&](bool on) {
            switch (c.change) {
                case Change::BallDetectsNothing: ball->SetDetectCollisions(!on); break;
                case Change::PairIgnored: Physics::IgnoreCollision(ballCollider, floorCollider, on); break;
                case Change::LayersIgnored: Physics::IgnoreLayerCollision(10, 11, on); break;
                case Change::FloorMadeATrigger: floorCollider->SetIsTrigger(on); break;
            }
        };
        Step(100);
        ASSERT_NEAR(ball->transform()->position().y, 0.5f, 0.02f) << "resting on the floor";
        set(true);
        Step(25);
        EXPECT_LT(ball->transform()->position().y, -0.5f) << "fell through the floor";
        // Undone, and put back above the floor: it lands on it.
        set(false);
        ball->transform()->SetPosition(Vector3{0, 2, 0});
        ball->SetVelocity(Vector3::zero());
        Step(100);
        EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f) << "resting on the floor again";
        DestroyImmediate(ball->gameObject());
        DestroyImmediate(floor);
    }
}

}  // namespace
