#pragma once
// The bots' enumerations: what a bot is doing, how it behaves, how it looks
// around, and the kinds of its remote call.

#include <cstdint>

namespace Vantor {

enum class AIAgentState : int {
    Idle = 0,
    Patroling = 1,
    Following = 2,
    Covering = 3,
    Looking = 4,
    Searching = 5,
    HoldingPosition = 6
};

enum class AIAgentBehave : int { Agressive = 0, Pasive = 1, Protective = 2 };

enum class AITargetOutRangeBehave : int { SearchNewNearestTarget = 0, KeepFollowingBasedOnState = 1 };

enum class AIAgentCoverArea : int { ToPoint = 0, ToTarget = 1, ToRandomPoint = 2 };

enum class AILookAt : int { Target = 0, Path = 1, HitDirection = 2, PathToTarget = 3 };

// The "type" of the bot's remote call (one byte on the wire).
enum class AIRemoteCallType : std::uint8_t { DestroyBot = 0, SyncTarget = 1, CrouchState = 2, Respawn = 3 };

enum class AIWeaponAccuracy : int { Pro = 0, Casual = 1, Novice = 2 };

}  // namespace Vantor
