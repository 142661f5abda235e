// The car's driving model, the vehicle's health arithmetic and the pose
// stream on one client without a room: a car body on four wheels over a flat
// floor with the driving model's own values, a health with its defaults.

#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/net/NetStream.h"
#include "platform/net/NetworkService.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/ParticleSystem.h"
#include "foundation/config/kx_Vantor.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/net/NetworkView.h"
#include "player/health/DamageData.h"
#include "player/health/IVantorDamageable.h"
#include "player/kx_PlayerReferencesCommon.h"
#include "support/PlayerTestSupport.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "vehicles/ai/kx_AIVehicleHealth.h"
#include "vehicles/ai/kx_AIVehicleManager.h"
#include "vehicles/car/kx_CarAudio.h"
#include "vehicles/car/kx_CarController.h"
#include "vehicles/car/kx_CarWheel.h"
#include "vehicles/kx_VehicleCollision.h"
#include "vehicles/kx_VehicleHealth.h"
#include "vehicles/kx_VehicleHitBox.h"
#include "vehicles/kx_VehicleManager.h"
#include "vehicles/sync/kx_VehicleTransformView.h"

using engine::Quaternion;
using engine::Vector3;
using namespace Vantor::Runtime::Vehicles;

namespace {

// Holds a car whose wheels, body and controller are wired by hand, so tests can call Move directly
// with chosen inputs and velocities and read the result off the wheels and the body. Many tests
// run no physics between setting a velocity and calling Move, which keeps the numbers exact; those
// that need ground contact call Settle first.
class CarModel : public playertest::ClientTest {
protected:
    void SetUp() override {
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
        root = engine::GameObject::Create("Car");
        root->transform()->SetPosition({0, 0.3f, 0});
        body = root->AddComponent<engine::Rigidbody>();
        body->SetMass(1200);
        GameObject(root, "Body", {0, 0.9f, 0})->AddComponent<engine::BoxCollider>()->SetSize({2, 0.6f, 4});
        car = root->AddComponent<kx_CarController>();
        // Positive z is forward, so indexes 0 and 1 are the front wheels and 2 and 3 the rear
        // ones; the tests below depend on this order. The wheel centres start 0.8 above the floor,
        // beyond the 0.65 of radius plus suspension, so the car has to drop before its wheels
        // touch.
        const Vector3 at[4] = {{-0.85f, 0.5f, 1.4f}, {0.85f, 0.5f, 1.4f}, {-0.85f, 0.5f, -1.4f}, {0.85f, 0.5f, -1.4f}};
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* w = GameObject(root, "Wheel", at[i]);
            auto* collider = w->AddComponent<engine::WheelCollider>();
            collider->SetRadius(0.4f);
            collider->SetSuspensionDistance(0.25f);
            auto* wheel = w->AddComponent<kx_CarWheel>();
            wheel->wheelCollider = collider;
            car->carWheels[static_cast<std::size_t>(i)] = wheel;
        }
        // The body is assigned before the first frame, so the controller already has its body and
        // all four wheels when it first runs.
        car->m_Rigidbody = body;
        Frame();
    }
    static engine::GameObject* GameObject(engine::GameObject* parent, const char* name, const Vector3& at) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        go->transform()->SetLocalPosition(at);
        return go;
    }
    engine::WheelCollider* Wheel(int i) { return car->Wheel(i); }
    // Sixty steps of 0.02 s give 1.2 s for the car to fall onto its wheels and come to rest.
    void Settle() {
        for (int k = 0; k < 60; ++k) Frame(0.02f);
    }

    engine::GameObject* root = nullptr;
    engine::Rigidbody* body = nullptr;
    kx_CarController* car = nullptr;
};

}  // namespace

