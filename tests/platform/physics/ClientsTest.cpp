#include <gtest/gtest.h>

#include <array>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/testing/ClientHarness.h"

using namespace engine;

namespace {

// A pile of balls dropped on a floor, with one client's settings changed.
void BuildScene(Engine&) {
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition(Vector3{0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize(Vector3{20, 1, 20});
    for (int i = 0; i < 10; ++i) {
        GameObject* ball = GameObject::Create("Ball");
        ball->transform()->SetPosition(Vector3{0.1f * static_cast<float>(i), 1.0f + 1.1f * static_cast<float>(i), 0});
        ball->AddComponent<SphereCollider>();
        ball->AddComponent<Rigidbody>();
    }
}

Vector3 TopBall() {
    Vector3 best{0, -1e9f, 0};
    for (Rigidbody* rb : FindObjectsOfType<Rigidbody>())
        if (rb->position().y > best.y) best = rb->position();
    return best;
}

TEST(PhysicsClientsTest, EachClientHasItsOwnWorldAndRunsDeterministically) {
    ClientHarness harness(3);
    harness.RunAll([](int i, Engine& e) {
        BuildScene(e);
        if (i == 2) Physics::SetGravity(Vector3{0, -1, 0});
    });
    harness.StepFrames(120, 0.02f);
    std::array<Vector3, 3> tops;
    for (int i = 0; i < 3; ++i) tops[static_cast<std::size_t>(i)] = harness.Get<Vector3>(i, [](Engine&) { return TopBall(); });
    // Same scene, same steps: the same result, bit for bit.
    EXPECT_EQ(tops[0].x, tops[1].x);
    EXPECT_EQ(tops[0].y, tops[1].y);
    EXPECT_EQ(tops[0].z, tops[1].z);
    // The client with weak gravity has not settled the same way.
    EXPECT_NE(tops[2].y, tops[0].y);
    EXPECT_EQ(harness.Get<float>(0, [](Engine&) { return Physics::gravity().y; }), -9.81f);
}

}  // namespace
