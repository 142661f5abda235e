#pragma once
// The kill-streak abilities' objects: the executers (UAV, missile strike,
// helicopter support), the strike's missile and its incoming sound, and the
// networked support helicopter (created by name on every machine).

namespace content::modes {

inline constexpr const char* kUAVExecuter = "UAV Executer";
inline constexpr const char* kMissileGustExecuter = "Missile Gust Executer";
inline constexpr const char* kHelicopterExecuter = "Helicopter Support Executer";
inline constexpr const char* kMissile = "Missile";
inline constexpr const char* kIncomingMissile = "Incoming Missile";
inline constexpr const char* kMissileExplosion = "Missile Explosion";
inline constexpr const char* kHelicopter = "Helicopter Support";

void RegisterAbilityObjects();

}  // namespace content::modes
