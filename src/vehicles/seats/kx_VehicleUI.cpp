/*
 * Connects the enter prompt, the exit button and the stats panel to the local player's vehicle.
 * ShowEnterUI stores the offered vehicle and seat, and a click on the prompt uses them to enter.
 * The enter event then records the vehicle that OnExitVehicleClick acts on, and the exit event or
 * the player's death clears it. In both click handlers a negative seat number means the vehicle
 * itself is entered or left rather than one of its passenger seats.
 */
#include "vehicles/seats/kx_VehicleUI.h"

#include <string>

#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "match/hud/kx_InputInteractionIndicator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "player/input/kx_Input.h"
#include "player/input/kx_MobileButtonLayers.h"
#include "vehicles/kx_Vehicle.h"
#include "vehicles/kx_VehicleHealth.h"
#include "vehicles/kx_VehicleManager.h"
#include "vehicles/seats/kx_VehicleEvents.h"
#include "vehicles/seats/kx_VehicleSeats.h"

namespace Vantor::Runtime::Vehicles {

using LocalVehicleState = Internal::Vehicles::LocalVehicleState;
using VehicleState = Internal::Vehicles::VehicleState;

namespace {
thread_local engine::Ref<kx_VehicleUI> t_instance;
}

kx_VehicleUI* kx_VehicleUI::Instance() {
    // An empty reference starts a new search, so while the scene has no such HUD each call
    // searches again.
    if (!t_instance) t_instance = engine::FindObjectOfType<kx_VehicleUI>(true);
    return t_instance.get();
}

void kx_VehicleUI::Start() {
    kx_InputInteractionIndicator::SetActiveIfSame(false, kEnterDescription);
    ShowStats(false);
}

void kx_VehicleUI::OnEnable() {
    // The handlers are registered under this object, which lets OnDisable remove them together.
    // While disabled, the HUD hears none of these events.
    kx_VehicleEvents::onLocalEnterInVehicle.Add(this, [this](kx_VehicleManager* v) { OnLocalEnter(v); });
    kx_VehicleEvents::onLocalExitInVehicle.Add(this, [this](kx_VehicleManager* v) { OnLocalExit(v); });
    kx_EventHandler::onLocalPlayerDeath.Add(this, [this] { OnLocalDeath(); });
}

void kx_VehicleUI::OnDisable() {
    kx_VehicleEvents::onLocalEnterInVehicle.RemoveAll(this);
    kx_VehicleEvents::onLocalExitInVehicle.RemoveAll(this);
    kx_EventHandler::onLocalPlayerDeath.RemoveAll(this);
}

void kx_VehicleUI::ShowStats(bool show) {
    if (engine::GameObject* stats = vehicleStatsUI.get()) stats->SetActive(show);
    // Other platforms never see the exit button, even while the stats are shown.
    if (engine::GameObject* exit = exitButton.get()) exit->SetActive(show && kx_UtilityHelper::isMobile);
}

void kx_VehicleUI::ShowEnterUI(bool active, kx_VehicleManager* vehicle, int seatID) {
    activeVehicleTrigger = active ? vehicle : nullptr;
    currentSeatID = seatID;
    if (!active) {
        kx_InputInteractionIndicator::SetActiveIfSame(false, kEnterDescription);
        return;
    }
    const std::string inputName = kx_UtilityHelper::isMobile ? std::string("TOUCH") : kx_Input::GetButtonName("Interact");
    // The prompt may outlive this HUD, so the callback holds a reference and checks it instead of
    // capturing the bare pointer.
    engine::Ref<kx_VehicleUI> self(this);
    kx_InputInteractionIndicator::ShowIndication(inputName, kEnterDescription, [self] {
        if (kx_VehicleUI* ui = self.get()) ui->OnEnterVehicleClick();
    });
}

void kx_VehicleUI::UpdateStats(kx_VehicleManager* vehicle) {
    engine::ui::Text* text = vehicleHealth.get();
    const kx_VehicleHealth* health = vehicle ? vehicle->VehicleHealth() : nullptr;
    // The cast drops the fraction: a health of 57.9 would be shown as 57.
    if (text && health) text->SetText(std::to_string(static_cast<int>(health->CurrentHealth)));
}

void kx_VehicleUI::OnEnterVehicleClick() {
    kx_VehicleManager* vehicle = activeVehicleTrigger.get();
    if (!vehicle) return;
    if (currentSeatID < 0) {
        // Checked at the click, because the player may have left the trigger or the vehicle may
        // have been taken since the prompt appeared.
        if (vehicle->localVehicleState == LocalVehicleState::PlayerInTrigger && vehicle->vehicleState == VehicleState::Idle)
            vehicle->EnterInVehicle();
        return;
    }
    activeSeatID = currentSeatID;
    // The seat comes from the vehicle's own seatTrigger, not from the number stored with the
    // prompt; at -1 a late click enters nothing.
    if (kx_VehicleSeats* seats = vehicle->VehicleSeats(); seats && seats->seatTrigger != -1)
        seats->LocalEnterInSeat(seats->seatTrigger);
}

void kx_VehicleUI::OnExitVehicleClick() {
    kx_VehicleManager* vehicle = activeLocalVehicle.get();
    if (!vehicle) {
        engine::Debug::LogWarning("Intent to exit a vehicle when is not registered as inside a vehicle.");
        return;
    }
    if (activeSeatID >= 0) {
        if (kx_VehicleSeats* seats = vehicle->VehicleSeats()) seats->IntentToExitSeat();
        // Cleared at once, so a second click does not ask to leave the seat again; it reaches the
        // PlayerIn check below instead.
        activeSeatID = -1;
        return;
    }
    if (vehicle->localVehicleState == LocalVehicleState::PlayerIn) vehicle->ExitVehicle(false);
}

void kx_VehicleUI::OnLocalEnter(kx_VehicleManager* vehicle) {
    kx_InputInteractionIndicator::SetActiveIfSame(false, kEnterDescription);
    activeLocalVehicle = vehicle;
    // The exit button leaves the seat the player is in, however the player got in (prompt or key).
    activeSeatID = -1;
    // Someone who enters in any other state keeps -1, which sends the exit click to ExitVehicle.
    if (vehicle && vehicle->localVehicleState == LocalVehicleState::PlayerInPassenger)
        if (const kx_VehicleSeats* seats = vehicle->VehicleSeats()) activeSeatID = seats->CurrentSeatID;
    ShowStats(true);
    UpdateStats(vehicle);
    if (vehicle)
        if (Mobile::kx_MobileButtonLayers* layers = Mobile::kx_MobileButtonLayers::Instance()) {
            const kx_Vehicle* model = vehicle->vehicle.get();
            // A vehicle manager without a model falls back to button group 1; leaving the vehicle
            // selects group 0.
            layers->SetActiveButtonGroup(model ? model->mobileButtonLayer : 1);
        }
}

void kx_VehicleUI::OnLocalExit(kx_VehicleManager*) {
    ShowStats(false);
    activeLocalVehicle = nullptr;
    activeSeatID = -1;
    if (Mobile::kx_MobileButtonLayers* layers = Mobile::kx_MobileButtonLayers::Instance()) layers->SetActiveButtonGroup(0);
}

void kx_VehicleUI::OnLocalDeath() {
    kx_InputInteractionIndicator::SetActiveIfSame(false, kEnterDescription);
    ShowStats(false);
    activeLocalVehicle = nullptr;
    currentSeatID = -1;
    activeSeatID = -1;
}

}  // namespace Vantor::Runtime::Vehicles
