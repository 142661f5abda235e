// A car's health in a room of three (A the master and B in Team1, C in Team2,
// a fourth client spare): A drives, B rides, C shoots. Hits lower the health
// alike everywhere, grenades wreck the car with its occupants credited to C,
// the wreck comes back 10 s later (a newcomer sees it wrecked, then back), a
// wall costs the health once, the pose follows the driver, and a death zone on
// the car's path counts the driver down.

#include <cmath>

#include "VehicleScenario.h"
#include "foundation/events/MatchFacts.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "match/hud/crosshair/kx_Crosshair.h"
#include "match/level/kx_DeathZone.h"
#include "platform/core/Templates.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/CanvasGroup.h"
#include "player/health/DamageData.h"
#include "vehicles/car/kx_CarController.h"
#include "vehicles/kx_VehicleHealth.h"
#include "vehicles/kx_VehicleHitBox.h"
#include "vehicles/seats/kx_VehicleSettings.h"
#include "weapons/projectiles/BulletData.h"
#include "weapons/projectiles/kx_ExplosionDamage.h"

using namespace vehicletest;
using Vantor::Runtime::Vehicles::kx_VehicleHealth;
using Vantor::Runtime::Vehicles::kx_VehicleHitBox;

namespace {

constexpr int A = 0, B = 1, C = 2, D = 3;

struct Death {
    int victimView = 0;
    std::string killer;
};

class VehicleDamage : public VehicleScenario {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlayWithVehicles({Team::Team1, Team::Team1, Team::Team2}, true, 1));
        deaths.assign(4, {});
        for (int i = 0; i < 3; ++i) Listen(i);
    }
    void TearDown() override {
        for (int i = 0; i < harness->size(); ++i) Do(i, [] { Vantor::kx_EventHandler::onPlayerDied.RemoveAll(nullptr); });
    }
    void Listen(int i) {
        Do(i, [this, i] {
            Vantor::kx_EventHandler::onPlayerDied.Add(nullptr, [this, i](const Vantor::PlayerDied& d) {
                deaths[static_cast<std::size_t>(i)].push_back({d.victimView, d.killer});
            });
        });
    }
    static kx_VehicleHealth* Health() { return Car()->VehicleHealth(); }
    float HealthOn(int i) { return Get<float>(i, [] { return Health()->CurrentHealth; }); }
    bool UsableOn(int i) { return Get<bool>(i, [] { return Car()->Utilizable; }); }
    std::string NameOf(int i) { return Get<std::string>(i, [] { return Vantor::kx_GameManager::Instance()->LocalActor->Name; }); }
    // Client i's player hits the car's body with a rifle bullet of `damage`.
    void RifleHit(int i, int damage) {
        Do(i, [damage] {
            Vantor::DamageData hit;
            hit.Damage = damage;
            hit.Cause = Vantor::DamageCause::Player;
            hit.ActorViewID = Vantor::kx_Vantor::LocalPlayer::ViewID();
            hit.VantorActor = Vantor::kx_GameManager::Instance()->LocalActor;
            hit.From = hit.VantorActor->Name;
            hit.GunID = 1;
            Car()->transform()->Find("Body")->GetComponent<kx_VehicleHitBox>()->ReceiveDamage(hit);
        });
    }
    // A grenade of client i goes off beside the car.
    void Grenade(int i) {
        Do(i, [] {
            const engine::Vector3 at = Car()->transform()->position() + Car()->transform()->right() * 2.5f + engine::Vector3(0, 0.9f, 0);
            engine::GameObject* go = engine::Templates::Instantiate("Grenade Explosion", at, engine::Quaternion::identity());
            Vantor::BulletData data;
            data.Damage = 100;
            data.WeaponID = 12;
            data.VantorActor = Vantor::kx_GameManager::Instance()->LocalActor;
            data.ActorViewID = Vantor::kx_Vantor::LocalPlayer::ViewID();
            go->GetComponent<Vantor::kx_ExplosionDamage>()->InitExplosion(data, data.VantorActor);
        });
    }
    // The pooled wreck blasts that are going off on client i, and how many of them deal damage.
    std::pair<int, int> BlastsOn(int i) {
        return Get<std::pair<int, int>>(i, [] {
            int shown = 0, dealing = 0;
            for (auto* e : engine::FindObjectsOfType<Vantor::kx_ExplosionDamage>())
                if (e->pooled) {
                    ++shown;
                    if (e->cachedData() && !e->cachedData()->isNetwork) ++dealing;
                }
            return std::make_pair(shown, dealing);
        });
    }
    void HoldKey(int i, const char* name, bool down) {
        Do(i, [name, down] {
            auto* data = Vantor::InputManager::kx_InputData::Instance();
            data->IsCached(name);
            auto& input = engine::Engine::Current().GetService<engine::InputSystem>();
            const engine::KeyCode key = data->cachedKeys.at(name)->PrimaryKey;
            if (down)
                input.PressKey(key);
            else
                input.ReleaseKey(key);
        });
    }
    engine::Vector3 PoseOn(int i, engine::Quaternion* rotation = nullptr) {
        const auto pose = Get<std::pair<engine::Vector3, engine::Quaternion>>(
            i, [] { return std::make_pair(Car()->transform()->position(), Car()->transform()->rotation()); });
        if (rotation) *rotation = pose.second;
        return pose.first;
    }
    bool AliveOn(int i) { return Get<bool>(i, [] { return LocalHealth() && LocalHealth()->GetHealth() >= 1; }); }

    std::vector<std::vector<Death>> deaths;
};

}  // namespace

