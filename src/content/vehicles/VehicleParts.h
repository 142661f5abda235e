#pragma once
// The building blocks the vehicle templates share: child objects, painted
// boxes, metal body parts, seat triggers and seats.

#include <string>

#include "platform/core/Engine.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "vehicles/seats/VehicleSeat.h"
#include "vehicles/seats/kx_VehicleSeatTrigger.h"

namespace content::vehicles::parts {

engine::GameObject* Child(engine::GameObject& parent, const std::string& name,
                          const engine::Vector3& at = engine::Vector3::zero());
// A drawn box of that size and colour under the object (its own material).
engine::GameObject* Paint(engine::GameObject& object, const engine::Vector3& size, const engine::Color& colour);
// A metal body part: a box on the vehicles' layer that bullets and blasts damage, drawn under the
// intact model (hidden while the vehicle is a wreck).
void BodyBox(engine::GameObject& root, engine::GameObject& model, const std::string& name, const engine::Vector3& at,
             const engine::Vector3& size, const engine::Color& colour);
Vantor::Runtime::Vehicles::kx_VehicleSeatTrigger* Trigger(
    engine::GameObject& parent, const std::string& name, const engine::Vector3& at, const engine::Vector3& size,
    Vantor::Runtime::Vehicles::kx_VehicleSeatTrigger::TriggerTarget target, int seat);
Vantor::Internal::Vehicles::VehicleSeat Seat(const engine::Vector3& position, const engine::Vector3& rotation,
                                             const engine::Vector3& exit, bool shoot, bool driver);

}  // namespace content::vehicles::parts
