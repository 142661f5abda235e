// The driver seat on three clients of one room: entering and leaving, what
// the others see, the checks of the vehicle call and two enters at once.

#include "VehicleScenario.h"
#include "foundation/config/kx_Vantor.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "player/input/kx_TouchHelper.h"
#include "vehicles/car/kx_CarController.h"

using namespace vehicletest;
using Target = kx_VehicleSeatTrigger::TriggerTarget;

namespace {

class DriverSeat : public VehicleScenario {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(PlayWithVehicles({Team::Team1, Team::Team1, Team::Team2})); }
    // Where client `watcher` sees the player of client `player`, relative to Car 1.
    engine::Transform* ParentOfPlayer(int watcher, int player) {
        const int view = ViewOf(player);
        return Get<engine::Transform*>(watcher, [view] { return PlayerWithView(view)->transform()->parent(); });
    }
};

}  // namespace

TEST_F(DriverSeat, TheMasterDrivesAndEveryoneSeesItsBodyInTheSeatAndTheViewOwnedByIt) {
    Drive(0);
    EXPECT_EQ(LocalStateOf(0), LocalVehicleState::PlayerIn);
    EXPECT_EQ(StateOf(0), VehicleState::UseByLocal);
    const int driverView = ViewOf(0);
    for (int i : {1, 2}) {
        EXPECT_EQ(StateOf(i), VehicleState::UseByRemote) << "client " << i;
        EXPECT_EQ(Get<int>(i, [] { return Car()->DriverPlayer ? Car()->DriverPlayer->ViewID() : -1; }), driverView);
        EXPECT_EQ(Get<bool>(i, [driverView] {
                      return PlayerWithView(driverView)->transform()->parent() == Car()->transform();
                  }),
                  true)
            << "the driver's body sits in the car on client " << i;
        EXPECT_EQ(Get<int>(i, [] { return Car()->GetComponent<engine::net::NetworkView>()->ownerActorNr(); }),
                  Get<int>(0, [] { return engine::net::Network().LocalPlayer()->actorNumber(); }));
    }
    ExpectNoExceptions();
}
