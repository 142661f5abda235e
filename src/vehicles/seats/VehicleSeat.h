#pragma once
// One seat of a vehicle: where its occupant sits and gets out, what the
// occupant may do there, and who sits in it.

#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Vantor::Runtime::Vehicles {
class kx_PlayerVehicle;
}

namespace Vantor::Internal::Vehicles {

struct VehicleSeat {
    engine::Vector3 Position;
    engine::Vector3 Rotation;
    engine::Vector3 ExitPoint;
    bool PlayerVisible = true;
    bool PlayerCanShoot = true;
    bool IsDriver = false;
    engine::Vector2 FPViewClamp{-60, 80};
    bool isUtilized = false;
    engine::Ref<Runtime::Vehicles::kx_PlayerVehicle> PlayerInSeat;
    std::int32_t PlayerInSeatActorNumber = -1;

    // The occupant's local position: a local first-person shooting passenger
    // sits beside the seat point, facing it; everyone else at Position.
    engine::Vector3 SeatedPosition(bool remote, bool thirdPerson) const;
    void SitPlayer(Runtime::Vehicles::kx_PlayerVehicle* player, bool remote);
    void GetPlayerOut(engine::Transform* player);
    engine::Vector3 GetExitPoint(const engine::Transform* reference) const;
    bool IsPlayerInSeat(std::int32_t actorID) const { return actorID != -1 && actorID == PlayerInSeatActorNumber; }
    bool IsSeatOccuped() const { return static_cast<bool>(PlayerInSeat); }
};

}  // namespace Vantor::Internal::Vehicles
