#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/Collision.h"

using namespace engine;
using engine::testing::PhysicsFixture;

namespace {

// Writes every contact callback of its object to a shared log.
class ContactLog : public Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    std::vector<Collision>* collisions = nullptr;
    std::string prefix;
    void OnTriggerEnter(Collider& other) override { Add("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override {
        ++stays;
        ++triggerStays;
        (void)other;
    }
    void OnTriggerExit(Collider& other) override { Add("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override {
        Add("CollisionEnter", *c.collider());
        if (collisions) collisions->push_back(c);
    }
    void OnCollisionStay(const Collision&) override { ++stays; }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", *c.collider()); }
    int stays = 0;
    int triggerStays = 0;

private:
    // Joins the parts into one string: prefix "zone.", what "TriggerEnter" and an object named
    // "Ball" give "zone.TriggerEnter:Ball". The name is read during the callback, so the entry
    // stays readable after that object is gone.
    void Add(const char* what, Collider& other) {
        if (log) log->push_back(prefix + what + ":" + other.gameObject()->name());
    }
};

// Destroys or deactivates the other collider's object when it enters.
class Remover : public Behaviour {
public:
    enum class Mode { DestroyNow, DestroyAtEndOfFrame, Deactivate };
    Mode mode = Mode::DestroyNow;
    void OnTriggerEnter(Collider& other) override {
        switch (mode) {
            case Mode::DestroyNow: DestroyImmediate(other.gameObject()); break;
            case Mode::DestroyAtEndOfFrame: Destroy(other.gameObject()); break;
            case Mode::Deactivate: other.gameObject()->SetActive(false); break;
        }
    }
};

// One log serves all listeners of a test, which makes the order between two objects' callbacks
// testable.
class ContactTest : public PhysicsFixture {
protected:
    // The prefix tells the listeners apart in the shared log; the returned component gives access
    // to its stay count.
    ContactLog* Listen(GameObject* go, const std::string& prefix = {}) {
        auto* l = go->AddComponent<ContactLog>();
        l->log = &log;
        l->collisions = &collisions;
        l->prefix = prefix;
        return l;
    }
    // With gravity off the ball keeps its starting velocity, so the step at which it reaches
    // something can be worked out by hand.
    Rigidbody* Mover(const char* name, const Vector3& from, const Vector3& velocity) {
        Rigidbody* rb = Ball(name, from, 0.25f);
        rb->SetUseGravity(false);
        rb->SetVelocity(velocity);
        return rb;
    }
    std::vector<std::string> log;
    std::vector<Collision> collisions;
};

// At 5 units a second and 0.02 s a step the ball moves 0.1 a step, from x = -3 to 3 in 60 steps.
// With its radius of 0.25 it touches the zone from about -1.25 to 1.25.
TEST_F(ContactTest, BodyPassingThroughATriggerEntersThenExits) {
    GameObject* zone = Box("Zone", Vector3::zero(), Vector3{2, 2, 2});
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    ContactLog* zoneLog = Listen(zone, "zone.");
    Rigidbody* ball = Mover("Ball", Vector3{-3, 0, 0}, Vector3{5, 0, 0});
    ContactLog* ballLog = Listen(ball->gameObject(), "ball.");

    std::vector<int> enterStep, exitStep;
    for (int i = 0; i < 60; ++i) {
        // Entries added beyond this size belong to step i, which is how each callback gets its
        // step number.
        const std::size_t before = log.size();
        Step();
        for (std::size_t k = before; k < log.size(); ++k)
            (log[k].find("Enter") != std::string::npos ? enterStep : exitStep).push_back(i);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"zone.TriggerEnter:Ball", "ball.TriggerEnter:Zone", "zone.TriggerExit:Ball",
                                             "ball.TriggerExit:Zone"}));
    // The sizes are asserted, not just expected, because the lines below index the first element.
    ASSERT_EQ(enterStep.size(), 2u);
    ASSERT_EQ(exitStep.size(), 2u);
    // Inside for about (2 + 0.5) / 5 s = 25 steps, reported every step in between.
    EXPECT_NEAR(exitStep[0] - enterStep[0], 25, 2);
    // Neither the entering nor the leaving step counts as a stay: entering at step 17 and leaving
    // at 42 would give 24.
    EXPECT_EQ(zoneLog->stays, exitStep[0] - enterStep[0] - 1);
    EXPECT_EQ(ballLog->stays, zoneLog->stays);
    // A trigger does not stop what passes through it.
    EXPECT_NEAR(ball->velocity().x, 5.0f, 1e-3f);
}

