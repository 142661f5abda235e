#pragma once
// The match timer as the rest of the match sees it: one round clock every
// machine of the room computes from room properties, the start countdown,
// the delayed start after waiting for players and the end of a round.

#include <functional>

#include "foundation/update/kx_Behaviour.h"

namespace engine::ui {
class Text;
}

namespace Vantor {

enum class RoomTimeState : int { None = 0, Started = 1, Countdown = 2, Waiting = 3, StartedAfterCountdown = 4 };

class kx_MatchTimeManagerBase : public kx_Behaviour {
public:
    enum class RoundFinishCause : int { TimeUp = 0, GameModeLogic = 1, GameFinish = 2 };

    struct NewRoundOptions {
        bool KeepData = false;       // keep scores, player properties and match data
        bool RespawnPlayer = false;  // spawn the local player at once
    };

    using FinishRoundHandler = std::function<void(RoundFinishCause)>;

    // The timer of the loaded scenes (searched once and cached), or null.
    static kx_MatchTimeManagerBase* Instance();
    // True when the timer's state is Started.
    static bool HaveTimeStarted();

    virtual RoomTimeState TimeState() const = 0;
    virtual void TimeState(RoomTimeState state) = 0;
    virtual float CurrentTime() const = 0;  // seconds left
    virtual void CurrentTime(float seconds) = 0;
    virtual int RoundDuration() const = 0;
    virtual void RoundDuration(int seconds) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void IsInitialized(bool initialized) = 0;
    virtual void Init() = 0;
    virtual void InitAfterWaiting() = 0;
    virtual void InitAfterCountdown() = 0;
    virtual void SetActive(bool active) = 0;
    virtual void SetTimeState(RoomTimeState state, bool syncOnAllClients) = 0;
    virtual void SetFinishRoundHandler(FinishRoundHandler handler) = 0;
    virtual void FinishRound(RoundFinishCause cause) = 0;
    virtual void RestartTime() = 0;
    virtual void Pause(bool doPause) = 0;
    virtual void StartNewRound(NewRoundOptions options) = 0;
    virtual void SetTimeTextRender(engine::ui::Text* timeText, bool disableCurrent) = 0;
    virtual bool IsTimeUp() const = 0;
};

std::string_view RoomTimeStateName(RoomTimeState state);
std::string_view RoundFinishCauseName(kx_MatchTimeManagerBase::RoundFinishCause cause);

}  // namespace Vantor
