#pragma once
// The vehicle HUD: the enter prompt with its key, the stats panel with the
// vehicle's health, the on-screen exit button and the vehicle's button group.

#include "platform/core/Behaviour.h"

namespace engine::ui {
class Text;
}

namespace Vantor::Runtime::Vehicles {

class kx_VehicleManager;

class kx_VehicleUI : public engine::Behaviour {
public:
    static constexpr const char* kEnterDescription = "TO ENTER IN VEHICLE";

    engine::Ref<engine::GameObject> vehicleStatsUI;
    engine::Ref<engine::GameObject> exitButton;
    engine::Ref<engine::ui::Text> vehicleHealth;

    // The scene's vehicle HUD (searched once and cached), or null.
    static kx_VehicleUI* Instance();

    void ShowEnterUI(bool active, kx_VehicleManager* vehicle, int seatID);
    void UpdateStats(kx_VehicleManager* vehicle);
    void OnEnterVehicleClick();
    void OnExitVehicleClick();

    kx_VehicleManager* ActiveVehicleTrigger() const { return activeVehicleTrigger.get(); }
    kx_VehicleManager* ActiveLocalVehicle() const { return activeLocalVehicle.get(); }
    int CurrentSeatID() const { return currentSeatID; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLocalEnter(kx_VehicleManager* vehicle);
    void OnLocalExit(kx_VehicleManager* vehicle);
    void OnLocalDeath();
    void ShowStats(bool show);

    engine::Ref<kx_VehicleManager> activeVehicleTrigger;
    engine::Ref<kx_VehicleManager> activeLocalVehicle;
    int currentSeatID = -1;
    int activeSeatID = -1;
};

}  // namespace Vantor::Runtime::Vehicles