TEST_F(ContactTest, TriggersNeedSomethingThatMoves) {
    GameObject* zone = Box("Zone", Vector3::zero(), Vector3{2, 2, 2});
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    Listen(zone);
    // The pillar overlaps the zone, but neither object has a Rigidbody, so three steps must report
    // nothing.
    Box("Pillar", Vector3::zero(), Vector3::one());
    Step(3);
    EXPECT_TRUE(log.empty());
    // A kinematic body counts.
    GameObject* door = Box("Door", Vector3{0.5f, 0, 0}, Vector3::one());
    door->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Step();
    // The door is the only entry, so the pillar is still not reported once a body is present.
    EXPECT_EQ(log, (std::vector<std::string>{"TriggerEnter:Door"}));
}

// A body switched between dynamic and kinematic meets what its kind meets at
// the next step: kinematic, static boxes no longer stop it but static triggers
// still notice it; dynamic again, it lands on the ground.
TEST_F(ContactTest, ABodySwitchedBetweenDynamicAndKinematicMeetsWhatItsKindMeets) {
    Ground();
    GameObject* zone = Box("Zone", Vector3{4, 0.5f, 0}, Vector3{1, 1, 1});
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    Listen(zone, "zone.");
    Box("Wall", Vector3{8, 0.5f, 0}, Vector3{1, 1, 1});
    Rigidbody* crate = Ball("Crate", Vector3{0, 0.5f, 0});
    Listen(crate->gameObject(), "crate.");
    Step(5);
    ASSERT_EQ(log, (std::vector<std::string>{"crate.CollisionEnter:Ground"}));
    log.clear();

    crate->SetIsKinematic(true);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"crate.CollisionExit:Ground"}));
    log.clear();
    for (int i = 1; i <= 16; ++i) {
        crate->transform()->SetPosition(Vector3{0.5f * static_cast<float>(i), 0.5f, 0});
        Step();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"zone.TriggerEnter:Crate", "crate.TriggerEnter:Zone",
                                             "zone.TriggerExit:Crate", "crate.TriggerExit:Zone"}))
        << "a kinematic body passes through static boxes and enters static triggers";
    EXPECT_NEAR(crate->transform()->position().x, 8.0f, 1e-4f);

    // Held still for a step (a kinematic body made dynamic keeps the speed it was moved at).
    crate->transform()->SetPosition(Vector3{12, 2, 0});
    Step(2);
    log.clear();
    crate->SetIsKinematic(false);
    Step(60);
    EXPECT_EQ(log, (std::vector<std::string>{"crate.CollisionEnter:Ground"}));
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
}

// Two triggers overlap the same ball, and the first one removes it from inside its callback.
// Callbacks still due in that step, for the second trigger and for the ball itself, must then be
// dropped, whichever way it was removed.
TEST_F(ContactTest, TriggerCallbacksStopForAnObjectRemovedInTheSameStep) {
    for (auto mode : {Remover::Mode::DestroyNow, Remover::Mode::DestroyAtEndOfFrame, Remover::Mode::Deactivate}) {
        const bool deactivate = mode == Remover::Mode::Deactivate;
        log.clear();
        GameObject* first = Box("First", Vector3::zero(), Vector3{2, 2, 2});
        first->GetComponent<Collider>()->SetIsTrigger(true);
        Listen(first, "first.");
        first->AddComponent<Remover>()->mode = mode;
        GameObject* second = Box("Second", Vector3::zero(), Vector3{2, 2, 2});
        second->GetComponent<Collider>()->SetIsTrigger(true);
        Listen(second, "second.");
        Rigidbody* ball = Mover("Ball", Vector3::zero(), Vector3::zero());
        Listen(ball->gameObject(), "ball.");
        Step();
        // The first trigger removed the ball: nobody hears of it afterwards.
        EXPECT_EQ(log, (std::vector<std::string>{"first.TriggerEnter:Ball"})) << static_cast<int>(mode);
        // Another step must not bring a late exit for the removed ball.
        Step();
        EXPECT_EQ(log.size(), 1u);
        DestroyImmediate(first);
        DestroyImmediate(second);
        // Only a deactivated ball still exists here; in the other two modes the pointer no longer
        // refers to a live object.
        if (deactivate) DestroyImmediate(ball->gameObject());
    }
}