TEST_F(CarModel, TheSpeedCapDragAndBrakeOrReverseFollowTheInputs) {
    // The cap in the speed unit's own terms.
    struct Cap {
        SpeedType unit;
        float metresPerSecond;
    };
    // Both caps stand for 200 in their own unit: 200 / 3.6 is 55.5556 m/s, and 200 mph is 89.408
    // m/s. The starting 150 m/s is above both, so each case has to be cut down.
    for (const Cap& c : {Cap{SpeedType::KPH, 55.5556f}, Cap{SpeedType::MPH, 89.408f}}) {
        car->m_SpeedType = c.unit;
        body->SetVelocity({0, 0, 150});
        car->Move(0, 0, 0, 0, false);
        EXPECT_NEAR(body->velocity().magnitude(), c.metresPerSecond, 0.01f) << static_cast<int>(c.unit);
    }

    struct Drag {
        float footbrake, handbrake, drag;
    };
    // The drag of 0.6 needs a control fully applied: -1 on the footbrake or 1 on the handbrake. At
    // 0.99 of either it is already 0, and a footbrake input of +1 does not count as braking.
    for (const Drag& d : {Drag{-1, 0, 0.6f}, Drag{0, 1, 0.6f}, Drag{-0.99f, 0, 0}, Drag{0, 0.99f, 0}, Drag{1, 0, 0}}) {
        car->Move(0, 0, d.footbrake, d.handbrake, false);
        EXPECT_FLOAT_EQ(body->drag(), d.drag) << d.footbrake << " / " << d.handbrake;
    }

    // Pulling back at 20 mph within 50 degrees of the heading brakes; at 3 mph it reverses.
    car->m_BrakeTorque = 500;
    car->m_ReverseTorque = 300;
    // A motor value of -1 in the table means the motor torque is not checked for that case.
    struct Back {
        float mph;
        float headingOff;  // degrees between the car's forward and its velocity
        float brake, motor;
    };
    // Braking needs both enough speed and a velocity near the car's heading. At 20 mph, 0 and 40
    // degrees brake with 500, while 60 degrees is past the limit and gives the reverse torque of
    // -300. At 180 degrees the car already rolls backwards, so pulling back drives it on.
    for (const Back& b : {Back{20, 0, 500, -1}, Back{20, 40, 500, -1}, Back{20, 60, 0, -300}, Back{3, 0, 0, -300},
                          Back{20, 180, 0, -300}}) {
        // The velocity is turned and the car is left facing forward, which yields the wanted angle
        // between the two without touching the wheels.
        const Quaternion q = Quaternion::Euler(0, b.headingOff, 0);
        body->SetVelocity(q * Vector3(0, 0, b.mph / kx_CarController::kMphPerMs));
        // Presets a torque that no checked case expects, so finding -300 afterwards proves that
        // this Move wrote it and that it is not left from the case before.
        for (int i = 0; i < 4; ++i) Wheel(i)->SetMotorTorque(-1);
        car->Move(0, 0, -1, 0, false);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(Wheel(i)->brakeTorque(), b.brake) << b.mph << " mph, " << b.headingOff << " deg";
            if (b.motor != -1) {
                EXPECT_FLOAT_EQ(Wheel(i)->motorTorque(), b.motor) << b.mph << " mph";
            }
        }
    }
}

TEST_F(CarModel, TheDriveSplitsByDriveTypeAndARemoteReplayOnlySteersShowsRevsAndAdjustsTorque) {
    car->m_FullTorqueOverAllWheels = 100;
    struct Split {
        CarDriveType type;
        float torque[4];
    };
    // The current torque of 100 is shared among the driven wheels: two driven wheels get 100 / 2 =
    // 50 each, four get 100 / 4 = 25 each.
    for (const Split& s : {Split{CarDriveType::FrontWheelDrive, {50, 50, 0, 0}},
                           Split{CarDriveType::RearWheelDrive, {0, 0, 50, 50}},
                           Split{CarDriveType::FourWheelDrive, {25, 25, 25, 25}}}) {
        // Undriven wheels are expected at 0, so the torque from the previous drive type has to be
        // cleared first.
        for (int i = 0; i < 4; ++i) Wheel(i)->SetMotorTorque(0);
        car->m_CarDriveType = s.type;
        // Set anew for each case because Move itself adjusts the current torque through traction
        // control.
        car->m_CurrentTorque = 100;
        body->SetVelocity(Vector3::zero());
        car->Move(0, 1, 0, 0, false);
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(Wheel(i)->motorTorque(), s.torque[i]) << static_cast<int>(s.type) << " wheel " << i;
    }

    // A remote replay at three times the top speed: no drive, no cap, no gear; the front wheels steer.
    for (int i = 0; i < 4; ++i) Wheel(i)->SetMotorTorque(0);
    // At this speed a local Move would shift up from gear 0, so a gear that is still 0 shows that
    // the replay skipped the gear change.
    car->m_GearNum = 0;
    body->SetVelocity({0, 0, 270});
    car->Move(1, 1, 0, 0, true);
    EXPECT_NEAR(body->velocity().z, 270, 0.01f);
    EXPECT_EQ(car->m_GearNum, 0);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(Wheel(i)->motorTorque(), 0) << i;
    EXPECT_GT(Wheel(0)->steerAngle(), 0);
    EXPECT_FLOAT_EQ(Wheel(0)->steerAngle(), Wheel(1)->steerAngle());
    EXPECT_FLOAT_EQ(Wheel(2)->steerAngle(), 0);
    // Revs are worked out on a replay as well, though no torque is applied, so a remote car still
    // has a value for its engine sound.
    EXPECT_GT(car->Revs, 0);
}