TEST_F(VehicleDamage, HitsWreckTheCarEverywhereWithItsOccupantsCreditedToTheShooterAndItComesBack) {
    Drive(A);
    Ride(B, 0);
    ASSERT_EQ(LocalStateOf(A), LocalVehicleState::PlayerIn);
    ASSERT_EQ(LocalStateOf(B), LocalVehicleState::PlayerInPassenger);
    // Where the map put it (the body settles a few centimetres on its wheels afterwards).
    const engine::Vector3 spawn = Get<engine::Vector3>(A, [] { return Car()->transform()->position(); });

    // Rifle hits of 30 cost 1.5 each, alike on every machine; the hit marker shows on the shooter's only.
    for (int k = 0; k < 40; ++k) RifleHit(C, 30);
    Seconds(0.3f);
    for (int i : {A, B, C}) EXPECT_FLOAT_EQ(HealthOn(i), 40.0f) << "client " << i;
    const auto marked = [this](int i) {
        return Get<bool>(i, [] {
            auto* crosshair = engine::FindObjectOfType<Vantor::kx_Crosshair>(true);
            auto* group = crosshair && crosshair->HitMarkerRoot
                              ? crosshair->HitMarkerRoot->GetComponent<engine::ui::CanvasGroup>() : nullptr;
            return group && group->alpha > 0;
        });
    };
    EXPECT_TRUE(marked(C));
    EXPECT_FALSE(marked(A));
    EXPECT_FALSE(marked(B));

    // Grenades wreck it: A and B die with C credited in every feed, one blast on each machine,
    // dealing damage only on C's.
    const std::string shooter = NameOf(C);
    const int viewA = ViewOf(A), viewB = ViewOf(B);
    for (int k = 0; k < 4 && UsableOn(C); ++k) {
        Grenade(C);
        Seconds(0.2f);
    }
    ASSERT_FALSE(UsableOn(C)) << "health " << HealthOn(C);
    for (int i : {A, B, C}) {
        EXPECT_FALSE(UsableOn(i)) << "client " << i;
        const auto [shown, dealing] = BlastsOn(i);
        EXPECT_EQ(shown, 1) << "client " << i;
        EXPECT_EQ(dealing, i == C ? 1 : 0) << "client " << i;
    }
    Seconds(1.0f);
    EXPECT_FALSE(AliveOn(A));
    EXPECT_FALSE(AliveOn(B));
    for (int i : {A, B, C}) {
        int killedA = 0, killedB = 0;
        for (const Death& d : deaths[static_cast<std::size_t>(i)]) {
            if (d.victimView == viewA) ++killedA;
            if (d.victimView == viewB) ++killedB;
            if (d.victimView == viewA || d.victimView == viewB) {
                EXPECT_EQ(d.killer, shooter) << "client " << i;
            }
        }
        EXPECT_EQ(killedA, 1) << "client " << i;
        EXPECT_EQ(killedB, 1) << "client " << i;
        EXPECT_EQ(LocalStateOf(i), LocalVehicleState::Idle) << "client " << i;
    }
    // A late hit on the wreck changes nothing (and sets off no second blast).
    Seconds(0.6f);
    RifleHit(C, 30);
    Seconds(0.2f);
    for (int i : {A, B, C}) EXPECT_LT(HealthOn(i), 1.0f) << "client " << i;
    EXPECT_EQ(BlastsOn(C).first, 0);

    // A newcomer sees the wreck, then the car back with the others.
    ASSERT_NO_FATAL_FAILURE(Join(D));
    Seconds(1.0f);
    EXPECT_FALSE(UsableOn(D));
    EXPECT_FALSE(Get<bool>(D, [] { return Health()->vehicleModel->activeSelf(); }));
    EXPECT_EQ(BlastsOn(D).first, 0) << "the newcomer sees no explosion";

    Seconds(8.0f);
    for (int i : {A, B, C, D}) {
        EXPECT_TRUE(UsableOn(i)) << "client " << i;
        EXPECT_FLOAT_EQ(HealthOn(i), 100.0f) << "client " << i;
        EXPECT_LT(engine::Vector3::Distance(Get<engine::Vector3>(i, [] { return Car()->transform()->position(); }), spawn), 0.15f)
            << "client " << i;
        EXPECT_TRUE(Get<bool>(i, [] { return Health()->vehicleModel->activeSelf(); })) << "client " << i;
    }
    // Enterable again.
    Drive(C);
    EXPECT_EQ(LocalStateOf(C), LocalVehicleState::PlayerIn);
    ExpectNoExceptions();
}