TEST_F(ContactTest, CollisionsReportContactsFromEachSide) {
    Listen(Ground(), "ground.");
    Rigidbody* ball = Ball("Ball", Vector3{0, 2, 0}, 0.5f, 2);
    Listen(ball->gameObject(), "ball.");
    // Stops at the first step that logs anything. A drop of 1.5 takes about 0.55 s, or 28 steps,
    // so 100 is only an upper bound.
    for (int i = 0; i < 100 && log.empty(); ++i) Step();
    ASSERT_EQ(log, (std::vector<std::string>{"ground.CollisionEnter:Ball", "ball.CollisionEnter:Ground"}));
    ASSERT_EQ(collisions.size(), 2u);
    // Collisions are stored by the same callbacks that write the log, so index 0 is the ground's
    // view and index 1 the ball's.
    const Collision& onGround = collisions[0];
    const Collision& onBall = collisions[1];
    ASSERT_GT(onBall.contactCount(), 0);
    EXPECT_NEAR(onBall.GetContact(0).normal.y, 1.0f, 1e-3f);   // out of the ground
    EXPECT_NEAR(onGround.GetContact(0).normal.y, -1.0f, 1e-3f);  // out of the ball
    EXPECT_NEAR(onBall.GetContact(0).point.y, 0.0f, 0.05f);
    EXPECT_EQ(onBall.GetContact(0).thisCollider.get(), ball->GetComponent<Collider>());
    // Free fall over 1.5 reaches about 5.4 units a second, well beyond the bound of 4.
    EXPECT_LT(onBall.relativeVelocity.y, -4.0f);  // fell about 1.5 m
    EXPECT_NEAR(onGround.relativeVelocity.y, -onBall.relativeVelocity.y, 1e-4f);
    EXPECT_GT(onBall.impulse.y, 0.0f);
    // Each side sees the other one: the ground has no Rigidbody, so the ball gets null.
    EXPECT_EQ(onBall.rigidbody(), nullptr);
    EXPECT_EQ(onGround.rigidbody(), ball);
    EXPECT_EQ(onGround.transform(), ball->transform());

    log.clear();
    // Lifting the ball clear of the ground ends the contact, and the next step reports the exit to
    // both sides.
    ball->SetPosition(Vector3{0, 3, 0});
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"ground.CollisionExit:Ball", "ball.CollisionExit:Ground"}));
}

// Keeps what each stay report said.
class StayLog : public Behaviour {
public:
    struct Report {
        int contacts = 0;
        float impulseY = 0;
        std::string other;
    };
    std::vector<Report> reports;
    void OnCollisionStay(const Collision& c) override {
        reports.push_back({c.contactCount(), c.impulse.y, c.collider() ? c.collider()->gameObject()->name() : ""});
    }
};

