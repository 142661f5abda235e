/*
 * Places an occupant on one seat and lets it go again. SitPlayer records who sits here and writes
 * the seated pose as a local position and rotation, so the body must already be parented to the
 * vehicle; GetPlayerOut moves the body to the exit point, unparents it and clears the record.
 */
#include "vehicles/seats/VehicleSeat.h"

#include "platform/core/Transform.h"
#include "player/kx_PlayerReferences.h"
#include "vehicles/seats/kx_PlayerVehicle.h"
#include "vehicles/seats/kx_VehicleSettings.h"

namespace Vantor::Internal::Vehicles {

// With Position (0.4, 0.9, 1.0), a local first-person shooting passenger gets (0.235, 0.56, 0.855)
// at Rotation.y 0 and (0.565, 0.56, 1.145) at 180.
engine::Vector3 VehicleSeat::SeatedPosition(bool remote, bool thirdPerson) const {
    if (!PlayerCanShoot || remote || IsDriver || thirdPerson) return Position;
    const bool backwards = Rotation.y > 160;
    const float dx = backwards ? 0.165f : -0.165f;
    const float dz = backwards ? 0.145f : -0.145f;
    return {Position.x + dx, Position.y - 0.34f, Position.z + dz};
}

void VehicleSeat::SitPlayer(Runtime::Vehicles::kx_PlayerVehicle* player, bool remote) {
    PlayerInSeat = player;
    // Without a body to place, the seat still counts as taken.
    if (!player) {
        isUtilized = true;
        return;
    }
    if (kx_PlayerReferences* hub = player->References()) PlayerInSeatActorNumber = hub->ActorNumber();
    engine::Transform* t = player->transform();
    t->SetLocalPosition(SeatedPosition(remote, Runtime::Vehicles::kx_VehicleSettings::IsThirdPerson()));
    t->SetLocalRotation(engine::Quaternion::Euler(Rotation));
    isUtilized = true;
}

void VehicleSeat::GetPlayerOut(engine::Transform* player) {
    if (player) {
        // The exit point is relative to the parent, so it is worked out before SetParent drops
        // that parent.
        player->SetPosition(GetExitPoint(player->parent()));
        player->SetParent(nullptr);
    }
    PlayerInSeat = nullptr;
    PlayerInSeatActorNumber = -1;
    isUtilized = false;
}

engine::Vector3 VehicleSeat::GetExitPoint(const engine::Transform* reference) const {
    return reference ? reference->TransformPoint(ExitPoint) : ExitPoint;
}

}  // namespace Vantor::Internal::Vehicles
