#pragma once
// The player's side of riding a vehicle, on every player object: puts the
// body into a seat and out again, and switches the player's own parts for
// the ride (local scripts, movement collider, objects, crosshair, bob, look
// limits, head look, hands on the wheel). The vehicle decides when.

#include <memory>

#include "foundation/update/kx_Behaviour.h"
#include "vehicles/seats/VehicleSeat.h"

namespace Vantor {
class kx_PlayerReferences;
class kx_BodyIKHandler;
}  // namespace Vantor

namespace Vantor::Runtime::Vehicles {

class kx_VehicleManager;

class kx_PlayerVehicle : public kx_Behaviour {
    KX_BEHAVIOUR(kx_PlayerVehicle)
public:
    using VehicleSeat = Internal::Vehicles::VehicleSeat;

    engine::Ref<kx_VehicleManager> CurrentVehicle;
    std::shared_ptr<kx_BodyIKHandler> armsIK;

    void LocalEnterInVehicle(kx_VehicleManager* vehicle, VehicleSeat& seat);
    void LocalExitVehicle(kx_VehicleManager* vehicle, VehicleSeat& seat);
    void RemoteEnterInVehicle(kx_VehicleManager* vehicle, VehicleSeat& seat);
    void RemoteExitVehicle(kx_VehicleManager* vehicle, VehicleSeat& seat);
    void EnterInSeat(VehicleSeat& seat, engine::Transform* parent, bool remote);
    void ExitSeat(VehicleSeat& seat);
    void SetActiveObject(bool active, const VehicleSeat& seat);
    void SetArmsIkToSteer(kx_VehicleManager* vehicle);
    static bool IsThirdPerson();
    void UpdatePlayerInside();

    kx_PlayerReferences* References();

private:
    engine::Ref<kx_PlayerReferences> references_;
    // The copy's movement collider as it was before it sat down.
    bool remoteColliderWasEnabled_ = true;
};

}  // namespace Vantor::Runtime::Vehicles