TEST_F(VehicleDamage, APeersHitNamingAnotherPlayersViewAndAMistypedHitAreDropped) {
    Drive(A);
    // C claims a hit in B's name, then sends one with a mistyped damage.
    const int viewB = ViewOf(B);
    Do(C, [viewB] {
        Vantor::DamageData forged;
        forged.Damage = 100;
        forged.ActorViewID = viewB;
        Car()->GetComponent<engine::net::NetworkView>()->RPC(
            kx_VehicleManager::VEHICLE_RPC_NAME, engine::net::RpcTarget::All,
            static_cast<std::int32_t>(Vantor::Internal::Vehicles::VehicleCall::VehicleDamage), forged.GetAsHashtable());
        engine::net::NetHashtable mistyped = forged.GetAsHashtable();
        mistyped.Set("vi", engine::net::NetValue(Vantor::kx_Vantor::LocalPlayer::ViewID()));
        mistyped.Set("d", engine::net::NetValue(std::string("100")));
        Car()->GetComponent<engine::net::NetworkView>()->RPC(
            kx_VehicleManager::VEHICLE_RPC_NAME, engine::net::RpcTarget::All,
            static_cast<std::int32_t>(Vantor::Internal::Vehicles::VehicleCall::VehicleDamage), mistyped);
    });
    Seconds(0.3f);
    for (int i : {A, B, C}) EXPECT_FLOAT_EQ(HealthOn(i), 100.0f) << "client " << i;
    const int dropped = Count(A, "Ignored a hit");
    EXPECT_GE(dropped, 2);
    // A's copy of C's bullet hits the car too: only C's machine sends that hit.
    const int viewC = ViewOf(C);
    Do(A, [viewC] {
        Vantor::DamageData copy;
        copy.Damage = 30;
        copy.ActorViewID = viewC;
        Car()->transform()->Find("Body")->GetComponent<kx_VehicleHitBox>()->ReceiveDamage(copy);
    });
    Seconds(0.3f);
    for (int i : {A, B, C}) EXPECT_FLOAT_EQ(HealthOn(i), 100.0f) << "client " << i;
    EXPECT_EQ(Count(A, "Ignored a hit"), dropped) << "nothing was sent";
    ExpectNoExceptions();
}

TEST_F(VehicleDamage, TheCopiesFollowTheDriversPoseAndAWallCostsTheHealthOnce) {
    // A drives with the keys (throttle, and "Jump" for the handbrake).
    Do(A, [] { Vantor::kx_UtilityHelper::isMobile = false; });
    Drive(A);
    Ride(B, 0);
    HoldKey(A, "Forward", true);
    Seconds(2.0f);
    // While driving, the copies trail the driver by what the smoothing costs: a send interval to take a pose,
    // one to reach it, the smoothing's own lag and the message's age (under 3.5 intervals' travel in all).
    const float speed = Get<float>(A, [] { return Car()->rigidbody->velocity().magnitude(); });
    ASSERT_GT(speed, 2.0f);
    const float interval = Get<float>(A, [] { return 1.0f / static_cast<float>(engine::net::Network().SerializationRate()); });
    const engine::Vector3 driving = PoseOn(A);
    for (int i : {B, C}) EXPECT_LT(engine::Vector3::Distance(PoseOn(i), driving), 3.5f * interval * speed) << "client " << i;

    HoldKey(A, "Forward", false);
    HoldKey(A, "Jump", true);
    ASSERT_TRUE(harness->StepUntil([&] { return Get<float>(A, [] { return Car()->rigidbody->velocity().magnitude(); }) < 0.02f; }, 60 * 10));
    Seconds(1.0f);
    engine::Quaternion rotationA;
    const engine::Vector3 stopped = PoseOn(A, &rotationA);
    for (int i : {B, C}) {
        engine::Quaternion rotation;
        EXPECT_LT(engine::Vector3::Distance(PoseOn(i, &rotation), stopped), 0.05f) << "client " << i;
        EXPECT_LT(engine::Quaternion::Angle(rotation, rotationA), 1.0f) << "client " << i;
    }
    HoldKey(A, "Jump", false);

    // A wall 8 m ahead of the car, hit at 20 m/s: one impact, the same health everywhere.
    Do(A, [] {
        engine::Transform* car = Car()->transform();
        engine::GameObject* wall = engine::GameObject::Create("Test Wall");
        wall->transform()->SetPositionAndRotation(car->position() + car->forward() * 8.0f + engine::Vector3(0, 1, 0), car->rotation());
        wall->AddComponent<engine::BoxCollider>()->SetSize({8, 3, 1});
        Car()->rigidbody->SetVelocity(car->forward() * 20.0f);
    });
    Seconds(1.5f);
    const float after = HealthOn(A);
    EXPECT_LT(after, 100.0f);
    EXPECT_GE(after, 98.5f) << "the crash counts once";
    for (int i : {B, C}) EXPECT_FLOAT_EQ(HealthOn(i), after) << "client " << i;
    ExpectNoExceptions();
}

