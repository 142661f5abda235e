// The order of a step's contact reports while pairs begin, stay and end
// together, and bodies that change kind inside a report.
#include <string>
#include <vector>

#include "PhysicsFixture.h"

using namespace engine;
using engine::testing::PhysicsFixture;

namespace {

// Logs every trigger report of its object, stays included, by the other's name.
class ZoneLog : public Behaviour {
public:
    std::vector<std::string> log;
    void OnTriggerEnter(Collider& other) override { log.push_back("Enter:" + other.gameObject()->name()); }
    void OnTriggerStay(Collider& other) override { log.push_back("Stay:" + other.gameObject()->name()); }
    void OnTriggerExit(Collider& other) override { log.push_back("Exit:" + other.gameObject()->name()); }
};

class ReportOrderTest : public PhysicsFixture {};

TEST_F(ReportOrderTest, PairsAreReportedInColliderOrderWithThoseThatEndedLast) {
    // The zone is made first: its pairs are ordered by the marker's collider.
    GameObject* zone = Box("Zone", Vector3{0, 0, 0}, Vector3{2, 2, 2});
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ZoneLog>();
    const Vector3 inside{0, 0, 0}, away{20, 0, 0};
    std::vector<Rigidbody*> markers;
    for (const char* name : {"M1", "M2", "M3", "M4", "M5"}) {
        Rigidbody* rb = Ball(name, away, 0.25f);
        rb->SetIsKinematic(true);
        markers.push_back(rb);
    }
    // Which markers stand in the zone at each step.
    const std::vector<std::vector<int>> rounds = {
        {1, 3},        // two begin
        {0, 1, 2, 3},  // new ones before and between those that stay
        {2, 4},        // one stays, three end, one begins after all
        {},            // all end
        {4, 0},        // both begin again
    };
    const std::vector<std::vector<std::string>> expected = {
        {"Enter:M2", "Enter:M4"},
        {"Enter:M1", "Stay:M2", "Enter:M3", "Stay:M4"},
        {"Stay:M3", "Enter:M5", "Exit:M1", "Exit:M2", "Exit:M4"},
        {"Exit:M3", "Exit:M5"},
        {"Enter:M1", "Enter:M5"},
    };
    for (std::size_t r = 0; r < rounds.size(); ++r) {
        for (Rigidbody* rb : markers) rb->transform()->SetPosition(away);
        for (int i : rounds[r]) markers[static_cast<std::size_t>(i)]->transform()->SetPosition(inside);
        zoneLog->log.clear();
        Step();
        EXPECT_EQ(zoneLog->log, expected[r]) << "round " << r;
    }
}

// Switches its body's kind when the body first touches something.
class SwitchOnTouch : public Behaviour {
public:
    bool toKinematic = true;
    bool switched = false;
    void OnCollisionEnter(const Collision&) override { Switch(); }
    void OnTriggerEnter(Collider&) override { Switch(); }

private:
    void Switch() {
        if (switched) return;
        switched = true;
        GetComponent<Rigidbody>()->SetIsKinematic(toKinematic);
    }
};

TEST(ReportOrder, ABodySwitchedInsideAReportStepsAsItsNewKind) {
    using engine::testing::MakeBall;
    using engine::testing::MakeBox;
    constexpr float kStep = 0.02f;
    enum class To { Kinematic, Dynamic };
    for (To to : {To::Kinematic, To::Dynamic}) {
        SCOPED_TRACE(to == To::Kinematic ? "made kinematic" : "made dynamic");
        Engine e{EngineOptions{1, "", false}};
        MakeBox("Ground", Vector3{0, -0.5f, 0}, Vector3{40, 1, 40});
        Rigidbody* rb = MakeBall("Crate", Vector3{0, 3, 0});
        auto* sw = rb->gameObject()->AddComponent<SwitchOnTouch>();
        sw->toKinematic = to == To::Kinematic;
        if (to == To::Dynamic) {
            // Held above the ground, it is made dynamic as it enters a zone it is carried into
            // (and keeps the speed it was carried at).
            rb->SetIsKinematic(true);
            GameObject* zone = MakeBox("Zone", Vector3{4, 3, 0}, Vector3{1, 1, 1});
            zone->GetComponent<Collider>()->SetIsTrigger(true);
            for (int i = 1; i <= 8 && !sw->switched; ++i) {
                rb->transform()->SetPosition(Vector3{0.5f * static_cast<float>(i), 3, 0});
                e.Tick(kStep);
            }
        } else {
            for (int i = 0; i < 100 && !sw->switched; ++i) e.Tick(kStep);
        }
        ASSERT_TRUE(sw->switched);
        const Vector3 at = rb->transform()->position();
        for (int i = 0; i < 60; ++i) e.Tick(kStep);
        const Vector3 now = rb->transform()->position();
        if (to == To::Kinematic) {
            EXPECT_EQ(now.y, at.y) << "a kinematic body stays where its transform is";
            rb->transform()->SetPosition(Vector3{2, 5, 0});
            e.Tick(kStep);
            EXPECT_EQ(rb->transform()->position().y, 5.0f) << "and follows it";
        } else {
            EXPECT_LT(now.y, at.y - 1) << "a dynamic body falls";
        }
    }
}

}  // namespace
