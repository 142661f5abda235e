// The tank in a room of three on Depot: A (the master, Team1) drives, B
// (Team1) rides on top, C (Team2) watches. The copies' turret, cannon and
// tracks follow A's stream; a shot spawns one shell and one explosion on
// every machine and only the shooter's deals damage; a passenger fires under
// its own name; a forged or malformed "RpcTankFire" changes nothing; the tank
// HUD shows while A is inside.

#include <cmath>

#include "VehicleScenario.h"
#include "foundation/events/MatchFacts.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "foundation/pool/kx_MathUtility.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "vehicles/camera/kx_VehicleCamera.h"
#include "vehicles/sync/kx_TankSyncer.h"
#include "vehicles/tank/kx_TankCannon.h"
#include "vehicles/tank/kx_TankController.h"
#include "vehicles/tank/kx_TankCrosshair.h"
#include "vehicles/tank/kx_TankProjectile.h"
#include "vehicles/tank/kx_TankStateUI.h"
#include "vehicles/tank/kx_TankTrack.h"
#include "vehicles/tank/kx_TankTurret.h"
#include "weapons/projectiles/kx_ExplosionDamage.h"

using namespace vehicletest;
using engine::Quaternion;
using engine::Vector3;
namespace V = Vantor::Runtime::Vehicles;

namespace {

constexpr int A = 0, B = 1, C = 2;
const char* const kTank = "Tank 1";

struct Hit {
    int victimView = 0, damage = 0;
    std::string attacker;
};

class TankRoom : public VehicleScenario {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlayWithVehicles({Team::Team1, Team::Team1, Team::Team2}));
        hits.assign(3, {});
        for (int i = 0; i < 3; ++i)
            Do(i, [this, i] {
                Vantor::kx_EventHandler::onPlayerDamaged.Add(nullptr, [this, i](const Vantor::PlayerDamaged& d) {
                    hits[static_cast<std::size_t>(i)].push_back({d.victimView, d.damage, d.attackerName});
                });
            });
    }
    void TearDown() override {
        for (int i = 0; i < harness->size(); ++i)
            Do(i, [] {
                Vantor::kx_EventHandler::onPlayerDamaged.RemoveAll(nullptr);
                Vantor::kx_UtilityHelper::isMobile = true;
            });
    }
    static kx_VehicleManager* Tank() { return Car(kTank); }
    static V::kx_TankTurret* Turret() { return Tank()->GetComponent<V::kx_TankTurret>(); }
    static V::kx_TankCannon* Cannon() { return Tank()->GetComponent<V::kx_TankCannon>(); }
    // The turret pivot's yaw and the cannon pivot's pitch, in -180..180.
    std::pair<float, float> AnglesOn(int i) {
        return Get<std::pair<float, float>>(i, [] {
            return std::make_pair(Vantor::kx_MathUtility::WrapAngle(Turret()->turretPivot->localEulerAngles().y),
                                  Vantor::kx_MathUtility::WrapAngle(Turret()->cannonPivot->localEulerAngles().x));
        });
    }
    float TrackOffsetOn(int i) {
        return Get<float>(i, [] {
            auto* tank = Tank()->GetComponent<V::kx_TankController>();
            return tank->leftTrack->caterpillaMotion.Material()->mainTextureOffset().y;
        });
    }
    int ShellsOn(int i) { return Get<int>(i, [] { return Cannon()->ShellsSpawned; }); }
    int LeftOn(int i) { return Get<int>(i, [] { return Cannon()->bulletLeft; }); }
    // The tank explosions going off on client i, and how many of them deal damage.
    std::pair<int, int> BlastsOn(int i) {
        return Get<std::pair<int, int>>(i, [] {
            int shown = 0, dealing = 0;
            for (auto* e : engine::FindObjectsOfType<Vantor::kx_ExplosionDamage>())
                if (e->gameObject()->name().rfind("Tank Explosion", 0) == 0) {
                    ++shown;
                    if (e->cachedData() && !e->cachedData()->isNetwork) ++dealing;
                }
            return std::make_pair(shown, dealing);
        });
    }
    bool HudShownOn(int i) {
        return Get<bool>(i, [] {
            auto* crosshair = V::kx_TankCrosshair::Instance();
            auto* state = V::kx_TankStateUI::Instance();
            return crosshair && crosshair->fixedCrosshairRect->gameObject()->activeSelf() &&
                   crosshair->crosshairRect->gameObject()->activeSelf() && state && state->content->activeSelf();
        });
    }
    void HoldKey(int i, const char* name, bool down) {
        Do(i, [name, down] {
            auto* data = Vantor::InputManager::kx_InputData::Instance();
            data->IsCached(name);
            auto& input = engine::Engine::Current().GetService<engine::InputSystem>();
            const engine::KeyCode key = data->cachedKeys.at(name)->PrimaryKey;
            if (down) input.PressKey(key); else input.ReleaseKey(key);
        });
    }
    // A's vehicle camera looks `yaw` degrees off the tank's heading (the turret turns after it).
    void LookOff(float yaw) {
        Do(A, [yaw] { V::kx_VehicleCamera::Instance()->SetYaw(Tank()->transform()->eulerAngles().y + yaw); });
    }

    std::vector<std::vector<Hit>> hits;
};

}  // namespace