TEST_F(CarModel, GearsRiseOnceTheSpeedPassesAFifthAndTractionControlStepsTheTorque) {
    const float mphPerMs = kx_CarController::kMphPerMs;
    struct Gear {
        float fraction;  // of the top speed
        int from, to;
    };
    // Gear bands are a fifth of the top speed wide, and one Move shifts by at most one gear. At
    // 0.5 the car belongs in gear 2 (0.4 to 0.6), yet from gear 0 it reaches just 1. At 0.1, gear
    // 2 likewise drops to 1 and not to 0. Gear 4 is the last, so 0.99 leaves it unchanged.
    for (const Gear& g : {Gear{0.19f, 0, 0}, Gear{0.21f, 0, 1}, Gear{0.5f, 0, 1}, Gear{0.5f, 2, 2}, Gear{0.1f, 2, 1},
                          Gear{0.99f, 4, 4}}) {
        car->m_GearNum = g.from;
        // The top speed is taken as mph, the unit in force here, and divided down to the m/s the
        // body uses.
        body->SetVelocity({0, 0, g.fraction * car->m_Topspeed / mphPerMs});
        car->Move(0, 0, 0, 0, false);
        EXPECT_EQ(car->m_GearNum, g.to) << g.fraction << " from gear " << g.from;
    }

    // Wheels that do not slip give the torque back, up to the full torque (the constructor's 1).
    car->m_CurrentTorque = 0.5f;
    // At rest the wheels do not slip, so the torque rises from 0.5 and is held at exactly 1
    // instead of passing it.
    body->SetVelocity(Vector3::zero());
    car->Move(0, 0, 0, 0, false);
    EXPECT_FLOAT_EQ(car->m_CurrentTorque, 1.0f);
    // Slipping checked wheels take 10 × m_TractionControl each (front drive checks wheels 0 and 1).
    car->m_CarDriveType = CarDriveType::FrontWheelDrive;
    // Each slipping front wheel takes 10 × 0.01 = 0.1, so two of them bring 0.9 down to 0.7. Had
    // all four been checked, the result would be 0.5.
    car->m_TractionControl = 0.01f;
    car->m_SlipLimit = -1;  // every wheel counts as slipping
    car->m_CurrentTorque = 0.9f;
    car->Move(0, 0, 0, 0, false);
    EXPECT_NEAR(car->m_CurrentTorque, 0.7f, 1e-5f);
    // Four slipping wheels play one skid sound.
    int playing = 0;
    // Every wheel has its own flag, so the sum counts the wheels that are sounding; a second wheel
    // must not start while one already plays.
    for (const auto& w : car->carWheels) playing += w->PlayingAudio ? 1 : 0;
    EXPECT_EQ(playing, 1);
}

TEST_F(CarModel, TheSteerHelperTurnsTheVelocityOnlyOnTheGroundAndForSmallHeadingChanges) {
    // The helper acts only with the wheels on the ground, so the car has to land before the first
    // case.
    Settle();
    ASSERT_TRUE(Wheel(0)->isGrounded());
    struct Turn {
        float degrees;
        bool helped;
    };
    // The two angles lie on either side of the largest heading change that is still helped.
    // Anything beyond it is treated as a jump in heading, and the velocity is left alone.
    for (const Turn& t : {Turn{4, true}, Turn{12, false}}) {
        root->transform()->SetRotation(Quaternion::identity());
        car->Move(0, 0, 0, 0, false);  // takes the heading
        // The velocity is set after the first Move and before the rotation, so the second Move
        // sees one known heading change and a velocity that still points straight ahead.
        body->SetVelocity({0, 0, 10});
        root->transform()->SetRotation(Quaternion::Euler(0, t.degrees, 0));
        car->Move(0, 0, 0, 0, false);
        const float turned = Vector3::SignedAngle(Vector3::forward(), body->velocity(), Vector3::up());
        // The velocity follows by the m_SteerHelper share of the heading change; a share of 0.5,
        // for instance, would turn it by 2 of the 4 degrees.
        EXPECT_NEAR(turned, t.helped ? t.degrees * car->m_SteerHelper : 0.0f, 0.05f) << t.degrees;
    }
    // With the car lifted off the floor no wheel touches it: no help.
    root->transform()->SetPosition({0, 5, 0});
    root->transform()->SetRotation(Quaternion::identity());
    // Ground contact is renewed by a physics step, so without this frame the wheels would still
    // report the floor they stood on.
    Frame(0.02f);
    ASSERT_FALSE(Wheel(0)->isGrounded());
    body->SetVelocity({0, 0, 10});
    car->Move(0, 0, 0, 0, false);
    // Four degrees is the angle that was helped on the ground, so the missing contact is the one
    // thing that can prevent the turn here.
    root->transform()->SetRotation(Quaternion::Euler(0, 4, 0));
    const Vector3 before = body->velocity();
    car->Move(0, 0, 0, 0, false);
    EXPECT_NEAR(Vector3::Angle(before, body->velocity()), 0.0f, 0.01f);
}

