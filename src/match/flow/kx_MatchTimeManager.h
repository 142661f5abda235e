#pragma once
// The match timer. The master client stamps the round start ("RoomTime", in
// network time) and the state ("rTs") into the room; every machine computes
// the same remaining time from "RoomTime" and the round length ("rTr"), shows
// it as minutes and seconds, and ends the round when it runs out. Values of
// the wrong type, not finite or outside their enumeration keep the previous
// value, so one bad write cannot stop every clock.

#include <string>

#include "foundation/events/kx_Event.h"
#include "match/flow/kx_MatchTimeManagerBase.h"
#include "platform/net/NetworkService.h"
#include "platform/ui/Text.h"

namespace Vantor {

class kx_MatchTimeManager : public kx_MatchTimeManagerBase {
    KX_BEHAVIOUR(kx_MatchTimeManager)
public:
    static constexpr const char* StartTimeKey = "RoomTime";
    static constexpr int SECOND = 60;

    RoomTimeState m_timeState = RoomTimeState::None;
    int m_roundDuration = 0;
    float m_currentTime = 0;
    bool m_isInitialized = false;
    bool IsPaused = false;
    float m_serverTimeReference = 0;
    bool isThisActive = true;
    engine::Ref<engine::ui::Text> TimeText;
    bool m_timeIsUp = false;
    int finalCountDown = 10;
    FinishRoundHandler finishRoundCallback;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnUpdate() override;

    RoomTimeState TimeState() const override { return m_timeState; }
    void TimeState(RoomTimeState state) override { m_timeState = state; }
    float CurrentTime() const override { return m_currentTime; }
    void CurrentTime(float seconds) override { m_currentTime = seconds; }
    int RoundDuration() const override { return m_roundDuration; }
    void RoundDuration(int seconds) override { m_roundDuration = seconds; }
    bool IsInitialized() const override { return m_isInitialized; }
    void IsInitialized(bool initialized) override { m_isInitialized = initialized; }

    void Init() override;
    void InitAfterWaiting() override;
    void InitAfterCountdown() override;
    void SetActive(bool active) override { isThisActive = active; }
    void SetTimeState(RoomTimeState state, bool syncOnAllClients) override;
    void SetFinishRoundHandler(FinishRoundHandler handler) override { finishRoundCallback = std::move(handler); }
    void FinishRound(RoundFinishCause cause) override;
    void RestartTime() override;
    void Pause(bool doPause) override { IsPaused = doPause; }
    void StartNewRound(NewRoundOptions options) override;
    void SetTimeTextRender(engine::ui::Text* timeText, bool disableCurrent) override;
    bool IsTimeUp() const override { return m_timeIsUp; }
    // Between "RpcStartTime" and the start it announces, while "STARTING MATCH..." shows.
    bool IsStartingMatch() const { return startingMatch_; }

    void RemoteInit();
    void GetTime(bool isFirstTime);
    void Refresh();
    void FinalCountdown();
    void FinishGame();
    void StartTime();
    // The remote call "RpcStartTime": the start after the waiting for players.
    void RpcStartTime(int wait);

    void OnMasterClientSwitched(const engine::net::PlayerPtr& newMaster);
    void OnRoomPropertiesChange(const engine::net::NetHashtable& changed);

private:
    bool startingMatch_ = false;
    void ClockStep();
    void DisplayStep();
    // Checked reads of the room's timer keys: true and the value when present and sound.
    static bool ReadRoundLength(int& seconds);
    static bool ReadStartStamp(float& stamp);
    static bool ReadTimeState(RoomTimeState& state);

    kx_ListenerId masterListener_ = 0;
    kx_ListenerId propertiesListener_ = 0;
    bool offline_ = false;
    // The minutes and seconds last written to the time text, and that text:
    // the clock is formatted again only when what it shows changes.
    float shownMinutes_ = -1, shownSeconds_ = -1;
    std::string shownText_;
};

}  // namespace Vantor