TEST_F(TankRoom, CopiesFollowTheTurretAndTracksAndEveryMachineShowsEachShotWithOnlyTheShootersDamage) {
    // The clients are phones by default; these play with keys.
    for (int i : {A, B, C}) Do(i, [] { Vantor::kx_UtilityHelper::isMobile = false; });
    EXPECT_FALSE(HudShownOn(A));
    Drive(A, kTank);
    Ride(B, 0, kTank);
    ASSERT_EQ(LocalStateOf(A, kTank), LocalVehicleState::PlayerIn);
    ASSERT_EQ(LocalStateOf(B, kTank), LocalVehicleState::PlayerInPassenger);
    EXPECT_TRUE(HudShownOn(A));
    EXPECT_FALSE(HudShownOn(C));

    // A drives forward a second: the copies' track textures scroll from the synced motion.
    HoldKey(A, "Forward", true);
    Seconds(1.0f);
    HoldKey(A, "Forward", false);
    Seconds(0.5f);
    for (int i : {A, B, C}) EXPECT_LT(TrackOffsetOn(i), -0.001f) << "client " << i;

    // A looks 50 degrees to the right: the turret turns there, the copies' pivots follow A's angles.
    LookOff(50);
    Seconds(5.0f);
    const auto [yawA, pitchA] = AnglesOn(A);
    EXPECT_GT(yawA, 30.0f);
    for (int i : {B, C}) {
        const auto [yaw, pitch] = AnglesOn(i);
        EXPECT_NEAR(yaw, yawA, 1.5f) << "client " << i;
        EXPECT_NEAR(pitch, pitchA, 1.5f) << "client " << i;
    }
    LookOff(0);
    Seconds(5.0f);

    // A wall in front of the muzzle on every machine (what the shot hits when the view's ray finds nothing
    // nearer); C stands beside where the view's ray (and with it the shell) lands.
    const auto muzzle = Get<std::pair<Vector3, Vector3>>(A, [] {
        const engine::Transform* t = Turret()->firePoint.get();
        Vector3 forward = t->forward();
        forward.y = 0;
        return std::make_pair(t->position(), forward.normalized());
    });
    const Vector3 wallAt = muzzle.first + muzzle.second * 14.0f;
    for (int i : {A, B, C})
        Do(i, [wallAt, muzzle] {
            engine::GameObject* wall = engine::GameObject::Create("Test Wall");
            wall->transform()->SetPositionAndRotation(Vector3(wallAt.x, 4, wallAt.z), Quaternion::LookRotation(muzzle.second));
            wall->AddComponent<engine::BoxCollider>()->SetSize({12, 8, 0.5f});
        });
    harness->StepFrames(2);
    const Vector3 impact = Get<Vector3>(A, [wallAt] {
        const engine::Transform* eye = V::kx_VehicleCamera::Instance()->CurrentVehicleCamera()->transform();
        engine::RaycastHit hit;
        return engine::Physics::Raycast(eye->position(), eye->forward(), hit, V::kx_TankCannon::kRayLength,
                                        Cannon()->hittableLayers, engine::QueryTriggerInteraction::Ignore)
                   ? hit.point
                   : wallAt;
    });
    const Vector3 side = Vector3::Cross(Vector3::up(), muzzle.second);
    Vector3 standAt = impact - muzzle.second * 1.0f + side * 3.0f;
    standAt.y = 0.05f;
    Teleport(C, standAt, 6);
    const int viewB = ViewOf(B), viewC = ViewOf(C);
    const std::string nameA = Get<std::string>(A, [] { return Vantor::kx_GameManager::Instance()->LocalActor->Name; });

    Do(A, [] { Cannon()->TryToFire(); });
    Seconds(0.5f);
    for (int i : {A, B, C}) {
        EXPECT_EQ(ShellsOn(i), 1) << "client " << i;
        const auto [shown, dealing] = BlastsOn(i);
        EXPECT_EQ(shown, 1) << "client " << i;
        EXPECT_EQ(dealing, i == A ? 1 : 0) << "client " << i;
    }
    Seconds(0.5f);
    EXPECT_EQ(LeftOn(A), 99);
    EXPECT_EQ(LeftOn(B), 100);
    // C took the blast's damage once, from A, as every machine saw it.
    for (int i : {A, C}) {
        int taken = 0;
        for (const Hit& h : hits[static_cast<std::size_t>(i)])
            if (h.victimView == viewC) {
                ++taken;
                EXPECT_EQ(h.attacker, nameA) << "client " << i;
                EXPECT_GT(h.damage, 0) << "client " << i;
            }
        EXPECT_EQ(taken, 1) << "client " << i;
    }

    // C fires in B's name, and once without the shooter: nothing anywhere.
    Do(C, [viewB] {
        auto* view = Tank()->GetComponent<engine::net::NetworkView>();
        view->RPC(V::kx_TankCannon::RPC_NAME, engine::net::RpcTarget::All, Vector3::forward(), Quaternion::identity(),
                  static_cast<std::int32_t>(viewB));
        view->RPC(V::kx_TankCannon::RPC_NAME, engine::net::RpcTarget::All, Vector3::forward(), Quaternion::identity());
        view->RPC(V::kx_TankCannon::RPC_NAME, engine::net::RpcTarget::All, Vector3::forward(), Quaternion::identity(),
                  std::string("1001"));
    });
    Seconds(0.5f);
    for (int i : {A, B, C}) {
        EXPECT_EQ(ShellsOn(i), 1) << "client " << i;
        EXPECT_EQ(Count(i, "Ignored \"RpcTankFire\""), 1) << "client " << i;
        EXPECT_EQ(Count(i, "Ignored a malformed \"RpcTankFire\""), 2) << "client " << i;
    }
    EXPECT_EQ(LeftOn(B), 100);

    // B fires from the passenger seat, under B's name: only B's shell is no copy.
    Seconds(3.0f);
    Do(B, [] { Cannon()->TryToFire(); });
    harness->StepFrames(2);
    for (int i : {A, B, C}) {
        EXPECT_EQ(ShellsOn(i), 2) << "client " << i;
        const bool own = Get<bool>(i, [viewB] {
            for (auto* shell : engine::FindObjectsOfType<V::kx_TankProjectile>())
                if (shell->Record() && shell->Record()->ActorViewID == viewB) return !shell->Record()->isNetwork;
            return false;
        });
        EXPECT_EQ(own, i == B) << "client " << i;
    }
    Seconds(0.5f);
    EXPECT_EQ(LeftOn(B), 99);
    EXPECT_EQ(LeftOn(A), 99);

    // Leaving hides the tank's HUD.
    Interact(A);
    Seconds(0.3f);
    EXPECT_EQ(LocalStateOf(A, kTank), LocalVehicleState::Idle);
    EXPECT_FALSE(HudShownOn(A));
    ExpectNoExceptions();
}
