// What the world keeps from step to step for its pair search and contact
// reports: the pairs the broadphase finds from the objects that moved alone,
// a collider's own body, the listeners of a collider. Each is checked against
// what looking again from scratch gives.
#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/Collision.h"

using namespace engine;
using engine::testing::MakeBall;
using engine::testing::MakeBox;

namespace {

constexpr float kStep = 0.02f;

// Writes every contact report of its object into a shared log.
class Logger : public Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    void OnCollisionEnter(const Collision& c) override { Add("CollisionEnter", c.collider()); }
    void OnCollisionStay(const Collision& c) override { Add("CollisionStay", c.collider()); }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", c.collider()); }
    void OnTriggerEnter(Collider& other) override { Add("TriggerEnter", &other); }
    void OnTriggerStay(Collider& other) override { Add("TriggerStay", &other); }
    void OnTriggerExit(Collider& other) override { Add("TriggerExit", &other); }

private:
    void Add(const char* what, const Collider* other) {
        if (log) log->push_back(gameObject()->name() + " " + what + " " + (other ? other->gameObject()->name() : "?"));
    }
};

std::uint32_t Bits(float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// One run of a scene where pairs begin one at a time and many at once:
// balls dropped in a grid land in the same step, a staggered column lands
// ball by ball, a kinematic bar sweeps through the pile, balls roll through
// a trigger zone, a ball is made resting on the ground late (its bounds then
// stay inside their margin) and one is moved and removed between steps.
// The log holds each step's reports and every body's pose to the bit.
std::vector<std::string> PlayPile(bool wholeSearchEachStep) {
    Engine client{EngineOptions{1, "", false}};
    std::vector<std::string> log;
    auto Listen = [&log](GameObject* go) { go->AddComponent<Logger>()->log = &log; };
    Listen(MakeBox("Ground", Vector3{0, -0.5f, 0}, Vector3{40, 1, 40}));
    GameObject* zone = MakeBox("Zone", Vector3{6, 1, 0}, Vector3{3, 2, 3});
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    Listen(zone);
    std::vector<Rigidbody*> bodies;
    for (int x = 0; x < 3; ++x)
        for (int z = 0; z < 3; ++z) {
            const std::string name = "Grid" + std::to_string(x) + std::to_string(z);
            bodies.push_back(MakeBall(name.c_str(), Vector3{x * 1.01f - 1, 2, z * 1.01f - 1}, 0.5f));
        }
    for (int i = 0; i < 5; ++i) {
        const std::string name = "Column" + std::to_string(i);
        bodies.push_back(MakeBall(name.c_str(), Vector3{0.3f, 4 + i * 1.7f, 0.2f}, 0.4f));
    }
    Rigidbody* roller = MakeBall("Roller", Vector3{2, 0.5f, 0}, 0.5f);
    bodies.push_back(roller);
    for (Rigidbody* rb : bodies) Listen(rb->gameObject());
    GameObject* bar = MakeBox("Bar", Vector3{-8, 0.6f, 0}, Vector3{0.4f, 1, 6});
    auto* barBody = bar->AddComponent<Rigidbody>();
    barBody->SetIsKinematic(true);
    for (int step = 0; step < 160; ++step) {
        if (step == 20) roller->SetVelocity(Vector3{4, 0, 0});
        if (step >= 40 && step < 120) barBody->MovePosition(Vector3{-8 + (step - 40) * 0.15f, 0.6f, 0});
        if (step == 100) {
            Rigidbody* late = MakeBall("Late", Vector3{10, 0.5f, 8}, 0.5f);
            Listen(late->gameObject());
            bodies.push_back(late);
        }
        if (step == 130) {
            // Its bounds move with the sync, and it leaves before the next step.
            Rigidbody* gone = bodies[9];
            gone->transform()->SetPosition(Vector3{-12, 3, 9});
            Physics::SyncTransforms();
            bodies.erase(bodies.begin() + 9);
            DestroyImmediate(gone->gameObject());
        }
        // Setting the layer matrix to what it is counts as a change of the filters.
        if (wholeSearchEachStep) Physics::IgnoreLayerCollision(30, 31, false);
        log.push_back("step " + std::to_string(step));
        client.Tick(kStep);
        for (Rigidbody* rb : bodies) {
            const Vector3 p = rb->position();
            const Quaternion q = rb->rotation();
            log.push_back(rb->gameObject()->name() + " " + std::to_string(Bits(p.x)) + " " + std::to_string(Bits(p.y)) +
                          " " + std::to_string(Bits(p.z)) + " " + std::to_string(Bits(q.x)) + " " +
                          std::to_string(Bits(q.w)));
        }
    }
    return log;
}

}  // namespace

