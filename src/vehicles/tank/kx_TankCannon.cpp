/*
 * Fires the tank's shells over the network. TryToFire lets a local occupant through to
 * DoLocalFire, which checks the interval and the ammunition and sends the aim by RPC without
 * spawning anything itself. OnRpc checks the arguments and the named shooter, and RpcTankFire then
 * spawns the shell, plays the effects and starts the recoil. Awake has to run before any of this,
 * since it caches the manager and the turret and registers the RPC handler.
 */
#include "vehicles/tank/kx_TankCannon.h"

#include <cmath>

#include "foundation/config/kx_Vantor.h"
#include "match/flow/kx_GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Random.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "vehicles/camera/kx_VehicleCamera.h"
#include "vehicles/kx_VehicleManager.h"
#include "vehicles/tank/kx_TankProjectile.h"
#include "vehicles/tank/kx_TankTurret.h"
#include "weapons/fx/kx_WeaponFXBase.h"

namespace Vantor::Runtime::Vehicles {

using engine::Quaternion;
using engine::Vector3;

namespace {
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Besides finite parts, a rotation needs a length above 1e-6 (1e-12 squared), because one near
// zero cannot be normalized into a meaningful direction.
bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
           Quaternion::Dot(q, q) > 1e-12f;
}
}  // namespace

void kx_TankCannon::Awake() {
    kx_Tank::Awake();
    manager_ = GetComponent<kx_VehicleManager>();
    turret_ = GetComponent<kx_TankTurret>();
    if (kx_VehicleManager* manager = manager_.get()) manager->AddUpdateComponent(this);
    // Records the barrel's rest position before any recoil moves it; DoBarrelRecoil returns the
    // barrel to this point.
    if (const kx_TankTurret* turret = turret_.get())
        if (const engine::Transform* pivot = turret->cannonPivot.get()) barrelOriginPosition = pivot->localPosition();
    if (engine::net::NetworkView* view = GetComponent<engine::net::NetworkView>())
        view->RegisterRpc(this, RPC_NAME, [this](const engine::net::NetArray& args, const engine::net::MessageInfo& info) {
            OnRpc(args, info);
        });
}

void kx_TankCannon::Start() {
    kx_Tank::Start();
    bulletLeft = ammunition;
    // The first shot is allowed once the clock reaches twice the interval: with 0.17, from 0.34
    // seconds on.
    lastFire = fireRate;
}

void kx_TankCannon::TryToFire() {
    const kx_VehicleManager* manager = manager_.get();
    if (manager && manager->IsLocalPlayerInside()) DoLocalFire();
}

void kx_TankCannon::DoLocalFire() {
    const float now = engine::Time::time();
    if (now - lastFire < fireRate || bulletLeft <= 0) return;
    const kx_TankTurret* turret = turret_.get();
    const engine::Transform* muzzle = turret ? turret->firePoint.get() : nullptr;
    engine::net::NetworkView* view = GetComponent<engine::net::NetworkView>();
    if (!muzzle || !view) return;
    // Set only after a muzzle and a view are found, so a failed attempt does not start the wait.
    // The round is taken off later, when the call arrives in RpcTankFire.
    lastFire = now;
    Vector3 direction = muzzle->forward();
    Quaternion rotation = muzzle->rotation();
    if (fireTargetMode == FireTargetMode::CameraTarget) {
        const kx_VehicleCamera* vehicleCamera = kx_VehicleCamera::Instance();
        const engine::Camera* camera = vehicleCamera ? vehicleCamera->CurrentVehicleCamera() : nullptr;
        engine::RaycastHit hit;
        if (camera) {
            const engine::Transform* eye = camera->transform();
            // The ray starts at the camera but the shell leaves from the muzzle, so the shell is
            // turned from the muzzle towards the hit point. Without a camera or a hit, the
            // muzzle's own direction and rotation are sent.
            if (engine::Physics::Raycast(eye->position(), eye->forward(), hit, kRayLength, hittableLayers,
                                         engine::QueryTriggerInteraction::Ignore)) {
                const Vector3 toward = hit.point - muzzle->position();
                // A hit within about 0.001 units of the muzzle gives no usable direction, so the
                // muzzle's rotation is kept.
                if (toward.sqrMagnitude() > 1e-6f) rotation = Quaternion::LookRotation(toward);
                direction = eye->forward();
            }
        }
    }
    view->RPC(RPC_NAME, engine::net::RpcTarget::All, direction, rotation,
              static_cast<std::int32_t>(kx_Vantor::LocalPlayer::ViewID()));
}

void kx_TankCannon::OnRpc(const engine::net::NetArray& args, const engine::net::MessageInfo& info) {
    const Vector3* direction = args.At(0) ? args.At(0)->Get<Vector3>() : nullptr;
    const Quaternion* rotation = args.At(1) ? args.At(1)->Get<Quaternion>() : nullptr;
    const std::int32_t* viewID = args.At(2) ? args.At(2)->Get<std::int32_t>() : nullptr;
    // The pointers are tested before they are read, and the count must be exactly three. A
    // rotation that is not finite would otherwise be handed to the spawned shell.
    if (args.size() != 3 || !direction || !rotation || !viewID || !Finite(*direction) || !Finite(*rotation)) {
        engine::Debug::LogWarning("Ignored a malformed \"RpcTankFire\" call on " + gameObject()->name());
        return;
    }
    // The view id is an argument chosen by the caller, while info describes the sender, so the two
    // must agree. Otherwise a call could credit its shell to another player and use up a round on
    // that player's machine.
    if (!kx_VehicleManager::IsSendersView(*viewID, info)) {
        engine::Debug::LogWarning("Ignored \"RpcTankFire\" on " + gameObject()->name() + " from actor " +
                                  std::to_string(info.senderActor) + " naming view " + std::to_string(*viewID));
        return;
    }
    // The check above lets through rotations of any length beyond its small limit, so this one is
    // brought to unit length before use.
    RpcTankFire(*direction, rotation->normalized(), *viewID, info);
}

