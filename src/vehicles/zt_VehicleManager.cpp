/*
 * Switches the listed vehicles on or off once at start, following the room's vehicle option.
 */
#include "vehicles/zt_VehicleManager.h"

#include "match/room/kx_RoomSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "vehicles/kx_Vehicle.h"

namespace Vantor::Runtime::Vehicles {

void zt_VehicleManager::Start() {
    const kx_RoomSettings* settings = kx_RoomSettings::Instance();
    // Without room settings the vehicles are hidden.
    const bool on = settings && settings->CurrentRoomInfo.withVehicles;
    engine::Debug::Log(std::string("Room supports vehicles --> ") + (on ? "True" : "False"));
    // Empty entries in the list are skipped.
    for (const auto& ref : vehicles)
        if (kx_Vehicle* v = ref.get()) v->gameObject()->SetActive(on);
}

}  // namespace Vantor::Runtime::Vehicles