TEST(PairSearchTest, PairsFoundFromTheMovedObjectsAreThoseOfAWholeSearch) {
    // A change of the filters makes the next search a whole one: made each
    // step, it gives what the search from moved objects alone must give.
    const std::vector<std::string> whole = PlayPile(true);
    const std::vector<std::string> moved = PlayPile(false);
    ASSERT_EQ(whole.size(), moved.size());
    for (std::size_t i = 0; i < whole.size(); ++i) ASSERT_EQ(whole[i], moved[i]) << "line " << i;
    // The scene has reports of every kind to compare.
    for (const char* kind : {"CollisionEnter", "CollisionStay", "CollisionExit", "TriggerEnter", "TriggerExit"}) {
        bool seen = false;
        for (const std::string& line : moved) seen = seen || line.find(kind) != std::string::npos;
        EXPECT_TRUE(seen) << kind;
    }
}

namespace {

// Counts the collision enters and stays its object hears.
class Counter : public Behaviour {
public:
    int heard = 0;
    void OnCollisionStay(const Collision&) override { ++heard; }
    void OnCollisionEnter(const Collision&) override { ++heard; }
};

class ListenerChangeTest : public engine::testing::PhysicsFixture {};

}  // namespace

TEST_F(ListenerChangeTest, TheNextStepsReportsFollowTheListenersOfTheColliderAndItsBody) {
    // A ball resting on the ground whose collider sits on a child of the
    // body's object; listeners come and go between steps.
    enum class Where { ColliderObject, BodyObject };
    struct Case {
        const char* name;
        Where where;
        bool removeAfter;  // taken away again (destroyed) after it heard
    };
    const Case cases[] = {
        {"added on the collider's object", Where::ColliderObject, false},
        {"added on the body's object", Where::BodyObject, false},
        {"added on the collider's object, then destroyed", Where::ColliderObject, true},
        {"added on the body's object, then destroyed", Where::BodyObject, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine client{EngineOptions{1, "", false}};
        MakeBox("Ground", Vector3{0, -0.5f, 0}, Vector3{20, 1, 20});
        GameObject* body = GameObject::Create("Body");
        body->transform()->SetPosition(Vector3{0, 0.5f, 0});
        auto* rb = body->AddComponent<Rigidbody>();
        rb->SetUseGravity(true);
        GameObject* shape = GameObject::Create("Shape");
        shape->transform()->SetParent(body->transform(), false);
        shape->AddComponent<SphereCollider>()->SetRadius(0.5f);
        for (int i = 0; i < 10; ++i) client.Tick(kStep);
        rb->AddForce(Vector3{0.1f, 0, 0});  // kept awake: its stays are reported
        GameObject* host = c.where == Where::ColliderObject ? shape : body;
        auto* counter = host->AddComponent<Counter>();
        Ref<Counter> held(counter);
        client.Tick(kStep);
        ASSERT_TRUE(held.get());
        EXPECT_GT(counter->heard, 0) << "the step after it was added";
        if (!c.removeAfter) continue;
        // A second listener that stays tells whether reports still go out.
        auto* other = host->AddComponent<Counter>();
        DestroyImmediate(counter);
        rb->AddForce(Vector3{0.1f, 0, 0});
        client.Tick(kStep);
        EXPECT_GT(other->heard, 0);
    }
}

TEST_F(ListenerChangeTest, AColliderMovedToAnotherBodyIsHeardThere) {
    Ground();
    auto MakeBody = [](const char* name, float x) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(Vector3{x, 0.5f, 0});
        go->AddComponent<Rigidbody>();
        return go;
    };
    GameObject* a = MakeBody("A", -3);
    a->AddComponent<SphereCollider>()->SetRadius(0.5f);
    GameObject* b = MakeBody("B", 3);
    b->AddComponent<SphereCollider>()->SetRadius(0.5f);
    GameObject* shape = GameObject::Create("Shape");
    shape->transform()->SetParent(a->transform(), false);
    shape->transform()->SetLocalPosition(Vector3{0, 0, 1.2f});
    auto* collider = shape->AddComponent<BoxCollider>();
    collider->SetSize(Vector3{0.5f, 1, 0.5f});
    auto* onA = a->AddComponent<Counter>();
    auto* onB = b->AddComponent<Counter>();
    Step(5);
    EXPECT_EQ(collider->attachedRigidbody(), a->GetComponent<Rigidbody>());
    shape->transform()->SetParent(b->transform(), false);
    EXPECT_EQ(collider->attachedRigidbody(), b->GetComponent<Rigidbody>());
    const int heardOnA = onA->heard;
    const int heardOnB = onB->heard;
    a->GetComponent<Rigidbody>()->AddForce(Vector3{0.1f, 0, 0});
    b->GetComponent<Rigidbody>()->AddForce(Vector3{0.1f, 0, 0});
    Step();
    // A hears its own sphere on the ground; B its sphere and the moved box.
    EXPECT_EQ(onA->heard - heardOnA, 1);
    EXPECT_EQ(onB->heard - heardOnB, 2);
}

