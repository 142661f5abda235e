/*
 * Carries a tank's track motion and turret pose from the machine that owns its view to the copies
 * elsewhere. The serialize callback stores a received set of values, and the physics step applies
 * it, so network messages never move the parts directly. The two share `received_`, which holds
 * the pivots back until a valid update has arrived.
 */
#include "vehicles/sync/kx_TankSyncer.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/net/NetStream.h"
#include "platform/net/NetworkService.h"
#include "vehicles/kx_VehicleManager.h"
#include "vehicles/tank/kx_TankController.h"
#include "vehicles/tank/kx_TankTurret.h"

namespace Vantor::Runtime::Vehicles {

using engine::Vector3;
using engine::net::NetValue;

namespace {
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void kx_TankSyncer::Awake() {
    kx_Behaviour::Awake();
    view_ = GetComponent<engine::net::NetworkView>();
    if (!vehicleManager) vehicleManager = GetComponent<kx_VehicleManager>();
    if (engine::net::NetworkView* view = view_.get())
        if (!view->IsObserved(this)) view->AddObserved(this);
}

// A tank without a network view counts as owned too, so its tracks follow its own motion.
bool kx_TankSyncer::IsOwner() const {
    const engine::net::NetworkView* view = view_.get();
    // Outside a room the local machine simulates every tank.
    return !view || !engine::net::Network().InRoom() || view->isMine();
}

void kx_TankSyncer::OnSerializeView(engine::net::NetStream& stream, const engine::net::MessageInfo&) {
    if (stream.IsWriting()) {
        kx_TankController* controller = tankController.get();
        const kx_TankTurret* turret = tankTurret.get();
        // A missing controller or turret still sends zeros: the reader takes four values by
        // position, and a skipped one would shift those after it.
        stream.SendNext(NetValue(controller ? controller->LocalVelocity() : Vector3::zero()));
        stream.SendNext(NetValue(controller ? controller->LocalAngularVelocity().y : 0.0f));
        stream.SendNext(NetValue(turret ? turret->GetBaseTurretAngle() : Vector3::zero()));
        stream.SendNext(NetValue(turret ? turret->GetCannonAngle() : Vector3::zero()));
        return;
    }
    // All four leave the stream in every case.
    const NetValue velocity = stream.ReceiveNext();
    const NetValue angular = stream.ReceiveNext();
    const NetValue turret = stream.ReceiveNext();
    const NetValue cannon = stream.ReceiveNext();
    const Vector3* v = velocity.Get<Vector3>();
    const float* w = angular.Get<float>();
    const Vector3* t = turret.Get<Vector3>();
    const Vector3* c = cannon.Get<Vector3>();
    // One bad value drops the whole set: a NaN turn rate beside three good vectors leaves the
    // previous values and `received_` as they were.
    if (!v || !w || !t || !c || !Finite(*v) || !std::isfinite(*w) || !Finite(*t) || !Finite(*c)) {
        engine::Debug::LogWarning("Ignored a malformed or non-finite tank update of " + gameObject()->name());
        return;
    }
    netLocalVelocity = *v;
    netAngular = *w;
    netBaseTurretAngle = *t;
    netCannonAngle = *c;
    received_ = true;
}

void kx_TankSyncer::OnFixedUpdate() {
    kx_TankController* controller = tankController.get();
    if (IsOwner()) {
        // Cleared while owning, so that after a handover the pivots wait for a fresh update
        // instead of turning to angles stored before this machine took the tank.
        received_ = false;
        if (controller) controller->UpdateWheelPoses();
        return;
    }
    if (controller) controller->UpdateWheelPoses(netLocalVelocity, netAngular);
    if (!received_) return;
    if (kx_TankTurret* turret = tankTurret.get()) {
        turret->SetBaseAngle(netBaseTurretAngle);
        turret->SetCannonAngle(netCannonAngle);
    }
}

}  // namespace Vantor::Runtime::Vehicles