TEST_F(VehicleDamage, ADeathZoneOnTheCarsPathCountsTheDriverDownUntilTheCarLeavesIt) {
    Drive(A);
    Ride(B, 0);  // B's body, a remote occupant on A's machine, sits in the car too
    const auto zoneAt = [this](const engine::Vector3& offset) {
        Do(A, [offset] {
            engine::GameObject* zone = engine::GameObject::Create("Test Zone");
            zone->transform()->SetPosition(Car()->transform()->position() + offset);
            auto* box = zone->AddComponent<engine::BoxCollider>();
            box->SetSize({6, 4, 8});
            box->SetIsTrigger(true);
            zone->AddComponent<Vantor::kx_DeathZone>();
        });
    };
    const auto counting = [this] {
        return Get<bool>(A, [] {
            for (auto* zone : engine::FindObjectsOfType<Vantor::kx_DeathZone>())
                if (zone->gameObject()->name() == "Test Zone" && zone->mOn) return true;
            return false;
        });
    };

    // The car drives out after 2 s: the count stops and the driver lives.
    zoneAt({0, 1, 0});
    Seconds(2.2f);
    ASSERT_TRUE(counting());
    Do(A, [] { Car()->transform()->SetPosition(Car()->transform()->position() + Car()->transform()->forward() * 20.0f); });
    Seconds(0.5f);
    EXPECT_FALSE(counting());
    Seconds(5.0f);
    EXPECT_TRUE(AliveOn(A));

    // Parked in another zone, the driver is counted down to its death.
    zoneAt({0, 1, 0});
    Do(A, [] {
        for (auto* zone : engine::FindObjectsOfType<Vantor::kx_DeathZone>())
            if (zone->gameObject()->name() == "Test Zone" && !zone->mOn && engine::Vector3::Distance(zone->transform()->position(), Car()->transform()->position()) > 5)
                engine::Destroy(zone->gameObject());
    });
    Seconds(7.0f);
    EXPECT_FALSE(AliveOn(A));
    EXPECT_TRUE(AliveOn(B)) << "the zone acts on the local player only";
    ExpectNoExceptions();
}

TEST_F(VehicleDamage, ATeamMatesWreckGetsTheDriverOutAliveAndWithoutRespawningTheMasterRemovesItButNotTheBody) {
    for (int i : {A, B, C}) Do(i, [] {
        Vantor::Runtime::Vehicles::kx_VehicleSettings settings;
        settings.vehicleRespawn = false;
        Vantor::Runtime::Vehicles::kx_VehicleSettings::Override(settings);
    });
    Drive(A);
    const int viewA = ViewOf(A);
    // B, A's team mate without friendly fire, shoots the car to a wreck: the kill is refused, the seat is not kept.
    for (int k = 0; k < 67; ++k) RifleHit(B, 30);
    Seconds(1.0f);
    EXPECT_TRUE(AliveOn(A));
    for (int i : {A, B, C}) {
        EXPECT_FALSE(Get<bool>(i, [] { return Car() != nullptr; })) << "client " << i << ": the master removed the wreck";
        EXPECT_TRUE(Get<bool>(i, [viewA] { return PlayerWithView(viewA) != nullptr; })) << "client " << i;
    }
    for (int i : {A, B, C}) Do(i, [] { Vantor::Runtime::Vehicles::kx_VehicleSettings::Unload(); });
    ExpectNoExceptions();
}