TEST_F(CarModel, LeavingLocksTheRearWheelsWithFiniteValuesUntilTheNextEnter) {
    Settle();
    body->SetVelocity({0, 0, 12});
    car->OnExitVehicle();
    // Only the rear pair is checked for the lock. The torque is the largest finite float, not
    // infinity, which is why the steps below watch for values that overflow.
    for (int i : {2, 3}) EXPECT_EQ(Wheel(i)->brakeTorque(), std::numeric_limits<float>::max()) << i;
    // Runs 6 s in steps of 0.02 s. Multiplying so large a torque can overflow to infinity and then
    // turn into NaN, which would spread through velocity and position; checking every step names
    // the first one that goes wrong.
    for (int k = 0; k < 300; ++k) {
        Frame(0.02f);
        const Vector3 v = body->velocity();
        const Vector3 p = root->transform()->position();
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << "step " << k;
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "step " << k;
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(std::isfinite(Wheel(i)->rpm())) << "step " << k;
    }
    EXPECT_LT(body->velocity().magnitude(), 1.0f) << "the locked wheels stop the car";
    EXPECT_EQ(Wheel(2)->brakeTorque(), std::numeric_limits<float>::max()) << "the handbrake stays on";
    // Entering again must release the brakes on all four wheels, since a rear wheel left locked
    // would hold the car in place.
    car->OnEnterVehicle();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Wheel(i)->brakeTorque(), 0) << i;
}

TEST_F(CarModel, HitsCostTheirScaledShareAndAtLeastOneAndTheSmokeThickensBelowHalfHealth) {
    struct Hit {
        int damage;
        bool explosion;
        float cost;
    };
    // Ordinary damage is scaled by 1 and explosions by 5, then 5 health are charged per 100. So 30
    // costs 1.5, an explosion of 100 becomes 500 and costs 25, and one of 7 becomes 35 and costs
    // 1.75. A hit of 10 would cost 0.5 and is raised to 1, as is a hit of 0.
    for (const Hit& h : {Hit{30, false, 1.5f}, Hit{10, false, 1}, Hit{0, false, 1}, Hit{100, true, 25}, Hit{7, true, 1.75f}}) {
        const int scaled = kx_VehicleHitBox::Scaled(h.damage, h.explosion, 1, 5);
        // Scaled gives just the whole-number damage; the conversion to health and the minimum of 1
        // are worked out here in the test.
        EXPECT_FLOAT_EQ(std::max(static_cast<float>(scaled) / 100.0f * 5.0f, 1.0f), h.cost) << h.damage;
    }
    struct Smoke {
        float fraction, rate;
    };
    // The rate is 0 above half health and 1 minus the fraction from half downwards, so it jumps
    // straight to 0.5 at the half mark and reaches 1 at zero health.
    for (const Smoke& s : {Smoke{1, 0}, Smoke{0.51f, 0}, Smoke{0.5f, 0.5f}, Smoke{0.25f, 0.75f}, Smoke{0, 1}})
        EXPECT_FLOAT_EQ(kx_VehicleHealth::SmokeRate(s.fraction), s.rate) << s.fraction;
    // The fraction is cut off and not rounded, so 29.9 becomes 29. No gun is involved in a crash,
    // hence the gun id of -1.
    const Vantor::DamageData crash = kx_VehicleCollision::GetDamageData(29.9f, {1, 2, 3});
    EXPECT_EQ(crash.Cause, Vantor::DamageCause::FallDamage);
    EXPECT_EQ(crash.GunID, -1);
    EXPECT_EQ(crash.Damage, 29);
    EXPECT_EQ(crash.Direction, Vector3(1, 2, 3));
    // The impulse of 720 over 0.02 s is a force of 36000; divided by the mass of 1200 it is 30,
    // which is half of the limit of 60. The larger impulse after it is clamped to 1.
    EXPECT_FLOAT_EQ(kx_VehicleCollision::NormalisedImpact({0, 0, 1200 * 0.6f}, 0.02f, 1200, 60), 0.5f);
    EXPECT_FLOAT_EQ(kx_VehicleCollision::NormalisedImpact({0, 0, 1e9f}, 0.02f, 1200, 60), 1.0f);
}

