/*
 * Receives the network calls of a driverless vehicle and forwards accepted damage to its health
 * component. Awake registers the handler, which checks the shape of the arguments; VehicleRpc then
 * checks the call type and whether the sender may speak for the named attacker. Health changes
 * only after both stages pass.
 */
#include "vehicles/ai/kx_AIVehicleManager.h"

#include "foundation/types/VehicleCall.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "vehicles/ai/kx_AIVehicleHealth.h"
#include "vehicles/kx_VehicleManager.h"

namespace Vantor::Runtime::Vehicles {

void kx_AIVehicleManager::Awake() {
    kx_Behaviour::Awake();
    VehicleHealth = GetComponent<kx_AIVehicleHealth>();
    auto* view = GetComponent<engine::net::NetworkView>();
    // Without a view nothing can be registered, so the vehicle stays in place but never receives a
    // hit call.
    if (!view) {
        engine::Debug::LogWarning(gameObject()->name() + " has no network view: it takes no hits in a room.");
        return;
    }
    view->RegisterRpc(this, VEHICLE_RPC_NAME, [this](const engine::net::NetArray& args, const engine::net::MessageInfo& info) {
        const std::int32_t* type = args.At(0) ? args.At(0)->Get<std::int32_t>() : nullptr;
        const engine::net::NetHashtable* data = args.At(1) ? args.At(1)->Get<engine::net::NetHashtable>() : nullptr;
        // Exactly two arguments of the expected types are required; the pointers are dereferenced
        // below only after this test.
        if (args.size() != 2 || !type || !data) {
            engine::Debug::LogWarning("Ignored a malformed \"VehicleRpc\" call on " + gameObject()->name());
            return;
        }
        VehicleRpc(*type, *data, info);
    });
}

void kx_AIVehicleManager::VehicleRpc(std::int32_t callType, const engine::net::NetHashtable& data,
                                     const engine::net::MessageInfo& info) {
    // Other call types are dropped silently, since this vehicle has no seats or driver for them to
    // act on.
    if (callType != static_cast<std::int32_t>(Internal::Vehicles::VehicleCall::VehicleDamage)) return;
    const engine::net::NetValue* viewValue = data.Find("vi");
    const std::int32_t* viewID = viewValue ? viewValue->Get<std::int32_t>() : nullptr;
    // A hit needs an attacker view that belongs to its sender; the master may also name views 0 to
    // 999. So view 12 passes from the master, while 1001 passes only from its own controller. A
    // missing or non-integer "vi" is refused.
    const bool fromItsAttacker = viewID && (kx_VehicleManager::IsSendersView(*viewID, info) ||
                                            (kx_VehicleManager::FromMaster(info) && *viewID >= 0 && *viewID < 1000));
    if (!fromItsAttacker) {
        engine::Debug::LogWarningFormat("Ignored a hit on {0} whose attacker view its sender ({1}) does not control",
                                        gameObject()->name(), info.senderActor);
        return;
    }
    if (kx_AIVehicleHealth* health = VehicleHealth.get()) health->OnReceiveDamage(data);
}

}  // namespace Vantor::Runtime::Vehicles
