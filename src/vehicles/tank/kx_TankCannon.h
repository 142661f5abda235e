#pragma once
// The tank's cannon. The local driver or a passenger fires it: the shot goes
// as "RpcTankFire" to every machine (the sender too), each spawns the shell,
// plays the muzzle effect, the shot and the recoil; only the shooter's shell
// is no network copy, so only its explosion deals damage. A call counts only
// when the shooter it names is its sender's own player.

#include <memory>
#include <string>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/net/NetValue.h"
#include "vehicles/IVehicleUpdate.h"
#include "vehicles/tank/kx_Tank.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Vantor {
class kx_WeaponFXBase;
}

namespace Vantor::Runtime::Vehicles {

class kx_TankTurret;
class kx_VehicleManager;

class kx_TankCannon : public kx_Tank, public Internal::Interfaces::IVehicleUpdate {
    KX_BEHAVIOUR(kx_TankCannon)
public:
    enum class FireTargetMode : int { CannonTarget = 0, CameraTarget = 1 };
    static constexpr const char* RPC_NAME = "RpcTankFire";
    static constexpr float kRayLength = 2000;
    static constexpr int kWeaponID = -2;

    FireTargetMode fireTargetMode = FireTargetMode::CameraTarget;
    int ammunition = 100;
    float fireRate = 0.17f;
    float maxDamage = 150;
    float explosionRadius = 8;
    float recoilForce = 0;
    float shellVelocity = 500;
    engine::Vector3 barrelKickbackPosition;
    int hittableLayers = 0;
    std::string ShellTemplate;
    engine::Ref<kx_WeaponFXBase> fireFx;
    std::shared_ptr<engine::AudioClip> shotSound;
    engine::Ref<engine::AudioSource> barrelSource;

    float lastFire = 0;
    int bulletLeft = 0;
    engine::Vector3 barrelOriginPosition;
    // Shells this machine has spawned from this cannon (every machine spawns each shot).
    int ShellsSpawned = 0;

    void Awake() override;
    void Start() override;
    void WhenInsideUpdateVehicle() override {}
    void WhenInsideFixedUpdateVehicle() override {}

    void TryToFire();
    void DoLocalFire();
    void RpcTankFire(const engine::Vector3& direction, const engine::Quaternion& rottation, int actorViewID,
                     const engine::net::MessageInfo& info);
    kx_TankTurret* Turret() const { return turret_.get(); }

private:
    void OnRpc(const engine::net::NetArray& args, const engine::net::MessageInfo& info);
    engine::Routine DoBarrelRecoil();

    engine::Ref<kx_VehicleManager> manager_;
    engine::Ref<kx_TankTurret> turret_;
};

}  // namespace Vantor::Runtime::Vehicles
