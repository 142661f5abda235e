#include "PhysicsFixture.h"
#include "platform/physics/WheelCollider.h"

using namespace engine;
using engine::testing::PhysicsFixture;

namespace {

class WheelColliderTest : public PhysicsFixture {
protected:
    // A 1000 kg box car with four wheels, wheels 0 and 1 at the front (+z).
    Rigidbody* Car(std::vector<WheelCollider*>& wheels) {
        GameObject* car = GameObject::Create("Car");
        car->transform()->SetPosition(Vector3{0, 1.0f, 0});
        auto* body = car->AddComponent<BoxCollider>();
        body->SetSize(Vector3{1.6f, 0.5f, 3.6f});
        body->SetCenter(Vector3{0, 0.3f, 0});
        auto* rb = car->AddComponent<Rigidbody>();
        rb->SetMass(1000);
        rb->SetCenterOfMass(Vector3{0, -0.2f, 0});
        const Vector3 corners[] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
        for (const Vector3& c : corners) {
            GameObject* w = GameObject::Create("Wheel");
            w->transform()->SetParent(car->transform(), false);
            w->transform()->SetLocalPosition(c);
            auto* wc = w->AddComponent<WheelCollider>();
            wc->SetRadius(0.35f);
            wc->SetSuspensionDistance(0.3f);
            wheels.push_back(wc);
        }
        return rb;
    }
};

TEST_F(WheelColliderTest, SuspensionCarriesTheCarAndTorqueDrivesIt) {
    Ground();
    std::vector<WheelCollider*> wheels;
    Rigidbody* car = Car(wheels);
    Step(150);
    // Resting on its springs: wheels touch, the body stays off the ground.
    for (WheelCollider* w : wheels) EXPECT_TRUE(w->isGrounded());
    const float rest = car->position().y;
    EXPECT_GT(rest, 0.35f);
    EXPECT_LT(rest, 1.0f);
    EXPECT_LT(car->velocity().magnitude(), 0.05f);
    WheelHit hit;
    ASSERT_TRUE(wheels[0]->GetGroundHit(hit));
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_GT(hit.force, 1000.0f);  // a quarter of the weight, about 2450 N

    for (WheelCollider* w : {wheels[2], wheels[3]}) w->SetMotorTorque(600);
    Step(100);
    EXPECT_GT(car->velocity().z, 2.0f);
    EXPECT_GT(wheels[2]->rpm(), 30.0f);
    Vector3 pos;
    Quaternion rot;
    wheels[0]->GetWorldPose(pos, rot);
    EXPECT_NEAR(pos.y, 0.35f, 0.05f);  // the wheel centre sits a radius above the ground

    // Brakes stop it; steering turns it.
    for (WheelCollider* w : wheels) {
        w->SetMotorTorque(0);
        w->SetBrakeTorque(3000);
    }
    Step(150);
    EXPECT_LT(car->velocity().magnitude(), 0.1f);
    for (WheelCollider* w : wheels) w->SetBrakeTorque(0);
    for (WheelCollider* w : {wheels[2], wheels[3]}) w->SetMotorTorque(600);
    for (WheelCollider* w : {wheels[0], wheels[1]}) w->SetSteerAngle(25);
    Step(150);
    EXPECT_GT(car->transform()->forward().x, 0.2f);  // turned right
}

// A wheel disabled while another client is current leaves the world that
// steps it, not the current one; enabled again, it is stepped again.
TEST_F(WheelColliderTest, AWheelDisabledWhileAnotherClientIsCurrentLeavesItsOwnWorld) {
    Ground();
    std::vector<WheelCollider*> wheels;
    Car(wheels);
    Step(50);
    ASSERT_TRUE(wheels[0]->isGrounded());
    {
        Engine other{EngineOptions{2, "", false}};
        engine::testing::MakeBall("Other", Vector3{0, 4, 0});
        other.Tick(kStep);  // the other client has a world of its own
        wheels[0]->SetEnabled(false);
        engine.MakeCurrent();
    }
    Step(2);  // a stepped wheel finds the ground at once; the car has barely leaned
    EXPECT_FALSE(wheels[0]->isGrounded());
    EXPECT_TRUE(wheels[1]->isGrounded());
    wheels[0]->SetEnabled(true);
    Step(2);
    EXPECT_TRUE(wheels[0]->isGrounded());
}

}  // namespace