TEST_F(CarModel, AHundredMinimumHitsWreckTheCarAndWithTheDefaultsItStaysAWreck) {
    auto* manager = root->AddComponent<kx_VehicleManager>();
    engine::GameObject* smokeObject = GameObject(root, "Smoke", {0, 1, 1});
    auto* smoke = smokeObject->AddComponent<engine::ParticleSystem>();
    engine::GameObject* model = GameObject(root, "Model", Vector3::zero());
    auto* health = root->AddComponent<kx_VehicleHealth>();
    health->damageParticle = smoke;
    health->vehicleModel = model;
    smokeObject->SetActive(false);  // as the health hides it when it wakes with it
    Vantor::DamageData hit;
    hit.Damage = 10;
    // Damage of 10 works out at 0.5 health and is raised to the minimum of 1, so 99 hits leave 1
    // of the 100. The smoke rate is then 1 - 0.01 = 0.99.
    for (int k = 0; k < 99; ++k) health->OnReceiveDamage(hit.GetAsHashtable());
    EXPECT_FLOAT_EQ(health->CurrentHealth, 1);
    EXPECT_TRUE(manager->Utilizable);
    EXPECT_TRUE(smokeObject->activeSelf());
    EXPECT_FLOAT_EQ(smoke->emission().rateOverTimeMultiplier, 0.99f);
    health->OnReceiveDamage(hit.GetAsHashtable());
    EXPECT_FALSE(manager->Utilizable);
    EXPECT_FALSE(model->activeSelf());
    // A late hit on the wreck changes nothing; respawnOnDamage is off by default: it stays a wreck.
    health->OnReceiveDamage(hit.GetAsHashtable());
    EXPECT_FLOAT_EQ(health->CurrentHealth, 0);
    // Lets 12 s pass, to show that time alone does not bring the wreck back while respawnOnDamage
    // is off.
    for (int k = 0; k < 12 * 60; ++k) Frame();
    EXPECT_FALSE(manager->Utilizable);
    // With it on, the wreck comes back after respawnTime.
    health->respawnOnDamage = true;
    // Called directly, so no waiting is simulated; what is checked is that full health, the model,
    // the hidden smoke and the use of the car all return together.
    health->RespawnVehicle();
    EXPECT_TRUE(manager->Utilizable);
    EXPECT_FLOAT_EQ(health->CurrentHealth, 100);
    EXPECT_TRUE(model->activeSelf());
    EXPECT_FALSE(smokeObject->activeSelf());
}