// Step after step a resting pair's report describes that step alone, while
// other pairs begin and end around it; a pair that begins is reported before
// one that ends in the same step.
TEST_F(ContactTest, ReportsOfAPairThatRestsDescribeEachStepAlone) {
    Ground();
    Rigidbody* ball = Ball("Ball", Vector3{0, 0.5f, 0}, 0.5f, 2);
    auto* stays = ball->gameObject()->AddComponent<StayLog>();
    Listen(ball->gameObject(), "ball.");
    Step(20);
    for (int round = 0; round < 3; ++round) {
        // A box is put against the ball's side and taken away again.
        ball->SetPosition(Vector3{0, 0.5f, 0});
        ball->SetVelocity(Vector3::zero());
        GameObject* box = Box("Box", Vector3{0.745f, 0.5f, 0}, Vector3{0.5f, 0.5f, 0.5f});
        Step(5);
        box->transform()->SetPosition(Vector3{20, 0.5f, 0});
        Step(5);
        DestroyImmediate(box);
        Step(5);
    }
    ASSERT_GT(stays->reports.size(), 40u);
    const float weightPerStep = 2 * 9.81f * kStep;
    for (const StayLog::Report& r : stays->reports) {
        if (r.other != "Ground") continue;
        EXPECT_GE(r.contacts, 1);
        EXPECT_LE(r.contacts, 4);
        EXPECT_NEAR(r.impulseY, weightPerStep, weightPerStep * 0.5f);
    }
    const std::vector<std::string> expected = {"ball.CollisionEnter:Ground", "ball.CollisionEnter:Box",
                                               "ball.CollisionExit:Box"};
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 3), expected);
    EXPECT_EQ(std::count(log.begin(), log.end(), "ball.CollisionEnter:Box"), 3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "ball.CollisionExit:Box"), 3);

    // In one step the ball leaves the ground and lands on a box: the landing is reported first.
    log.clear();
    Box("Step", Vector3{10, 0.5f, 0}, Vector3{2, 1, 2});
    ball->SetPosition(Vector3{10, 1.5f, 0});
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"ball.CollisionEnter:Step", "ball.CollisionExit:Ground"}));
}

TEST_F(ContactTest, IgnoredPairsAndLayersPassThrough) {
    struct Case {
        const char* name;
        bool ignorePair, ignoreLayers;
        bool landed;
    };
    for (const Case& c : {Case{"collides", false, false, true}, Case{"ignored pair", true, false, false},
                          Case{"ignored layers", false, true, false}}) {
        GameObject* ground = Ground();
        ground->SetLayer(10);
        Rigidbody* ball = Ball("Ball", Vector3{0, 1, 0});
        ball->gameObject()->SetLayer(11);
        Physics::IgnoreCollision(ball->GetComponent<Collider>(), ground->GetComponent<Collider>(), c.ignorePair);
        Physics::IgnoreLayerCollision(10, 11, c.ignoreLayers);
        // The layers are asked for in the opposite order to the one they were set in, since the
        // rule holds for both.
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(11, 10), c.ignoreLayers);
        EXPECT_EQ(Physics::GetIgnoreCollision(ball->GetComponent<Collider>(), ground->GetComponent<Collider>()),
                  c.ignorePair);
        Step(60);
        // A ball that landed rests at y = 0.5, while one that passed through has fallen about 7
        // units in 1.2 s, so 0.4 separates the two.
        EXPECT_EQ(ball->position().y > 0.4f, c.landed) << c.name << " y=" << ball->position().y;
        // The layer rule is not tied to these objects, so it is reset before the next case.
        Physics::IgnoreLayerCollision(10, 11, false);
        DestroyImmediate(ground);
        DestroyImmediate(ball->gameObject());
    }
}

TEST_F(ContactTest, IgnoringAPairInContactLetsItGo) {
    GameObject* ground = Ground();
    Rigidbody* ball = Ball("Ball", Vector3{0, 0.5f, 0});
    Step(30);
    ASSERT_NEAR(ball->position().y, 0.5f, 0.02f);
    Physics::IgnoreCollision(ball->GetComponent<Collider>(), ground->GetComponent<Collider>());
    // A ball at rest may be asleep and would then hang in place although nothing holds it up any
    // more.
    ball->WakeUp();
    Step(30);
    EXPECT_LT(ball->position().y, -1.0f);
}

