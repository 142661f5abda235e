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

// Counts the collision enters and exits its object hears.
class Phases : public Behaviour {
public:
    int enters = 0;
    int exits = 0;
    void OnCollisionEnter(const Collision&) override { ++enters; }
    void OnCollisionExit(const Collision&) override { ++exits; }
};

TEST_F(FilterChangeTest, ASleepingPairTurnedAwayByTheFiltersEndsAtTheNextStep) {
    // Neither side is awake to be tested again, yet the contacts the pair
    // holds go with the filters' answer: its listeners hear it end while the
    // ball sleeps on.
    enum class Change { LayersIgnored, BallMovedToAnIgnoredLayer };
    struct Case {
        const char* name;
        Change change;
    };
    for (const Case& c : {Case{"layers ignored", Change::LayersIgnored},
                          Case{"ball moved to an ignored layer", Change::BallMovedToAnIgnoredLayer}}) {
        SCOPED_TRACE(c.name);
        Engine client{EngineOptions{1, "", false}};
        GameObject* floor = Box("Floor", Vector3{0, -0.5f, 0}, Vector3{4, 1, 4}, 10);
        Rigidbody* ball = Ball("Ball", Vector3{0, 0.5f, 0});
        ball->gameObject()->SetLayer(11);
        // With a layer pair ignored from the start, a layer change goes unannounced.
        if (c.change == Change::BallMovedToAnIgnoredLayer) Physics::IgnoreLayerCollision(10, 12, true);
        auto* phases = ball->gameObject()->AddComponent<Phases>();
        for (int i = 0; i < 200 && !ball->IsSleeping(); ++i) client.Tick(kStep);
        ASSERT_TRUE(ball->IsSleeping());
        ASSERT_EQ(phases->enters, 1);
        ASSERT_EQ(phases->exits, 0);
        if (c.change == Change::LayersIgnored) Physics::IgnoreLayerCollision(10, 11, true);
        else ball->gameObject()->SetLayer(12);
        client.Tick(kStep);
        ASSERT_TRUE(ball->IsSleeping()) << "nothing woke it";
        EXPECT_EQ(phases->exits, 1);
        client.Tick(kStep);
        EXPECT_EQ(phases->enters, 1);
        EXPECT_EQ(phases->exits, 1);
        (void)floor;
    }
}

}  // namespace