TEST_F(CarModel, ThePoseStreamSnapsFirstThenExtrapolatesAndLeavesTheNextValuesInPlace) {
    auto* view = root->AddComponent<kx_VehicleTransformView>();
    const double now = engine::net::Network().Time();
    // Feeds the view one message made of position, movement, rotation and a trailing 7, dated back
    // by the given age. It returns the first value the view left unread, so anything but the 7
    // means the view consumed too many or too few values.
    const auto Send = [&](const Vector3& at, const Vector3& moved, const Quaternion& q, double age) {
        engine::net::NetStream stream = engine::net::NetStream::ForReading(
            {engine::net::NetValue(at), engine::net::NetValue(moved), engine::net::NetValue(q), engine::net::NetValue(7)});
        engine::net::MessageInfo info;
        info.timestamp = now - age;
        view->OnSerializeView(stream, info);
        return stream.ReceiveNext();
    };
    // The first pose is taken as it is.
    Send({5, 0, 0}, {2, 0, 0}, Quaternion::Euler(0, 90, 0), 0.1);
    // The first pose is used without extrapolation: with movement 2 and an age of 0.1 s it would
    // otherwise be 5.2.
    EXPECT_EQ(root->transform()->localPosition(), Vector3(5, 0, 0));
    EXPECT_NEAR(Quaternion::Angle(root->transform()->localRotation(), Quaternion::Euler(0, 90, 0)), 0, 0.01f);
    // Later ones are extrapolated by the message's age: movement (2, 0, 0) at 0.1 s puts the target 0.2 ahead.
    Send({6, 0, 0}, {2, 0, 0}, Quaternion::Euler(0, 90, 0), 0.1);
    // The target is 6 + 2 × 0.1 = 6.2. The object still stands at 5, so the distance left to cover
    // is 1.2.
    EXPECT_NEAR(view->NetworkPosition().x, 6.2f, 1e-3f);
    EXPECT_NEAR(view->DeltaPosition(), 1.2f, 1e-3f);
    EXPECT_EQ(root->transform()->localPosition(), Vector3(5, 0, 0)) << "approached per physics step, not snapped";
    view->Follow(0.02f, 10);
    EXPECT_GT(root->transform()->localPosition().x, 5.0f);
    // Rotations closer than the threshold count as none.
    EXPECT_FLOAT_EQ(kx_VehicleTransformView::RotationDelta(Quaternion::identity(), Quaternion::Euler(0, 0.1f, 0)), 0);
    EXPECT_NEAR(kx_VehicleTransformView::RotationDelta(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90, 0.01f);
    // Switched off: the pose stays, and the value written after the pose is still there for the next reader.
    view->SetSynchronizationActive(false);
    const Vector3 kept = root->transform()->localPosition();
    // A view that is switched off must still read its three values; if it skipped them, the next
    // reader would receive the position in place of the 7.
    const engine::net::NetValue next = Send({50, 0, 0}, {1, 0, 0}, Quaternion::identity(), 0);
    EXPECT_EQ(root->transform()->localPosition(), kept);
    // The typed getter is checked for null first, because the value may hold another type and is
    // dereferenced on the following line.
    ASSERT_NE(next.Get<std::int32_t>(), nullptr);
    EXPECT_EQ(*next.Get<std::int32_t>(), 7);
    // Back on, the first pose snaps again.
    view->SetSynchronizationActive(true);
    // Landing on exactly 9 despite an age of 0.5 s shows that this pose counts as a first one
    // again; extrapolated, it would be 9.5.
    Send({9, 0, 0}, {1, 0, 0}, Quaternion::identity(), 0.5);
    EXPECT_EQ(root->transform()->localPosition(), Vector3(9, 0, 0));
}

namespace {

// The reference hub of a body as the run-over sees it: a player's or a bot's, with its team.
class BodyHub : public Vantor::kx_PlayerReferencesCommon {
public:
    Vantor::Team team = Vantor::Team::Team2;
    std::vector<engine::Collider*> ignored;
    const std::vector<engine::Ref<engine::Collider>>& AllColliders() override { return colliders_; }
    engine::Animator* PlayerAnimator() override { return nullptr; }
    void SetPlayerAnimator(engine::Animator*) override {}
    engine::Transform* BotAimTarget() override { return nullptr; }
    void SetBotAimTarget(engine::Transform*) override {}
    Vantor::Team PlayerTeam() const override { return team; }
    void IgnoreColliders(const std::vector<engine::Collider*>& list, bool ignore) override {
        // Only a request to ignore is recorded, so a later call that restores collisions does not
        // wipe the list the test looks at.
        if (ignore) ignored = list;
    }
    bool IsDeath() override { return false; }

private:
    std::vector<engine::Ref<engine::Collider>> colliders_;
};

// Takes the place of the body part's hit box and keeps a copy of each record, so the test can tell
// no hit from one hit.
class BodyBox : public engine::Behaviour, public Vantor::IVantorDamageable {
public:
    std::vector<Vantor::DamageData> hits;
    void ReceiveDamage(Vantor::DamageData& damageData) override { hits.push_back(damageData); }
};

}  // namespace

TEST_F(CarModel, ARunOverFasterThanSixMetresASecondDeals110AndKeepsTheSpeedAndOnlyAnEnemyBotStops) {
    // Offline mode belongs to the shared network service, not to this fixture, so it is switched
    // off again at the end of the test.
    engine::net::Network().SetOfflineMode(true);
    root->AddComponent<engine::net::NetworkView>();
    auto* manager = root->AddComponent<kx_VehicleManager>();
    auto* collision = root->AddComponent<kx_VehicleCollision>();
    // The run-over is judged on the machine that drives, so the car is marked as used by the local
    // player, whose team is then set for the comparison with the bot's.
    manager->vehicleState = Vantor::Internal::Vehicles::VehicleState::UseByLocal;
    Vantor::kx_Vantor::LocalPlayer::Team = Vantor::Team::Team1;
    struct Case {
        float speed;
        Vantor::Team team;
        bool hit, agentStays;
    };
    // At 8 m/s both bots are hit, but only the enemy's agent is switched off; the teammate's keeps
    // running. At 5 m/s, below the limit of 6, nothing happens to an enemy either.
    for (const Case& c : {Case{8, Vantor::Team::Team2, true, false}, Case{8, Vantor::Team::Team1, true, true},
                          Case{5, Vantor::Team::Team2, false, true}}) {
        engine::GameObject* bot = engine::GameObject::Create("Bot");
        auto* hub = bot->AddComponent<BodyHub>();
        hub->team = c.team;
        auto* agent = bot->AddComponent<engine::NavMeshAgent>();
        engine::GameObject* part = GameObject(bot, "Spine", Vector3::zero());
        // The tag marks the part as belonging to a bot, and it has to be set before the collision
        // is reported.
        part->SetTag("AI");
        auto* partCollider = part->AddComponent<engine::BoxCollider>();
        auto* box = part->AddComponent<BodyBox>();

        body->SetVelocity({0, 0, c.speed});
        manager->Velocity = {0, 0, c.speed};
        // Update has to run before the velocity is cut. By the time a contact is reported the car
        // has slowed from 8 to 2.4 m/s, below the limit, so the hit is judged by the speed
        // remembered here.
        collision->Update();  // the speed of this frame
        body->SetVelocity({0, 0, c.speed * 0.3f});  // the impact slowed it
        // The contact is built by hand and passed in directly, so no physics step runs and the
        // speeds stay exactly as set.
        engine::Collision contact;
        contact.collider_ = partCollider;
        contact.contacts.push_back({Vector3(0, 1, 2), Vector3::back(), 0, nullptr, partCollider});
        collision->PlayerCollision(contact);

        ASSERT_EQ(box->hits.size(), c.hit ? 1u : 0u) << c.speed;
        if (c.hit) {
            EXPECT_EQ(box->hits[0].Damage, 110);
            EXPECT_EQ(box->hits[0].Cause, Vantor::DamageCause::Vehicle);
            // The body had been slowed to 2.4 m/s, so reading 8 again shows that the collision put
            // the remembered speed back.
            EXPECT_NEAR(body->velocity().z, c.speed, 1e-4f) << "the car keeps its speed";
            EXPECT_FALSE(hub->ignored.empty()) << "the body ignores the car from now on";
        }
        EXPECT_EQ(agent->enabled(), c.agentStays) << c.speed << " team " << static_cast<int>(c.team);
        // Removed at once and not at the end of a frame, so this bot is gone before the next case
        // creates its own.
        engine::DestroyImmediate(bot);
    }
    engine::net::Network().SetOfflineMode(false);
}

TEST_F(CarModel, TheEngineSoundPlaysFourLoopsAndStopsOnlyBeyondTheRollOffDistance) {
    auto* audio = root->AddComponent<kx_CarAudio>();
    audio->lowAccelClip = engine::AudioClip::Create("low accel", 2);
    audio->lowDecelClip = engine::AudioClip::Create("low decel", 2);
    audio->highAccelClip = engine::AudioClip::Create("high accel", 2);
    audio->highDecelClip = engine::AudioClip::Create("high decel", 2);
    // The clips have to be assigned before this call, which sets up and starts the four sources
    // read below.
    audio->StartSound();
    for (engine::AudioSource* s : {audio->LowAccel(), audio->LowDecel(), audio->HighAccel(), audio->HighDecel()}) {
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->loop && s->isPlaying());
        EXPECT_FLOAT_EQ(s->spatialBlend, 1);
        EXPECT_FLOAT_EQ(s->minDistance, 5);
        EXPECT_FLOAT_EQ(s->maxDistance, 500);
    }
    // The camera's distance is kept squared: 30 m is well within 500 m.
    struct Step {
        float metres;
        bool playing;
    };
    // The order of the steps matters, since the sound has to stop at 500 m, stay stopped at 800 m
    // and start again at 100 m. At 30 m the squared value is 900; compared with a plain 500 it
    // would wrongly silence a near car.
    for (const Step& s : {Step{30, true}, Step{499, true}, Step{500, false}, Step{800, false}, Step{100, true}}) {
        audio->CheckDistance(s.metres * s.metres);
        EXPECT_EQ(audio->HighAccel()->isPlaying(), s.playing) << s.metres << " m";
        EXPECT_EQ(audio->m_StartedSound, s.playing) << s.metres << " m";
    }
    // Full throttle at high revs: the high accelerating loop is the loud one.
    car->AccelInput = 1;
    car->Revs = 0.9f;
    // Input and revs are set by hand and the audio is updated directly, so no Move can overwrite
    // them before the volumes are mixed.
    audio->OnFixedUpdate();
    EXPECT_GT(audio->HighAccel()->volume, 0.9f);
    EXPECT_NEAR(audio->LowDecel()->volume, 0, 1e-5f);
}

