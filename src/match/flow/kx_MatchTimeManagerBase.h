#pragma once
// The match timer as the rest of the game sees it: the room's time state and
// the class-level check whether the round has started. A replaceable scene
// singleton; the concrete timer derives from it.

#include <cstdint>

#include "foundation/update/kx_Behaviour.h"

namespace Vantor {

// The room property "rTs".
enum class RoomTimeState : std::int32_t { None = 0, Started = 1, Countdown = 2, Waiting = 3, StartedAfterCountdown = 4 };

class kx_MatchTimeManagerBase : public kx_Behaviour {
public:
    // The scene's timer (found by search and cached), or null.
    static kx_MatchTimeManagerBase* Instance();
    // The timer's state is Started; false without a timer.
    static bool HaveTimeStarted();

    virtual RoomTimeState TimeState() const = 0;
};

}  // namespace Vantor
