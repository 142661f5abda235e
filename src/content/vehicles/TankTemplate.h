#pragma once
// The tank's templates: "Tank" (hull, tracks of road wheels, turret, cannon,
// interior camera, seats, sync), "Tank Shell" (its explosion is "Tank Explosion").

namespace content::vehicles {

inline constexpr const char* kTank = "Tank";
inline constexpr const char* kTankShell = "Tank Shell";
inline constexpr const char* kTankExplosion = "Tank Explosion";

void RegisterTankTemplates();

}  // namespace content::vehicles
