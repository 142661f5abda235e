#pragma once
// Requests from the match and its modes to the account client, which lives
// above them: the account client answers them while it exists.

#include <functional>

#include "foundation/events/kx_Event.h"

namespace Vantor {

class kx_AccountEvents {
public:
    // Marks the signed-in account as having completed the tutorial (its metadata flag
    // "isTutorialCompleted") and saves the metadata; `saved` runs once the save has answered (with its
    // outcome). The answer is false when no account client listens or none is signed in, and then
    // `saved` is never called.
    using TutorialCompletion = kx_EventList<bool, std::function<void(bool)>>;
    static thread_local TutorialCompletion askMarkTutorialCompleted;
};

}  // namespace Vantor
