#pragma once
// The driving model of a vehicle: reports the driver's input and replays a
// remote driver's. Cars and tanks derive from it.

#include "foundation/update/kx_Behaviour.h"
#include "platform/math/Vector3.h"

namespace Vantor::Runtime::Vehicles {

class kx_Vehicle : public kx_Behaviour {
public:
    // The on-screen button group shown while the local player is inside.
    int mobileButtonLayer = 1;

    virtual void GetVehicleInput(float& acceleration, float& steering, engine::Vector3& velocity) = 0;
    virtual void SetVehicleInput(float acceleration, float steering, const engine::Vector3& velocity) = 0;
    virtual void SetVehicleInput(float /*acceleration*/, float /*steering*/, bool /*isRemote*/) {}
    virtual void OnEnterVehicle() {}
    virtual void OnExitVehicle() {}
};

}  // namespace Vantor::Runtime::Vehicles