TEST_F(ContactTest, ControllersWalkingIntoTriggersAreReported) {
    GameObject* pad = Box("JumpPad", Vector3{2, 0.5f, 0}, Vector3{1, 1, 1});
    pad->GetComponent<Collider>()->SetIsTrigger(true);
    Listen(pad, "pad.");
    GameObject* player = GameObject::Create("Player");
    auto* cc = player->AddComponent<CharacterController>();
    cc->SetCenter(Vector3{0, 1, 0});
    Listen(player, "player.");
    // The walk goes from x = 0 to 4, past the pad's span of 1.5 to 2.5, so both an enter and an
    // exit are due.
    for (int i = 0; i < 40; ++i) {
        cc->Move(Vector3{0.1f, 0, 0});
        Step();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"pad.TriggerEnter:Player", "player.TriggerEnter:JumpPad",
                                             "pad.TriggerExit:Player", "player.TriggerExit:JumpPad"}));
}

// The trigger sits on a child without a Rigidbody. The pickup is told of the child that owns the
// collider, while the callback for the player's side arrives at the parent that owns the body.
TEST_F(ContactTest, TriggerOnABodyFollowsItAndReportsToTheBodyObject) {
    GameObject* zone = Box("Pickup", Vector3{5, 0, 0}, Vector3::one());
    Listen(zone, "pickup.");
    GameObject* player = GameObject::Create("Player");
    auto* rb = player->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    Listen(player, "player.");
    GameObject* sensor = GameObject::Create("Sensor");
    sensor->transform()->SetParent(player->transform(), false);
    auto* sphere = sensor->AddComponent<SphereCollider>();
    sphere->SetRadius(0.5f);
    sphere->SetIsTrigger(true);
    Step();
    EXPECT_TRUE(log.empty());
    // The pickup starts at x = 4.5, so the sensor of radius 0.5 now reaches into it.
    player->transform()->SetPosition(Vector3{4.5f, 0, 0});
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"pickup.TriggerEnter:Sensor", "player.TriggerEnter:Pickup"}));
}

// A pickup lying on the ground: its trigger sleeps with its body, so it
// reports no stays against the ground it rests on, yet it still notices a
// body that walks in and out, and reports again once its body wakes.
TEST_F(ContactTest, TriggerOnASleepingBodySleepsWithItAndStillNoticesVisitors) {
    Ground();
    GameObject* pickup = Box("Pickup", Vector3{0, 0.2f, 0}, Vector3{0.8f, 0.4f, 0.4f});
    auto* body = pickup->AddComponent<Rigidbody>();
    ContactLog* heard = Listen(pickup, "pickup.");
    GameObject* volume = GameObject::Create("Volume");
    volume->transform()->SetParent(pickup->transform(), false);
    auto* sphere = volume->AddComponent<SphereCollider>();
    sphere->SetRadius(1.2f);
    sphere->SetIsTrigger(true);
    for (int i = 0; i < 100 && !body->IsSleeping(); ++i) Step();
    ASSERT_TRUE(body->IsSleeping());
    ASSERT_EQ(log, (std::vector<std::string>{"pickup.TriggerEnter:Ground", "pickup.CollisionEnter:Ground"}));
    heard->stays = heard->triggerStays = 0;
    Step(20);
    EXPECT_EQ(heard->stays, 0) << "a sleeping pickup reports stays against the ground";

    // A kinematic visitor passes through the trigger; the pickup sleeps on.
    GameObject* visitor = Box("Visitor", Vector3{5, 0.5f, 0.9f}, Vector3{0.3f, 1, 0.3f});
    visitor->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Step();
    log.clear();
    for (int i = 0; i < 20; ++i) {
        visitor->transform()->SetPosition(Vector3{5 - 0.5f * static_cast<float>(i + 1), 0.5f, 0.9f});
        Step();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"pickup.TriggerEnter:Visitor", "pickup.TriggerExit:Visitor"}));
    EXPECT_GT(heard->triggerStays, 0);
    EXPECT_TRUE(body->IsSleeping());

    // Woken, its trigger hears the ground again.
    heard->triggerStays = 0;
    body->WakeUp();
    Step();
    EXPECT_GT(heard->triggerStays, 0);
}

}  // namespace

