// Contact reports of pairs whose listeners come and go. A pair nobody listens
// to still blocks, sleeps and wakes as any other; a listener added while it
// touches hears the rest of its course with the contact points of each step.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/Collision.h"

using namespace engine;
using engine::testing::MakeBall;
using engine::testing::MakeBox;

namespace {

// Keeps every collision report of its object.
class Recorder : public Behaviour {
public:
    struct Report {
        std::string phase;
        std::string other;
        int contacts = 0;
        float impulseY = 0;
    };
    std::vector<Report> reports;
    void OnCollisionEnter(const Collision& c) override { Add("Enter", c); }
    void OnCollisionStay(const Collision& c) override { Add("Stay", c); }
    void OnCollisionExit(const Collision& c) override { Add("Exit", c); }

private:
    void Add(const char* phase, const Collision& c) {
        reports.push_back({phase, c.collider() ? c.collider()->gameObject()->name() : "", c.contactCount(), c.impulse.y});
    }
};

// Once armed, a trigger's stay puts a recorder on the body inside it: the
// recorder appears in the middle of a step's reports.
class Attacher : public Behaviour {
public:
    bool armed = false;
    Recorder* added = nullptr;
    void OnTriggerStay(Collider& other) override {
        if (armed && !added && other.attachedRigidbody())
            added = other.attachedRigidbody()->gameObject()->AddComponent<Recorder>();
    }
};

// Each case runs in a client of its own, so that cases can be compared step for step.
class ContactListenerTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) client->Tick(kStep);
    }
    static GameObject* Ground() { return MakeBox("Ground", Vector3{0, -0.5f, 0}, Vector3{40, 1, 40}); }
    std::optional<Engine> client;
};

TEST_F(ContactListenerTest, AListenerAddedWhileAPairTouchesHearsItsStayAndExit) {
    enum class Added { OnTheBall, OnTheGround, DuringTheReports, AsTheBallLeaves };
    struct Case {
        const char* name;
        Added added;
    };
    const Case cases[] = {
        {"on the ball between steps", Added::OnTheBall},
        {"on the ground between steps", Added::OnTheGround},
        {"by a trigger reported just before the pair", Added::DuringTheReports},
        {"in the frame the ball is lifted off", Added::AsTheBallLeaves},
    };
    const float weightPerStep = 2 * 9.81f * kStep;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.emplace(EngineOptions{1, "", false});
        // The zone's collider is older than the ground's, so its pair with the
        // ball is reported first in each step.
        GameObject* zone = MakeBox("Zone", Vector3{0, 0.5f, 0}, Vector3{2, 2, 2});
        zone->GetComponent<Collider>()->SetIsTrigger(true);
        auto* attacher = zone->AddComponent<Attacher>();
        GameObject* ground = Ground();
        Rigidbody* ball = MakeBall("Ball", Vector3{0, 0.5f, 0}, 0.5f, 2);
        Step(10);  // resting, not yet asleep (that takes half a second), heard by nobody
        ASSERT_NEAR(ball->transform()->position().y, 0.5f, 0.02f) << "a pair nobody hears still blocks";

        Recorder* rec = nullptr;
        switch (c.added) {
            case Added::OnTheBall: rec = ball->gameObject()->AddComponent<Recorder>(); break;
            case Added::OnTheGround: rec = ground->AddComponent<Recorder>(); break;
            case Added::DuringTheReports: attacher->armed = true; break;
            case Added::AsTheBallLeaves:
                rec = ball->gameObject()->AddComponent<Recorder>();
                ball->SetPosition(Vector3{0, 3, 0});
                break;
        }
        Step();
        if (c.added == Added::DuringTheReports) rec = attacher->added;
        ASSERT_NE(rec, nullptr);
        const std::string other = c.added == Added::OnTheGround ? "Ball" : "Ground";
        if (c.added != Added::AsTheBallLeaves) {
            ASSERT_EQ(rec->reports.size(), 1u);
            const Recorder::Report stay = rec->reports[0];
            EXPECT_EQ(stay.phase, "Stay");
            EXPECT_EQ(stay.other, other);
            EXPECT_GE(stay.contacts, 1);
            EXPECT_NEAR(std::abs(stay.impulseY), weightPerStep, weightPerStep * 0.5f);
            ball->SetPosition(Vector3{0, 3, 0});
            Step();
        }
        // The exit names the pair; its points are those of the last step heard.
        ASSERT_FALSE(rec->reports.empty());
        EXPECT_EQ(rec->reports.back().phase, "Exit");
        EXPECT_EQ(rec->reports.back().other, other);
        if (c.added != Added::AsTheBallLeaves) {
            EXPECT_GE(rec->reports.back().contacts, 1);
        }
        std::size_t exits = 0;
        for (const Recorder::Report& r : rec->reports) exits += r.phase == "Exit" ? 1 : 0;
        EXPECT_EQ(exits, 1u);
    }
}

