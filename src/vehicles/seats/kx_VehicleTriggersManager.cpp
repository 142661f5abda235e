/*
 * Gathers the seat triggers of the whole vehicle on first use and switches them together, leaving
 * out the area trigger.
 */
#include "vehicles/seats/kx_VehicleTriggersManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "vehicles/kx_VehicleManager.h"
#include "vehicles/seats/kx_VehicleSeatTrigger.h"

namespace Vantor::Runtime::Vehicles {

const std::vector<engine::Ref<kx_VehicleSeatTrigger>>& kx_VehicleTriggersManager::Triggers() {
    if (!collected_) {
        // Set before the search, so a vehicle without triggers is not searched again; triggers
        // added later are not picked up.
        collected_ = true;
        engine::GameObject* root = gameObject();
        // The search starts at the vehicle's manager when one is found, otherwise at this object.
        if (auto* manager = GetComponentInParent<kx_VehicleManager>()) root = manager->gameObject();
        for (auto* t : root->GetComponentsInChildren<kx_VehicleSeatTrigger>(true)) triggers_.emplace_back(t);
    }
    return triggers_;
}

void kx_VehicleTriggersManager::SetActive(bool active, bool fromArea) {
    const auto list = Triggers();
    for (const auto& ref : list)
        if (kx_VehicleSeatTrigger* trigger = ref.get(); trigger && trigger != areaTrigger.get())
            trigger->SetActive(active, fromArea);
}

}  // namespace Vantor::Runtime::Vehicles