// However a body holds its collider, it lands and reports the landing alike:
// the first contact comes when the box reaches the ground, at the speed it fell
// with (not slowed before touching), it comes to rest on the ground, and a ray
// finds the box where it lies. Without its collider the body has nothing to hit.
TEST_F(ContactTest, ABoxBodyLandsAndIsFoundAlikeHoweverItHoldsItsCollider) {
    enum class Layout { OnTheBodysObject, CentreMoved, OnAChildObject, CustomCentreOfMass };
    struct Case {
        const char* name;
        Layout layout;
    };
    for (const Case& c : {Case{"collider on the body's object", Layout::OnTheBodysObject},
                          Case{"collider centre moved", Layout::CentreMoved},
                          Case{"collider on a child object", Layout::OnAChildObject},
                          Case{"custom centre of mass", Layout::CustomCentreOfMass}}) {
        SCOPED_TRACE(c.name);
        log.clear();
        collisions.clear();
        GameObject* ground = Ground();
        Listen(ground, "ground.");
        GameObject* root = GameObject::Create("Crate");
        root->transform()->SetPosition(Vector3{0, 1.5f, 0});
        GameObject* holder = root;
        if (c.layout == Layout::OnAChildObject) {
            holder = GameObject::Create("Part");
            holder->transform()->SetParent(root->transform(), false);
        }
        auto* box = holder->AddComponent<BoxCollider>();
        box->SetSize(Vector3{0.4f, 0.4f, 0.4f});
        if (c.layout == Layout::CentreMoved) box->SetCenter(Vector3{0.1f, 0.2f, 0});
        auto* rb = root->AddComponent<Rigidbody>();
        if (c.layout == Layout::CustomCentreOfMass) rb->SetCenterOfMass(Vector3{0, -0.05f, 0});
        for (int i = 0; i < 100 && log.empty(); ++i) Step();
        ASSERT_FALSE(collisions.empty());
        EXPECT_EQ(log[0], "ground.CollisionEnter:" + holder->name());
        EXPECT_GT(collisions[0].relativeVelocity.y, 4.0f) << "slowed before it touched";  // the ground minus the box
        Step(100);
        EXPECT_NEAR(box->bounds().min().y, 0.0f, 0.02f) << "not resting on the ground";
        const Vector3 top = box->bounds().center + Vector3{0, 2, 0};
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(top, Vector3::down(), hit, 5));
        EXPECT_EQ(hit.collider(), box);
        EXPECT_NEAR(hit.point.y, box->bounds().max().y, 0.01f);
        box->SetEnabled(false);
        Step();
        EXPECT_TRUE(Physics::Raycast(top, Vector3::down(), hit, 5));
        EXPECT_EQ(hit.collider(), ground->GetComponent<Collider>()) << "the body still holds the disabled box";
        box->SetEnabled(true);
        Step();
        ASSERT_TRUE(Physics::Raycast(top, Vector3::down(), hit, 5));
        EXPECT_EQ(hit.collider(), box);
        DestroyImmediate(root);
        DestroyImmediate(ground);
    }
}