TEST_F(ListenerChangeTest, AttachedRigidbodyFollowsItsOwnBodyAndItsParents) {
    // A collider with a body on its own object under a parent with a body;
    // the own body's answer is kept between calls, so each change comes
    // after a first call.
    enum class Change {
        None,
        OwnDisabled,
        OwnDestroyed,
        OwnObjectMovedToAnotherParent,
        OwnDestroyedWithASecondBehindIt,
        OwnReplaced,
        OwnReenabled,
    };
    struct Case {
        const char* name;
        Change change;
        const char* expected;  // the object of the body found, or "" for none
    };
    const Case cases[] = {
        {"unchanged", Change::None, "Own"},
        {"own body disabled", Change::OwnDisabled, "Parent"},
        {"own body destroyed", Change::OwnDestroyed, "Parent"},
        {"moved under another parent", Change::OwnObjectMovedToAnotherParent, "Own"},
        {"own body destroyed, a second one behind it", Change::OwnDestroyedWithASecondBehindIt, "Own"},
        {"own body replaced by a new one", Change::OwnReplaced, "Own"},
        {"own body disabled and enabled again", Change::OwnReenabled, "Own"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine client{EngineOptions{1, "", false}};
        GameObject* parent = GameObject::Create("Parent");
        auto* parentBody = parent->AddComponent<Rigidbody>();
        parentBody->SetIsKinematic(true);
        GameObject* elsewhere = GameObject::Create("Elsewhere");
        GameObject* own = GameObject::Create("Own");
        own->transform()->SetParent(parent->transform(), false);
        auto* ownBody = own->AddComponent<Rigidbody>();
        Rigidbody* second = nullptr;
        if (c.change == Change::OwnDestroyedWithASecondBehindIt) second = own->AddComponent<Rigidbody>();
        auto* collider = own->AddComponent<SphereCollider>();
        client.Tick(kStep);
        ASSERT_EQ(collider->attachedRigidbody(), ownBody);
        Rigidbody* replacement = nullptr;
        switch (c.change) {
            case Change::None: break;
            case Change::OwnDisabled: ownBody->SetEnabled(false); break;
            case Change::OwnDestroyed: DestroyImmediate(ownBody); break;
            case Change::OwnObjectMovedToAnotherParent: own->transform()->SetParent(elsewhere->transform()); break;
            case Change::OwnDestroyedWithASecondBehindIt: DestroyImmediate(ownBody); break;
            case Change::OwnReplaced:
                DestroyImmediate(ownBody);
                replacement = own->AddComponent<Rigidbody>();
                break;
            case Change::OwnReenabled:
                ownBody->SetEnabled(false);
                EXPECT_EQ(collider->attachedRigidbody(), parentBody);
                ownBody->SetEnabled(true);
                break;
        }
        Rigidbody* found = collider->attachedRigidbody();
        EXPECT_EQ(found ? found->gameObject()->name() : std::string(), c.expected);
        if (second) {
            EXPECT_EQ(found, second);
        }
        if (replacement) {
            EXPECT_EQ(found, replacement);
        }
        client.Tick(kStep);
        EXPECT_EQ(collider->attachedRigidbody(), found) << "after a step";
    }
}

TEST(PairSearchTest, EveryPairKeepsItsOwnCourseWhileManyBeginAndEnd) {
    // A hundred balls on the ground, lifted in waves and landing again: their
    // pairs end and begin by the dozen, entries of ended pairs are reused and
    // many keys share a slot of the look-up table. Each pair's reports must
    // still name its own two colliders and run enter, stays, exit.
    Engine client{EngineOptions{1, "", false}};
    std::vector<std::string> log;
    GameObject* ground = MakeBox("Ground", Vector3{0, -0.5f, 0}, Vector3{40, 1, 40});
    ground->AddComponent<Logger>()->log = &log;
    std::vector<Rigidbody*> balls;
    for (int i = 0; i < 100; ++i) {
        const std::string name = "Ball" + std::to_string(i);
        Rigidbody* rb = MakeBall(name.c_str(), Vector3{(i % 10) * 1.5f - 7, 0.4f, (i / 10) * 1.5f - 7}, 0.4f);
        rb->gameObject()->AddComponent<Logger>()->log = &log;
        balls.push_back(rb);
    }
    std::vector<int> lifts(balls.size(), 0);
    for (int step = 0; step < 200; ++step) {
        // A third of the balls every 20 steps: each lands before its next lift.
        if (step >= 20 && step % 20 == 0 && step <= 140) {
            for (std::size_t i = (step / 20) % 3; i < balls.size(); i += 3) {
                const Vector3 p = balls[i]->position();
                balls[i]->transform()->SetPosition(Vector3{p.x, 2.5f, p.z});
                balls[i]->SetVelocity(Vector3::zero());
                ++lifts[i];
            }
        }
        client.Tick(kStep);
    }
    // The course of each pair, seen from each side.
    std::map<std::string, std::vector<std::string>> course;  // "self|other" -> phases
    for (const std::string& line : log) {
        const std::size_t a = line.find(' ');
        const std::size_t b = line.find(' ', a + 1);
        const std::string self = line.substr(0, a);
        const std::string phase = line.substr(a + 1, b - a - 1);
        const std::string other = line.substr(b + 1);
        ASSERT_TRUE((self == "Ground") != (other == "Ground")) << line;
        std::vector<std::string>& phases = course[self + "|" + other];
        const std::string before = phases.empty() ? "" : phases.back();
        if (phase == "CollisionEnter") {
            EXPECT_TRUE(before.empty() || before == "CollisionExit") << line << " after " << before;
        } else {
            EXPECT_TRUE(before == "CollisionEnter" || before == "CollisionStay") << line << " after " << before;
        }
        phases.push_back(phase);
    }
    for (std::size_t i = 0; i < balls.size(); ++i) {
        const std::string name = balls[i]->gameObject()->name();
        const std::vector<std::string>& mine = course[name + "|Ground"];
        EXPECT_EQ(mine, course["Ground|" + name]) << name << ": both sides hear the same course";
        // Landings (a bounce may add one) and the rest at the end.
        EXPECT_GE(std::count(mine.begin(), mine.end(), "CollisionEnter"), 1 + lifts[i]) << name;
        EXPECT_EQ(std::count(mine.begin(), mine.end(), "CollisionExit"),
                  std::count(mine.begin(), mine.end(), "CollisionEnter") - 1)
            << name;
        EXPECT_EQ(mine.empty() ? "" : mine.back(), "CollisionStay") << name << " rests at the end";
    }
}

TEST(PairSearchTest, IgnoredPairsFollowEveryChangeWhateverEachSideIgnoresBesides) {
    // Ball B falls onto ball A resting on the ground: through it when the
    // pair is ignored, onto it when not. Other colliders far away fill the
    // lists of pairs each side ignores.
    enum Op { Ignore, Unignore, Destroy };
    struct Action {
        Op op;
        char first, second;  // 'A', 'B', 'C' or '1'..'5' (far boxes)
    };
    struct Case {
        const char* name;
        std::vector<Action> actions;
        bool passes;  // B falls through A
    };
    const Case cases[] = {
        {"nothing ignored", {}, false},
        {"the pair ignored", {{Ignore, 'A', 'B'}}, true},
        {"ignored, then no more", {{Ignore, 'A', 'B'}, {Unignore, 'B', 'A'}}, false},
        {"another pair of A's ignored no more", {{Ignore, 'A', 'B'}, {Ignore, 'A', 'C'}, {Unignore, 'A', 'C'}}, true},
        {"the pair no more, another of A's still", {{Ignore, 'A', 'B'}, {Ignore, 'A', 'C'}, {Unignore, 'A', 'B'}}, false},
        {"A ignores many others",
         {{Ignore, 'A', '1'}, {Ignore, 'A', '2'}, {Ignore, 'A', '3'}, {Ignore, 'A', '4'}, {Ignore, 'B', 'A'}},
         true},
        {"B ignores many others",
         {{Ignore, 'B', '1'}, {Ignore, 'B', '2'}, {Ignore, 'B', '3'}, {Ignore, 'B', '4'}, {Ignore, 'A', 'B'}},
         true},
        {"many others, the pair no more",
         {{Ignore, 'B', '1'}, {Ignore, 'B', '2'}, {Ignore, 'A', 'B'}, {Ignore, 'A', '3'}, {Unignore, 'A', 'B'}},
         false},
        {"a third side ignored by both destroyed",
         {{Ignore, 'A', 'B'}, {Ignore, 'A', 'C'}, {Ignore, 'B', 'C'}, {Destroy, 'C', 'C'}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine client{EngineOptions{1, "", false}};
        MakeBox("Ground", Vector3{0, -0.5f, 0}, Vector3{20, 1, 20});
        Rigidbody* a = MakeBall("A", Vector3{0, 0.5f, 0});
        Rigidbody* b = MakeBall("B", Vector3{0, 2.5f, 0});
        std::map<char, Collider*> colliders{{'A', a->GetComponent<Collider>()}, {'B', b->GetComponent<Collider>()}};
        colliders['C'] = MakeBox("C", Vector3{8, 0.5f, 8}, Vector3::one())->GetComponent<Collider>();
        for (char k = '1'; k <= '5'; ++k) {
            const std::string name(1, k);
            colliders[k] = MakeBox(name.c_str(), Vector3{-8, 0.5f, (k - '1') * 2.0f}, Vector3::one())->GetComponent<Collider>();
        }
        for (const Action& act : c.actions) {
            if (act.op == Destroy) {
                DestroyImmediate(colliders[act.first]->gameObject());
                continue;
            }
            Physics::IgnoreCollision(colliders[act.first], colliders[act.second], act.op == Ignore);
        }
        for (int i = 0; i < 60; ++i) client.Tick(kStep);
        EXPECT_NEAR(b->position().y, c.passes ? 0.5f : 1.5f, 0.1f);
    }
}
