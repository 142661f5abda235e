/*
 * Receives the item's remote call and passes its damage to the zt_ItemHealth on the same object.
 * Awake finds that component and registers the handler, which checks the arguments before ItemRpc
 * filters by call type.
 */
#include "match/level/zt_ItemManager.h"

#include "match/level/zt_ItemHealth.h"
#include "platform/core/Engine.h"
#include "platform/net/NetworkView.h"

namespace Vantor {

void zt_ItemManager::Awake() {
    kx_Behaviour::Awake();
    VehicleHealth = GetComponent<zt_ItemHealth>();
    auto* view = GetComponent<engine::net::NetworkView>();
    if (!view) {
        engine::Debug::LogWarning(gameObject()->name() + " has no network view: its hits stay local.");
        return;
    }
    view->RegisterRpc(this, VEHICLE_RPC_NAME,
                      [this](const engine::net::NetArray& args, const engine::net::MessageInfo&) {
                          // Each pointer is null when its argument is absent or of another type,
                          // so the test below covers count and types before anything is
                          // dereferenced.
                          const std::int32_t* type = args.At(0) ? args.At(0)->Get<std::int32_t>() : nullptr;
                          const auto* data = args.At(1) ? args.At(1)->Get<engine::net::NetHashtable>() : nullptr;
                          if (args.size() != 2 || !type || !data) {
                              engine::Debug::LogWarning("Ignored a malformed \"ItemRpc\" call on " +
                                                        gameObject()->name());
                              return;
                          }
                          ItemRpc(*type, *data);
                      });
}

void zt_ItemManager::ItemRpc(int callType, const engine::net::NetHashtable& data) {
    // The call type enum is shared with vehicles, so other values can be valid calls that mean
    // nothing to an item.
    if (callType != static_cast<int>(VehicleCall::VehicleDamage)) return;
    if (zt_ItemHealth* health = VehicleHealth.get()) health->OnReceiveDamage(data);
}

}  // namespace Vantor