TEST_F(CarModel, AnAIVehicleSmokesBelowHalfFallsAtZeroAndIsGoneFourSecondsLaterTakingHitsOnlyFromTheirAttacker) {
    engine::GameObject* drone = engine::GameObject::Create("AI Vehicle");
    drone->AddComponent<engine::net::NetworkView>();
    engine::GameObject* smokeObject = GameObject(drone, "Smoke", Vector3::zero());
    auto* smoke = smokeObject->AddComponent<engine::ParticleSystem>();
    engine::GameObject* burstObject = GameObject(drone, "Burst", Vector3::zero());
    auto* burst = burstObject->AddComponent<engine::ParticleSystem>();
    // Inactive while the particles are assigned, so that the health finds them when it wakes and
    // can hide both, as the two checks after activation confirm.
    drone->SetActive(false);
    auto* health = drone->AddComponent<kx_AIVehicleHealth>();
    health->damageParticle = smoke;
    health->destroyParticle = burst;
    auto* manager = drone->AddComponent<kx_AIVehicleManager>();
    drone->SetActive(true);
    EXPECT_FALSE(smokeObject->activeSelf());
    EXPECT_FALSE(burstObject->activeSelf());
    // This reference turns false once the object is destroyed, so the end of the test can ask
    // about the drone without touching the raw pointer.
    engine::Ref<engine::GameObject> alive(drone);

    Vantor::DamageData hit;
    hit.Damage = 100;  // 5 health a hit
    // View id 1001 belongs to actor 1, so the same hit is accepted from sender 1 and dropped from
    // sender 2.
    hit.ActorViewID = 1001;
    engine::net::MessageInfo fromOwner;
    fromOwner.senderActor = 1;
    engine::net::MessageInfo fromOther;
    fromOther.senderActor = 2;
    const auto damage = static_cast<std::int32_t>(Vantor::Internal::Vehicles::VehicleCall::VehicleDamage);
    manager->VehicleRpc(damage, hit.GetAsHashtable(), fromOther);
    EXPECT_FLOAT_EQ(health->CurrentHealth, 100) << "a hit in another player's name is dropped";
    // Ten hits of 5 take 100 down to 50, which is exactly the half mark where the smoke begins at
    // a rate of 0.5.
    for (int k = 0; k < 10; ++k) manager->VehicleRpc(damage, hit.GetAsHashtable(), fromOwner);
    EXPECT_FLOAT_EQ(health->CurrentHealth, 50);
    EXPECT_TRUE(smokeObject->activeSelf());
    EXPECT_FLOAT_EQ(smoke->emission().rateOverTimeMultiplier, 0.5f);
    for (int k = 0; k < 10; ++k) manager->VehicleRpc(damage, hit.GetAsHashtable(), fromOwner);
    EXPECT_TRUE(health->isDestroyed());
    // The test itself adds no rigidbody to the drone, so finding one shows that it was added on
    // destruction.
    EXPECT_NE(drone->GetComponent<engine::Rigidbody>(), nullptr) << "the wreck falls";
    EXPECT_TRUE(burstObject->activeSelf());
    manager->VehicleRpc(damage, hit.GetAsHashtable(), fromOwner);
    EXPECT_FLOAT_EQ(health->CurrentHealth, 0) << "a late hit changes nothing";
    // After 3 s the wreck must still exist. The 121 further frames bring the total to about 5 s,
    // leaving a second of margin past the four seconds after which it is removed.
    for (int k = 0; k < 3 * 60; ++k) Frame();
    EXPECT_TRUE(alive);
    for (int k = 0; k < 61 + 60; ++k) Frame();
    EXPECT_FALSE(alive);
}