// An animated kinematic body with nothing beside it is left out of the
// simulation's per-step work; whatever it does next meets the world as a
// kinematic body that was never left alone: rays and sweeps find it exactly
// where it is, it enters a trigger in the step it reaches it, pushes a
// sleeping crate aside, holds up a ball dropped on it, and once made dynamic
// falls, carried on at the speed it was moving with.
TEST_F(ContactTest, AKinematicBodyLeftAloneMeetsTheWorldAsAnyOther) {
    enum class Next { Queried, MovedIntoATrigger, PushesASleepingCrate, CatchesABall, MadeDynamic };
    struct Case {
        const char* name;
        Next next;
    };
    for (const Case& c : {Case{"queried as it moves", Next::Queried}, Case{"moved into a trigger", Next::MovedIntoATrigger},
                          Case{"moved into a sleeping crate", Next::PushesASleepingCrate},
                          Case{"a ball dropped onto it", Next::CatchesABall}, Case{"made dynamic", Next::MadeDynamic}}) {
        SCOPED_TRACE(c.name);
        log.clear();
        std::vector<GameObject*> created{Ground()};
        GameObject* bone = Box("Bone", Vector3{0, 1, 0}, Vector3{0.2f, 0.4f, 0.2f});
        created.push_back(bone);
        Rigidbody* body = bone->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        Collider* box = bone->GetComponent<Collider>();
        // Animated on its own for a while, far from everything but the ground below.
        for (int i = 0; i < 20; ++i) {
            bone->transform()->SetPosition(Vector3{0.01f * static_cast<float>(i), 1, 0});
            Step();
        }
        switch (c.next) {
            case Next::Queried: {
                for (const float x : {0.25f, 0.3f, 1.5f}) {
                    bone->transform()->SetPosition(Vector3{x, 1, 0});
                    Step();
                    RaycastHit hit;
                    ASSERT_TRUE(Physics::Raycast(Vector3{x, 3, 0}, Vector3::down(), hit, 5)) << x;
                    EXPECT_EQ(hit.collider(), box) << x;
                    EXPECT_NEAR(hit.point.y, 1.2f, 1e-3f) << x;
                    EXPECT_NE(Physics::Raycast(Vector3{x + 0.12f, 3, 0}, Vector3::down(), hit, 5) ? hit.collider() : nullptr,
                              box)
                        << "found beside itself at " << x;
                    ASSERT_TRUE(Physics::SphereCast(Vector3{x - 2, 1, 0}, 0.05f, Vector3::right(), hit, 5)) << x;
                    EXPECT_EQ(hit.collider(), box) << x;
                    EXPECT_NEAR(hit.point.x, x - 0.1f, 1e-3f) << x;
                }
                break;
            }
            case Next::MovedIntoATrigger: {
                GameObject* zone = Box("Zone", Vector3{3, 1, 0}, Vector3{1, 1, 1});
                created.push_back(zone);
                zone->GetComponent<Collider>()->SetIsTrigger(true);
                Listen(zone);
                Step(5);
                ASSERT_TRUE(log.empty());
                bone->transform()->SetPosition(Vector3{3, 1, 0});
                Step();
                EXPECT_EQ(log, (std::vector<std::string>{"TriggerEnter:Bone"}));
                break;
            }
            case Next::PushesASleepingCrate: {
                GameObject* crate = Box("Crate", Vector3{2, 0.25f, 0}, Vector3{0.5f, 0.5f, 0.5f});
                created.push_back(crate);
                Rigidbody* crateBody = crate->AddComponent<Rigidbody>();
                for (int i = 0; i < 100 && !crateBody->IsSleeping(); ++i) Step();
                ASSERT_TRUE(crateBody->IsSleeping());
                bone->transform()->SetPosition(Vector3{1.5f, 0.3f, 0});
                Step(5);
                for (int i = 1; i <= 20; ++i) {
                    bone->transform()->SetPosition(Vector3{1.5f + 0.03f * static_cast<float>(i), 0.3f, 0});
                    Step();
                }
                EXPECT_GT(crate->transform()->position().x, 2.1f) << "not pushed aside";
                break;
            }
            case Next::CatchesABall: {
                Rigidbody* ball = Ball("Ball", Vector3{0.19f, 2.5f, 0}, 0.1f);
                created.push_back(ball->gameObject());
                Step(60);
                EXPECT_NEAR(ball->position().y, 1.3f, 0.03f) << "not resting on the bone";
                break;
            }
            case Next::MadeDynamic: {
                // It was moving 1 cm a step: it reports that speed and keeps it once falling.
                EXPECT_NEAR(body->velocity().x, 0.01f / kStep, 0.01f);
                body->SetIsKinematic(false);
                Step();
                EXPECT_NEAR(body->velocity().x, 0.01f / kStep, 0.01f) << "stopped dead when it went limp";
                Step(19);
                EXPECT_LT(bone->transform()->position().y, 0.8f) << "hangs where it was";
                break;
            }
        }
        for (GameObject* go : created) DestroyImmediate(go);
    }
}
