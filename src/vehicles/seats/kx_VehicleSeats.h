#pragma once
// The passenger seats of a vehicle: entering and leaving them through the
// passenger triggers, the seat changes other machines hear, and the taken
// seats a newcomer is told about. A seat holds its first occupant in the
// server's order: every enter reaches its sender too, and the machine whose
// enter came second gets out again.

#include <cstdint>
#include <vector>

#include "foundation/update/kx_Behaviour.h"
#include "platform/net/NetValue.h"
#include "platform/net/NetworkService.h"
#include "vehicles/seats/VehicleSeat.h"

namespace Vantor {
class VantorPlayer;
}

namespace Vantor::Runtime::Vehicles {

class kx_VehicleManager;
class kx_VehicleSeatTrigger;

class kx_VehicleSeats : public kx_Behaviour {
    KX_BEHAVIOUR(kx_VehicleSeats)
public:
    using VehicleSeat = Internal::Vehicles::VehicleSeat;

    std::vector<VehicleSeat> seats;
    int seatTrigger = -1;
    bool wasThirdPerson = false;
    int CurrentSeatID = -1;
    VehicleSeat* CurrentSeat();

    void Awake() override;
    void OnDestroy() override;
    void OnUpdate() override;

    void LocalEnterInSeat(int seatID);
    // `statesOnly`: the seat's states reset, the player object is left as it is (respawn, team change).
    void LocalExitSeat(bool statesOnly = false);
    void IntentToEnterInSeat();
    void IntentToExitSeat();
    void SyncSeatState(bool enter);
    void OnSeatStateChange(const engine::net::NetHashtable& data, const engine::net::MessageInfo& info);
    void OnLocalTrigger(bool playerIn, int seatID, kx_VehicleSeatTrigger* trigger);
    bool IsOnDriverTrigger() const;
    bool IsValidSeat(int seatID) const { return seatID >= 0 && seatID < static_cast<int>(seats.size()); }
    kx_VehicleManager* Manager();

private:
    // `mayWait`: an enter whose occupant is not listed yet is applied once more a moment later.
    void ApplySeatChange(int seatID, bool enter, int viewID, bool mayWait = true);
    // The local player is no longer offered the passenger seat of its trigger (the prompt hides).
    void ReleaseSeatTrigger();
    void OnLocalPlayerDeath();
    void OnRemotePlayerDeath(const std::shared_ptr<VantorPlayer>& actor);
    void OnNetworkPlayerDisconnected(const engine::net::PlayerPtr& player);
    void OnNetworkPlayerConnected(const engine::net::PlayerPtr& player);

    engine::Ref<kx_VehicleManager> manager_;
    // The local enter was sent and its echo has not come back yet.
    bool enterPending_ = false;
};

}  // namespace Vantor::Runtime::Vehicles
