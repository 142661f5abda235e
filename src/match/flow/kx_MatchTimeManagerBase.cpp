/*
 * Gives the rest of the match access to whichever timer the scene holds, without knowing its
 * concrete class, and turns the timer's enumerations into names for logs.
 */
#include "match/flow/kx_MatchTimeManagerBase.h"

#include "foundation/types/SceneSingleton.h"

namespace Vantor {

namespace {
// Being thread_local, the cached reference is separate for each thread, which does its own first
// search.
thread_local engine::Ref<kx_MatchTimeManagerBase> t_instance;
}

kx_MatchTimeManagerBase* kx_MatchTimeManagerBase::Instance() { return FindCachedInScene(t_instance); }

// False also when there is no timer. StartedAfterCountdown does not count, so a machine waiting
// for the master's stamp still gets false.
bool kx_MatchTimeManagerBase::HaveTimeStarted() {
    kx_MatchTimeManagerBase* timer = Instance();
    return timer && timer->TimeState() == RoomTimeState::Started;
}

std::string_view RoomTimeStateName(RoomTimeState state) {
    switch (state) {
        case RoomTimeState::None: return "None";
        case RoomTimeState::Started: return "Started";
        case RoomTimeState::Countdown: return "Countdown";
        case RoomTimeState::Waiting: return "Waiting";
        case RoomTimeState::StartedAfterCountdown: return "StartedAfterCountdown";
    }
    // Reached only by a value outside the enumeration, such as a bad cast.
    return "None";
}

std::string_view RoundFinishCauseName(kx_MatchTimeManagerBase::RoundFinishCause cause) {
    switch (cause) {
        case kx_MatchTimeManagerBase::RoundFinishCause::TimeUp: return "TimeUp";
        case kx_MatchTimeManagerBase::RoundFinishCause::GameModeLogic: return "GameModeLogic";
        case kx_MatchTimeManagerBase::RoundFinishCause::GameFinish: return "GameFinish";
    }
    return "TimeUp";
}

}  // namespace Vantor
