#pragma once
// The tank's state on the HUD: an icon of the hull that turns with where the
// hull points relative to the view. A scene singleton, found on first use,
// run by the tank's manager while the local player is inside.

#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"
#include "vehicles/IVehicleUpdate.h"

namespace engine::ui {
class RectTransform;
}

namespace Vantor::Runtime::Vehicles {

class kx_TankStateUI : public engine::Behaviour, public Internal::Interfaces::IVehicleUpdate {
public:
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::ui::RectTransform> tankBaseIconRect;
    engine::Ref<engine::Transform> view, tankBase;
    engine::Vector3 viewForward, baseForward;

    // The scene's display (searched while missing, then cached), or null.
    static kx_TankStateUI* Instance();
    // The vehicle camera's moving camera transform (the view while the vehicle camera shows the tank).
    static engine::Transform* VehicleCameraView();

    void SetupTank(engine::Transform* viewTransform, engine::Transform* baseTransform);
    void SetActive(bool active);
    void UpdateUI();
    void WhenInsideUpdateVehicle() override { UpdateUI(); }
    void WhenInsideFixedUpdateVehicle() override {}
};

}  // namespace Vantor::Runtime::Vehicles
