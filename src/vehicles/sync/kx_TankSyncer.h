#pragma once
// A tank's visible parts on the network, after the manager's and the pose's
// values in the view's stream: the owner writes the body's local velocity,
// its turn rate and the turret and cannon pivots' angles; on the owner the
// tracks follow the tank's own motion, elsewhere the synced values, and the
// pivots turn toward the synced angles. Non-finite values are dropped and
// the pivots keep their pose.

#include "foundation/update/kx_Behaviour.h"
#include "platform/math/Vector3.h"
#include "platform/net/NetworkView.h"

namespace Vantor::Runtime::Vehicles {

class kx_TankController;
class kx_TankTurret;
class kx_VehicleManager;

class kx_TankSyncer : public kx_Behaviour, public engine::net::INetSerializable {
    KX_BEHAVIOUR(kx_TankSyncer)
public:
    engine::Ref<kx_TankController> tankController;
    engine::Ref<kx_TankTurret> tankTurret;
    engine::Ref<kx_VehicleManager> vehicleManager;
    engine::Vector3 netLocalVelocity;
    float netAngular = 0;
    engine::Vector3 netBaseTurretAngle;
    engine::Vector3 netCannonAngle;

    void Awake() override;
    void OnFixedUpdate() override;
    void OnSerializeView(engine::net::NetStream& stream, const engine::net::MessageInfo& info) override;
    bool HasReceived() const { return received_; }

private:
    bool IsOwner() const;
    engine::Ref<engine::net::NetworkView> view_;
    bool received_ = false;
};

}  // namespace Vantor::Runtime::Vehicles