// A pile of crates settles and sleeps the same whoever listens, and asleep it
// stays asleep (no stays) until a ball lands on it.
TEST_F(ContactListenerTest, APileSleepsAndWakesAlikeWhoeverListens) {
    enum class Listener { Nobody, TopCrateFromTheStart, TopCrateOnceAsleep };
    const Listener rows[] = {Listener::Nobody, Listener::TopCrateFromTheStart, Listener::TopCrateOnceAsleep};
    struct Outcome {
        int stepsToSleep = -1;
        std::vector<Vector3> rest;
    };
    std::vector<Outcome> outcomes;
    for (Listener row : rows) {
        SCOPED_TRACE(static_cast<int>(row));
        client.emplace(EngineOptions{1, "", false});
        Ground();
        std::vector<Rigidbody*> crates;
        for (int i = 0; i < 3; ++i) {
            GameObject* go = MakeBox("Crate", Vector3{0.05f * static_cast<float>(i), 0.5f + 1.02f * static_cast<float>(i), 0},
                                 Vector3{1, 1, 1});
            crates.push_back(go->AddComponent<Rigidbody>());
        }
        Recorder* rec = nullptr;
        if (row == Listener::TopCrateFromTheStart) rec = crates.back()->gameObject()->AddComponent<Recorder>();
        Outcome out;
        for (int i = 1; i <= 300 && out.stepsToSleep < 0; ++i) {
            Step();
            bool asleep = true;
            for (const Rigidbody* rb : crates) asleep = asleep && rb->IsSleeping();
            if (asleep) out.stepsToSleep = i;
        }
        ASSERT_GT(out.stepsToSleep, 0) << "the pile never slept";
        if (row == Listener::TopCrateOnceAsleep) rec = crates.back()->gameObject()->AddComponent<Recorder>();
        const std::size_t heardBefore = rec ? rec->reports.size() : 0;
        Step(50);
        for (const Rigidbody* rb : crates) {
            EXPECT_TRUE(rb->IsSleeping());
            out.rest.push_back(rb->transform()->position());
        }
        if (rec) {
            EXPECT_EQ(rec->reports.size(), heardBefore) << "a sleeping pair reports no stays";
        }

        // A ball dropped on the top crate wakes the pile; its listener hears the crate below again.
        MakeBall("Ball", Vector3{0.1f, 4.5f, 0}, 0.3f, 1);
        bool woke = false;
        for (int i = 0; i < 40; ++i) {
            Step();
            woke = woke || !crates.back()->IsSleeping();
        }
        EXPECT_TRUE(woke);
        if (rec) {
            bool heardCrate = false, heardBall = false;
            for (std::size_t i = heardBefore; i < rec->reports.size(); ++i) {
                const Recorder::Report& r = rec->reports[i];
                if (r.other == "Crate" && r.phase == "Stay" && r.contacts >= 1) heardCrate = true;
                if (r.other == "Ball" && r.phase == "Enter" && r.contacts >= 1) heardBall = true;
            }
            EXPECT_TRUE(heardCrate);
            EXPECT_TRUE(heardBall);
        }
        outcomes.push_back(out);
    }
    ASSERT_EQ(outcomes.size(), 3u);
    for (std::size_t i = 1; i < outcomes.size(); ++i) {
        EXPECT_EQ(outcomes[i].stepsToSleep, outcomes[0].stepsToSleep) << i;
        EXPECT_EQ(outcomes[i].rest, outcomes[0].rest) << i;
    }
}

}  // namespace
