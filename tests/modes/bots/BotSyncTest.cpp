// A bot body on a machine that is not the master, on Depot: the stream's
// first packets place it and later ones glide, the turn animation, name
// plates by team, and the ragdoll of a grenade death.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "BotScenario.h"
#include "foundation/config/kx_Vantor.h"
#include "match/hud/nameplates/kx_NamePlateDrawer.h"
#include "modes/bots/kx_AIAnimation.h"
#include "modes/bots/kx_AIShooterNetwork.h"
#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

using namespace Vantor;
using botstest::BotScenario;
using engine::Quaternion;
using engine::Vector3;

namespace {

engine::net::NetStream Packet(const Vector3& position, float yaw, const Vector3& velocity) {
    return engine::net::NetStream::ForReading(
        engine::net::NetArray{position, Quaternion::Euler(0, yaw, 0), velocity, position + Vector3{0, 1.5f, 5}});
}

class BotSyncTest : public BotScenario {
protected:
    // The master hosts a team room of 4 on Team1; client 1 joins on Team2 and
    // stops taking messages, so only the packets the test hands it move the bodies.
    void SetUp() override {
        Start(2);
        ASSERT_NO_FATAL_FAILURE(HostWithBots(4, Team::Team1));
        ASSERT_NO_FATAL_FAILURE(JoinOn(1, Team::Team2));
        harness->StepFrames(30);
        Do(1, [] { Net().SetMessageQueueRunning(false); });
    }
    static kx_AIShooterNetwork* NetworkOf(kx_AIShooter* body) { return body->GetComponent<kx_AIShooterNetwork>(); }
    static kx_AIShooter* FirstOfTeam(Team team) {
        for (kx_AIShooter* body : Bodies())
            if (body->AITeam == team) return body;
        return nullptr;
    }
};

TEST_F(BotSyncTest, TheFirstFivePacketsPlaceTheBodyAndTheSixthGlides) {
    Do(1, [] {
        kx_AIShooter* body = FirstOfTeam(Team::Team1);
        ASSERT_NE(body, nullptr);
        kx_AIShooterNetwork* sync = NetworkOf(body);
        sync->receivePackages = 0;  // as a body that just arrived
        engine::net::MessageInfo info;
        for (int k = 0; k < 5; ++k) {
            const Vector3 at{10.0f + k, 0.2f, -4.0f};
            auto packet = Packet(at, 20.0f * k, {});
            sync->OnSerializeView(packet, info);
            EXPECT_EQ(body->transform()->localPosition(), at) << "packet " << k + 1;
            EXPECT_NEAR(body->transform()->localEulerAngles().y, 20.0f * k, 0.01f);
        }
        const Vector3 placed = body->transform()->localPosition();
        const Vector3 sixth{30, 0.2f, -4};
        auto packet = Packet(sixth, 0, {});
        sync->OnSerializeView(packet, info);
        EXPECT_EQ(body->transform()->localPosition(), placed) << "the sixth is not placed at once";
        EXPECT_EQ(sync->receivePackages, 5);
        EXPECT_EQ(sync->correctPlayerPos, sixth);
    });
    harness->Step(1.0f / 60.0f);
    Do(1, [] {
        kx_AIShooter* body = FirstOfTeam(Team::Team1);
        const float x = body->transform()->localPosition().x;
        // One frame glides 7 x dt of the way: from 14 toward 30.
        EXPECT_NEAR(x, 14.0f + (30.0f - 14.0f) * (7.0f / 60.0f), 0.05f);
    });
}

TEST_F(BotSyncTest, WalkingKeepsTurnAtZeroAndTurningInPlaceAfterASecondAnimatesIt) {
    kx_AIShooter* body = nullptr;
    Do(1, [&] { body = FirstOfTeam(Team::Team1); });
    ASSERT_NE(body, nullptr);
    auto turnTo = [&](float yaw, const Vector3& velocity) {
        Do(1, [&] {
            kx_AIShooterNetwork* sync = NetworkOf(body);
            sync->correctPlayerRot = Quaternion::Euler(0, yaw, 0);
            sync->correctPlayerPos = body->transform()->localPosition();
            sync->Velocity = velocity;
            body->transform()->SetLocalRotation(sync->correctPlayerRot);
        });
        harness->Step(1.0f / 60.0f);
    };
    auto turn = [&] {
        return Get<float>(1, [&] {
            auto* animation = body->GetComponentInChildren<kx_AIAnimation>();
            return animation->m_Animator()->GetFloat("Turn");
        });
    };
    float yaw = 0;
    for (int frame = 0; frame < 90; ++frame) {
        turnTo(yaw += 3, {0, 0, 3});
        ASSERT_EQ(turn(), 0.0f) << "walking, frame " << frame;
    }
    // Standing still: for the first second still 0, then the turn shows.
    for (int frame = 0; frame < 55; ++frame) {
        turnTo(yaw += 3, {});
        ASSERT_EQ(turn(), 0.0f) << "within a second of moving, frame " << frame;
    }
    float seen = 0;
    for (int frame = 0; frame < 30; ++frame) {
        turnTo(yaw += 3, {});
        seen = std::max(seen, turn());
    }
    EXPECT_GT(seen, 1.0f);
}

TEST_F(BotSyncTest, InATeamMatchOnlyTeamMateBotsShowTheirPlates) {
    Do(1, [] { ASSERT_TRUE(kx_GameManager::Instance()->SpawnPlayer(Team::Team2)); });
    Do(1, [] {
        ASSERT_EQ(kx_Vantor::LocalPlayer::Team, Team::Team2);
        int mates = 0, enemies = 0;
        for (kx_AIShooter* body : Bodies()) {
            auto* plate = body->GetComponentInChildren<kx_NamePlateDrawer>(true);
            ASSERT_NE(plate, nullptr);
            NetworkOf(body)->CheckNamePlate();
            EXPECT_EQ(plate->PlayerName(), body->AIName());
            EXPECT_EQ(plate->enabled(), body->AITeam == Team::Team2) << body->AIName();
            (body->AITeam == Team::Team2 ? mates : enemies) += 1;
        }
        EXPECT_GT(mates, 0);
        EXPECT_GT(enemies, 0);
    });
}

TEST_F(BotSyncTest, AGrenadeDeathAddsTheExplosionToTheRagdollPush) {
    // Two bodies side by side in the open, one killed by a rifle, one by a grenade
    // going off at the same place beside it.
    struct Result {
        Vector3 rifle, grenade;
        float distance = 0, mass = 0, step = 0;
        Vector3 away;
    } result;
    Do(1, [&] {
        std::vector<kx_AIShooter*> bodies = Bodies();
        ASSERT_GE(bodies.size(), 2u);
        const Vector3 places[2] = {{0, 0.2f, 40}, {12, 0.2f, 40}};
        engine::Rigidbody* spines[2] = {nullptr, nullptr};
        for (int k = 0; k < 2; ++k) {
            bodies[static_cast<std::size_t>(k)]->transform()->SetPositionAndRotation(places[k], Quaternion::identity());
            auto* animation = bodies[static_cast<std::size_t>(k)]->GetComponentInChildren<kx_AIAnimation>();
            for (auto& ref : animation->mRigidBody)
                if (ref && ref.get()->gameObject()->name() == "Spine") spines[k] = ref.get();
        }
        ASSERT_TRUE(spines[0] && spines[1]);
        engine::Physics::SyncTransforms();
        const Vector3 offset{-1.5f, 1.2f, 0};
        bodies[0]->GetComponentInChildren<kx_AIAnimation>()->Ragdolled(places[0] + offset, false);
        bodies[1]->GetComponentInChildren<kx_AIAnimation>()->Ragdolled(places[1] + offset, true);
        const Vector3 from = places[1] + offset;
        const Vector3 centre = spines[1]->worldCenterOfMass();
        result.distance = Vector3::Distance(spines[1]->GetComponent<engine::Collider>()->ClosestPoint(from), from);
        result.away = (centre - from).normalized();
        result.mass = spines[1]->mass();
        result.step = engine::Time::fixedDeltaTime();
        engine::Physics::Simulate(result.step);
        for (int k = 0; k < 2; ++k) {
            auto* animation = bodies[static_cast<std::size_t>(k)]->GetComponentInChildren<kx_AIAnimation>();
            EXPECT_FALSE(animation->m_Animator()->enabled());
            for (auto& ref : animation->mRigidBody) {
                EXPECT_FALSE(ref.get()->isKinematic());
                if (ref.get()->gameObject()->name() == "Spine") (k == 0 ? result.rifle : result.grenade) = ref.get()->velocity();
            }
        }
    });
    ASSERT_LT(result.distance, kx_AIAnimation::kExplosionRadius);
    const float expected = kx_AIAnimation::kExplosionForce * (1.0f - result.distance / kx_AIAnimation::kExplosionRadius) /
                           result.mass * result.step;
    const Vector3 extra = result.grenade - result.rifle;
    EXPECT_NEAR(extra.magnitude(), expected, expected * 0.1f);
    EXPECT_GT(Vector3::Dot(extra.normalized(), result.away), 0.95f);
    // The push of 150 alone (same for both) moves the rifle victim away from the shot too.
    EXPECT_GT(result.rifle.x, 0.0f);
}

// A dead bot's bones are unlinked boxes, as a player's ragdoll is: each lies
// straight under the model, so that none is carried along by the one above it
// (a sleeping forearm was dragged, and woken, by its moving upper arm), each
// box ignores the body's other boxes, and the pile comes to rest and sleeps.
TEST_F(BotSyncTest, ARagdolledBotsBonesFallEachOnItsOwnAndComeToRest) {
    Do(1, [&] {
        std::vector<kx_AIShooter*> bodies = Bodies();
        ASSERT_FALSE(bodies.empty());
        const Vector3 place{0, 0.2f, 40};
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->transform()->SetPosition(Vector3{place.x, -0.5f, place.z});
        floor->AddComponent<engine::BoxCollider>()->SetSize(Vector3{20, 1, 20});
        bodies[0]->transform()->SetPositionAndRotation(place, Quaternion::identity());
        engine::Physics::SyncTransforms();
        auto* animation = bodies[0]->GetComponentInChildren<kx_AIAnimation>();
        animation->Ragdolled(place + Vector3{-1.5f, 1.2f, 0}, false);
        std::vector<engine::Rigidbody*> bones;
        for (auto& ref : animation->mRigidBody)
            if (ref) bones.push_back(ref.get());
        ASSERT_GE(bones.size(), 8u);
        for (engine::Rigidbody* bone : bones) {
            EXPECT_EQ(bone->transform()->parent(), animation->transform()) << bone->gameObject()->name();
            for (engine::Rigidbody* other : bones) {
                if (other == bone) continue;
                EXPECT_TRUE(engine::Physics::GetIgnoreCollision(bone->GetComponent<engine::Collider>(),
                                                                other->GetComponent<engine::Collider>()))
                    << bone->gameObject()->name() << " and " << other->gameObject()->name();
            }
        }
        const float step = engine::Time::fixedDeltaTime();
        int asleepAt = -1;
        for (int i = 1; i <= 250 && asleepAt < 0; ++i) {
            engine::Physics::Simulate(step);
            if (std::all_of(bones.begin(), bones.end(), [](engine::Rigidbody* b) { return b->IsSleeping(); })) asleepAt = i;
        }
        EXPECT_GT(asleepAt, 0) << "still moving five seconds after death";
        for (engine::Rigidbody* bone : bones) EXPECT_LT(bone->position().y, place.y + 0.5f) << bone->gameObject()->name();
    });
}

}  // namespace