// Carries out one accepted shot on the receiving machine. The direction is not used: the shell
// flies along its own forward axis, which rottation sets. A missing template or muzzle skips just
// the shell, while the effects, the round count and the recoil still follow.
void kx_TankCannon::RpcTankFire(const Vector3&, const Quaternion& rottation, int actorViewID,
                                const engine::net::MessageInfo&) {
    const bool own = kx_Vantor::Utility::IsLocalPlayer(actorViewID);
    kx_TankTurret* turret = turret_.get();
    const engine::Transform* muzzle = turret ? turret->firePoint.get() : nullptr;
    if (!ShellTemplate.empty() && muzzle) {
        if (engine::GameObject* shell = engine::Templates::Instantiate(ShellTemplate, muzzle->position(), rottation)) {
            ++ShellsSpawned;
            BulletData record;
            record.isNetwork = !own;
            record.Damage = maxDamage;
            record.WeaponName = "Tank";
            if (const kx_GameManager* game = kx_GameManager::Instance()) record.VantorActor = game->GetVantorActor(actorViewID);
            record.Position = transform()->position();
            record.ActorViewID = actorViewID;
            record.WeaponID = kWeaponID;
            record.ImpactForce = explosionRadius;
            record.IsLocalPlayer = own;
            if (auto* projectile = shell->GetComponent<kx_ProjectileBase>()) projectile->InitProjectile(record);
            // The force is relative to the shell, so it pushes along the aimed rotation. As an
            // impulse it is divided by the mass: 500 gives a body of mass 10 a speed of 50.
            if (auto* body = shell->GetComponent<engine::Rigidbody>())
                body->AddRelativeForce(Vector3::forward() * shellVelocity, engine::ForceMode::Impulse);
        }
    }
    if (kx_WeaponFXBase* fx = fireFx.get()) fx->PlayFireFX();
    // Other machines leave their count as it is, so bulletLeft tracks the local player's own shots
    // and not those of all occupants.
    if (own) --bulletLeft;
    if (engine::AudioSource* source = barrelSource.get(); source && shotSound) {
        source->pitch = engine::Random::Range(0.95f, 1.1f);
        source->PlayOneShot(shotSound);
    }
    const engine::Transform* pivot = turret ? turret->cannonPivot.get() : nullptr;
    if (engine::Rigidbody* body = Rigidbody(); body && pivot && recoilForce != 0) {
        // The push runs along the pivot's forward axis when the turret's up axis is Z and against
        // it otherwise. It acts at the pivot and not at the centre of mass, so it can tilt the
        // hull as well as shove it.
        const float sign = turret->upAxis == kx_TankTurret::UpAxis::ZIsUp ? 1.0f : -1.0f;
        body->AddForceAtPosition(pivot->forward() * recoilForce * sign, pivot->position(), engine::ForceMode::Impulse);
    }
    // A recoil still under way is stopped first, or two routines would move the barrel at once.
    // This is common at the default settings: a recoil lasts about 0.38 seconds and shots can come
    // every 0.17.
    StopCoroutine("DoBarrelRecoil");
    if (gameObject()->activeInHierarchy()) StartCoroutine(DoBarrelRecoil(), "DoBarrelRecoil");
}

engine::Routine kx_TankCannon::DoBarrelRecoil() {
    const kx_TankTurret* turret = turret_.get();
    engine::Ref<engine::Transform> pivot = turret ? turret->cannonPivot : engine::Ref<engine::Transform>();
    if (!pivot) co_return;
    // Starts from the present position and not from rest, so a shot that interrupts the previous
    // return does not make the barrel jump.
    const Vector3 from = pivot->localPosition();
    float t = 0;
    while (t < 1) {
        // The kick lasts 0.05 seconds: frames of 0.02 move t to 0.4, 0.8 and then 1, where the
        // minimum stops it.
        t = std::min(1.0f, t + engine::Time::deltaTime() / 0.05f);
        // Tested again in each pass, because the pivot may have gone while the routine waited for
        // the next frame.
        if (!pivot) co_return;
        pivot->SetLocalPosition(Vector3::Slerp(from, barrelKickbackPosition, t));
        co_await engine::NextFrame();
    }
    t = 0;
    while (t < 1) {
        // The return takes a third of a second. Because t ends at exactly 1, the last step puts
        // the barrel back at its rest position and no offset builds up over many shots.
        t = std::min(1.0f, t + engine::Time::deltaTime() * 3);
        if (!pivot) co_return;
        pivot->SetLocalPosition(Vector3::Slerp(barrelKickbackPosition, barrelOriginPosition, t));
        co_await engine::NextFrame();
    }
}

}  // namespace Vantor::Runtime::Vehicles
