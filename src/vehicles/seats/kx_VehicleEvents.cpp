/*
 * Announces that the local player got into or out of a vehicle, first to the listeners of the
 * vehicle events and then on the event bus. Between the two calls the vehicle is also registered
 * to answer whether a given transform is the one carrying the local player.
 */
#include "vehicles/seats/kx_VehicleEvents.h"

#include "foundation/events/kx_EventHandler.h"
#include "platform/core/Transform.h"
#include "vehicles/kx_VehicleManager.h"

namespace Vantor::Runtime::Vehicles {

// Being thread_local, each thread has its own pair of events: a listener added on one thread hears
// nothing raised on another.
thread_local kx_Event<kx_VehicleManager*> kx_VehicleEvents::onLocalEnterInVehicle("onLocalEnterInVehicle");
thread_local kx_Event<kx_VehicleManager*> kx_VehicleEvents::onLocalExitInVehicle("onLocalExitInVehicle");

void kx_VehicleEvents::DispatchLocalEnterInVehicle(kx_VehicleManager* vehicle) {
    if (vehicle) {
        // The vehicle the local player is in answers for it (one at a time), until the player gets out.
        kx_EventHandler::askLocalPlayerInVehicle.RemoveAll(vehicle);
        // The answer holds a Ref instead of the raw pointer and says no once that Ref is empty.
        engine::Ref<kx_VehicleManager> self(vehicle);
        kx_EventHandler::askLocalPlayerInVehicle.Add(vehicle, [self](const engine::Transform* root) {
            const kx_VehicleManager* car = self.get();
            return car && root && root == car->transform() && car->IsLocalPlayerInside();
        });
    }
    if (onLocalEnterInVehicle.HasListeners()) onLocalEnterInVehicle.Raise(vehicle);
    kx_EventHandler::onLocalInVehicle.Raise(true);
}

void kx_VehicleEvents::DispatchLocalExitVehicle(kx_VehicleManager* vehicle) {
    if (vehicle) kx_EventHandler::askLocalPlayerInVehicle.RemoveAll(vehicle);
    if (onLocalExitInVehicle.HasListeners()) onLocalExitInVehicle.Raise(vehicle);
    kx_EventHandler::onLocalInVehicle.Raise(false);
}

}  // namespace Vantor::Runtime::Vehicles
