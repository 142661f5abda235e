#pragma once
// A vehicle part that runs only while the local player is inside.

namespace Vantor::Internal::Interfaces {

class IVehicleUpdate {
public:
    virtual ~IVehicleUpdate() = default;
    virtual void WhenInsideUpdateVehicle() = 0;
    virtual void WhenInsideFixedUpdateVehicle() = 0;
};

}  // namespace Vantor::Internal::Interfaces
