/*
 * Keeps a shared round clock without sending the remaining time over the network: the master
 * client writes a start stamp and a state into the room properties, and the other machines work
 * out the seconds left from that stamp, the round length and network time. A round can start at
 * once, after a countdown or after a wait for players; these ways meet in a stamp, the Started
 * state and one request to move the match to Playing. A new stamp reaches the other clients
 * through the property callback, which reads the room again. When time runs out, either a
 * registered handler takes over or a local final countdown leads to a new round or the resume
 * screen.
 */
#include "match/flow/kx_MatchTimeManager.h"

#include <cmath>

#include "accounts/lobby/kx_OfflineRoom.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/events/kx_HudEvents.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomCallbacks.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "foundation/pool/kx_StringUtility.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "match/camera/kx_RoomCameraBase.h"
#include "match/flow/MatchScreens.h"
#include "match/flow/kx_CountDownBase.h"
#include "match/flow/kx_GameManager.h"
#include "platform/math/Format.h"
#include "platform/net/NetworkView.h"

namespace Vantor {

using engine::net::NetHashtable;
using engine::net::NetValue;
using engine::net::Network;

namespace {

// Narrowed to float because the stamp is stored and compared as one. Precision falls as network
// time grows: between 65536 and 131072 seconds the step is 1/128 s, still far below the whole
// seconds that are shown.
float NetworkNow() { return static_cast<float>(kx_RoomNetwork::Time()); }

// Null stands for both no room and a key that is not set; the checked reads return false for it
// without a warning, since a missing key is not a bad value.
const NetValue* RoomValue(const char* key) {
    const auto& room = Network().CurrentRoom();
    return room ? room->customProperties().Find(key) : nullptr;
}

RoundStyle CurrentRoundStyle() {
    const auto& room = Network().CurrentRoom();
    return room ? kx_Extensions::GetRoomInfo(room).roundStyle : RoundStyle::OneMacht;
}

std::string_view RoundStyleName(RoundStyle style) {
    switch (style) {
        case RoundStyle::Rounds: return "Rounds";
        case RoundStyle::OneMacht: return "OneMacht";
        case RoundStyle::RoundsOneMatch: return "RoundsOneMatch";
    }
    // Reached only by a value outside the enumeration, such as a bad cast.
    return "OneMacht";
}

Team LocalTeamProperty() { return kx_Extensions::GetPlayerTeam(Network().LocalPlayer()); }

void WaitingText(const std::string& text, bool show) {
    kx_HudEvents::onWaitingPlayersText.Raise(text, show);
}

}  // namespace

// Checked reads ---------------------------------------------------------------------

bool kx_MatchTimeManager::ReadRoundLength(int& seconds) {
    const NetValue* v = RoomValue(PropertiesKeys::RoomTime);
    if (!v) return false;
    // The output is written only after the check passes, so callers may ignore the result and keep
    // their old length. An int 300 is taken; 0, -5 or a value of another type is refused with a
    // warning.
    const std::int32_t* n = v->Get<std::int32_t>();
    if (!n || *n <= 0) {
        engine::Debug::LogWarning("The room's round length \"rTr\" " + v->ToString() +
                                  " is not a positive whole number; the previous one is kept.");
        return false;
    }
    seconds = *n;
    return true;
}

bool kx_MatchTimeManager::ReadStartStamp(float& stamp) {
    const NetValue* v = RoomValue(StartTimeKey);
    if (!v) return false;
    double d = 0;
    // Float and double are both accepted. Any other type becomes NAN, so a single finite check
    // below refuses wrong types, NAN and infinities alike.
    if (const float* f = v->Get<float>()) d = *f;
    else if (const double* g = v->Get<double>()) d = *g;
    else d = NAN;
    if (!std::isfinite(d)) {
        engine::Debug::LogWarning("The room's round start \"RoomTime\" " + v->ToString() +
                                  " is not a finite time; the previous one is kept.");
        return false;
    }
    stamp = static_cast<float>(d);
    return true;
}

bool kx_MatchTimeManager::ReadTimeState(RoomTimeState& state) {
    const NetValue* v = RoomValue(PropertiesKeys::TimeState);
    if (!v) return false;
    const std::int32_t* n = v->Get<std::int32_t>();
    // The range is checked before the cast, so no value without an enumerator gets into
    // m_timeState: 4 is accepted, 5 is refused.
    if (!n || *n < 0 || *n > static_cast<int>(RoomTimeState::StartedAfterCountdown)) {
        engine::Debug::LogWarning("The room's timer state \"rTs\" " + v->ToString() +
                                  " is not a timer state; the previous one is kept.");
        return false;
    }
    state = static_cast<RoomTimeState>(*n);
    return true;
}

// Lifecycle -------------------------------------------------------------------------

void kx_MatchTimeManager::Awake() {
    const kx_GameData* data = kx_GameData::Instance();
    const kx_OfflineRoom* offline = kx_OfflineRoom::Instance();
    if (!kx_RoomNetwork::IsConnected() && !(data && data->offlineMode) && !(offline && offline->forceOffline)) {
        // With no connection and neither offline setting on, the scene goes back to the menu. The
        // early return skips the base Awake and the registrations below, and Start tests this flag
        // so that no clock is begun meanwhile.
        offline_ = true;
        kx_UtilityHelper::LoadLevel(data ? data->MainMenuScene : std::string("MainMenu"));
        return;
    }
    kx_Behaviour::Awake();
    if (!TimeText) TimeText = kx_HudEvents::askTimeText.Raise();
    IsPaused = false;
    // These names must match the strings given to Invoke, InvokeRepeating and CancelInvoke further
    // down; rename both sides together.
    RegisterMethod("StartTime", [this] { StartTime(); });
    RegisterMethod("FinalCountdown", [this] { FinalCountdown(); });
    if (auto* view = networkView())
        view->RegisterRpc(this, "RpcStartTime", [this](const engine::net::NetArray& args, const auto&) {
            // The arguments come from another machine, so the count and the type are checked
            // before use: exactly one 32-bit whole number.
            const std::int32_t* wait = args.size() == 1 ? args[0].Get<std::int32_t>() : nullptr;
            if (!wait) {
                engine::Debug::LogWarning("\"RpcStartTime\" without its wait was ignored.");
                return;
            }
            RpcStartTime(*wait);
        });
}

void kx_MatchTimeManager::OnEnable() {
    kx_Behaviour::OnEnable();
    // The ids are kept so that OnDisable can remove the handlers. Both lambdas capture this, so
    // they must not outlive the component's enabled time.
    masterListener_ = kx_RoomCallbacks::MasterClientSwitched.Add(
        this, [this](const engine::net::PlayerPtr& p) { OnMasterClientSwitched(p); });
    propertiesListener_ =
        kx_RoomCallbacks::RoomPropertiesUpdate.Add(this, [this](const NetHashtable& c) { OnRoomPropertiesChange(c); });
}

void kx_MatchTimeManager::OnDisable() {
    kx_Behaviour::OnDisable();
    kx_RoomCallbacks::MasterClientSwitched.Remove(masterListener_);
    kx_RoomCallbacks::RoomPropertiesUpdate.Remove(propertiesListener_);
}

void kx_MatchTimeManager::Start() {
    if (offline_ || !kx_RoomNetwork::IsConnected()) return;
    // Only the master begins a clock; the others take over whatever the room already holds, which
    // also serves a player who joins in mid-round.
    if (kx_RoomNetwork::IsMasterClient()) Init();
    else RemoteInit();
}

// Start of the clock ---------------------------------------------------------------

void kx_MatchTimeManager::Init() {
    kx_GameManager* manager = kx_GameManager::Instance();
    // With the clock switched off and the match waiting, only the player count is shown and
    // nothing is stamped; InitAfterWaiting starts the clock on that path.
    if (manager && manager->GameMatchState == MatchState::Waiting && !isThisActive) {
        const auto& room = Network().CurrentRoom();
        WaitingText(engine::Format(kx_GameTexts::WaitingPlayers, room ? room->playerCount() : 0,
                                   manager->WaitingPlayersAmount),
                    true);
        return;
    }
    const kx_GameData* data = kx_GameData::Instance();
    if (data && data->useCountDownOnStart) {
        if (kx_CountDownBase* countdown = kx_CountDownBase::Instance()) {
            // No stamp is written here, or the countdown would use up round time;
            // InitAfterCountdown writes it.
            countdown->StartCountDown(false);
            return;
        }
    }
    SetTimeState(RoomTimeState::Started, true);
    GetTime(true);
}

void kx_MatchTimeManager::RemoteInit() {
    // This client finished its countdown and was waiting for the master's stamp. The stamp's
    // arrival brings it here, and it moves on to Started without asking the room for the state.
    if (m_timeState == RoomTimeState::StartedAfterCountdown) {
        SetTimeState(RoomTimeState::Started, false);
        GetTime(false);
        return;
    }
    RoomTimeState state;
    if (ReadTimeState(state)) {
        m_timeState = state;
        // The stamp matters only for a running round. For the other states the value is just taken
        // over, and a later stamp leads back here.
        if (m_timeState == RoomTimeState::Started) GetTime(false);
        SetTimeState(m_timeState, false);
    }
}

void kx_MatchTimeManager::GetTime(bool isFirstTime) {
    // A failed read leaves the earlier length in place, so the result is not tested.
    ReadRoundLength(m_roundDuration);
    if (kx_RoomNetwork::IsMasterClient()) {
        // Only a first start on the master makes a new stamp; with false it keeps the one it has.
        // Other clients read the room's stamp whichever value is passed.
        if (isFirstTime) {
            m_serverTimeReference = NetworkNow();
            kx_RoomNetwork::SetRoomProperties({{StartTimeKey, NetValue(m_serverTimeReference)}});
        }
    } else {
        ReadStartStamp(m_serverTimeReference);
    }
    // The flag makes the Playing request a one-time step, so later rounds and repeated stamps do
    // not send it again.
    if (!m_isInitialized)
        if (kx_GameManager* manager = kx_GameManager::Instance()) manager->SetGameState(MatchState::Playing);
    m_isInitialized = true;
}

void kx_MatchTimeManager::SetTimeState(RoomTimeState state, bool syncOnAllClients) {
    // The room is written by the master alone, but the local state changes on every machine that
    // calls this. The start event is raised by each call with Started, even if the state was
    // Started before.
    if (syncOnAllClients && kx_RoomNetwork::IsMasterClient())
        kx_RoomNetwork::SetRoomProperties(
            {{PropertiesKeys::TimeState, NetValue(static_cast<std::int32_t>(state))}});
    m_timeState = state;
    if (state == RoomTimeState::Started) kx_EventHandler::CallOnMatchStart();
}

void kx_MatchTimeManager::InitAfterWaiting() {
    // The stamp comes before the three-second wait, so the wait is part of the round: without a
    // start countdown, a 300-second round has about 297 seconds left when StartTime runs. The call
    // is buffered so that late joiners receive it too.
    GetTime(true);
    if (auto* view = networkView()) view->SendRpc("RpcStartTime", engine::net::RpcTarget::AllBuffered, 0,
                                                  engine::net::NetArray{NetValue(static_cast<std::int32_t>(3))});
}

void kx_MatchTimeManager::RpcStartTime(int wait) {
    if (kx_Vantor::LocalPlayer::Team == Team::None) return;  // not in a team yet
    SetTimeState(RoomTimeState::Started, kx_RoomNetwork::IsMasterClient());
    WaitingText(std::string(kx_GameTexts::StartingMatch), true);
    startingMatch_ = true;
    // The wait runs locally from the arrival of the call, and startingMatch_ stays true until
    // StartTime clears it.
    Invoke("StartTime", static_cast<float>(wait));
}

void kx_MatchTimeManager::StartTime() {
    const kx_GameData* data = kx_GameData::Instance();
    kx_CountDownBase* countdown = kx_CountDownBase::Instance();
    // GetTime gets false because InitAfterWaiting has already stamped the round; true would make
    // the master start it over.
    if (data && data->useCountDownOnStart && countdown) countdown->StartCountDown(false);
    else GetTime(false);
    IsPaused = false;
    startingMatch_ = false;
    WaitingText("", false);
    if (kx_GameManager* manager = kx_GameManager::Instance()) manager->SpawnPlayer(LocalTeamProperty());
}

void kx_MatchTimeManager::InitAfterCountdown() {
    ReadRoundLength(m_roundDuration);
    // A provisional start for the other clients: GetTime below replaces it if the room holds a
    // readable stamp. The master publishes this same value.
    m_serverTimeReference = NetworkNow();
    if (kx_RoomNetwork::IsMasterClient()) {
        kx_RoomNetwork::SetRoomProperties({{StartTimeKey, NetValue(m_serverTimeReference)}});
        SetTimeState(RoomTimeState::Started, true);
    } else {
        // Kept local and distinct from Started, so that RemoteInit can tell that this client is
        // only waiting for the master's stamp.
        SetTimeState(RoomTimeState::StartedAfterCountdown, false);
        GetTime(false);
    }
    if (!m_isInitialized)
        if (kx_GameManager* manager = kx_GameManager::Instance()) manager->SetGameState(MatchState::Playing);
    m_isInitialized = true;
    IsPaused = false;
}

// Per frame -------------------------------------------------------------------------

void kx_MatchTimeManager::OnUpdate() {
    ClockStep();
    DisplayStep();
}

void kx_MatchTimeManager::ClockStep() {
    if (!m_isInitialized || IsPaused || m_timeIsUp || !isThisActive) return;
    // The stamp plus the length, less the present time: stamp 1000, length 300 and now 1120 leave
    // -120 + 300 = 180 seconds.
    const float remaining = (m_serverTimeReference - NetworkNow()) + static_cast<float>(m_roundDuration);
    if (remaining > 0.0001f) {
        m_currentTime = remaining;
        return;
    }
    // Time since the scene loaded, not since the round began. At 7 seconds or less an expired
    // clock is stamped or read again instead of ending the round.
    if (engine::Time::timeSinceLevelLoad() > 7.0f) {
        m_currentTime = 0;
        FinishRound(RoundFinishCause::TimeUp);
    } else {
        Refresh();  // a stale stamp from before this scene: the round is not ended in its first seconds
    }
}

void kx_MatchTimeManager::Refresh() {
    if (!kx_RoomNetwork::InRoom()) return;
    if (kx_RoomNetwork::IsMasterClient()) {
        // The master gives the round its full length again; the others can only read the stamp
        // once more and wait for the new one.
        m_serverTimeReference = NetworkNow();
        kx_RoomNetwork::SetRoomProperties({{StartTimeKey, NetValue(m_serverTimeReference)}});
    } else {
        ReadStartStamp(m_serverTimeReference);
    }
}

void kx_MatchTimeManager::DisplayStep() {
    // Exactly 0 means that no time has been worked out yet or that it has run out; the text then
    // keeps what it last showed.
    if (m_currentTime == 0 || !isThisActive || !TimeText) return;
    // SECOND is the number of seconds in a minute: 125.7 gives 2 minutes and 5 seconds.
    const float minutes = std::floor(m_currentTime / SECOND);
    const float seconds = std::floor(std::fmod(m_currentTime, static_cast<float>(SECOND)));
    // The text's own content is compared too, so a text newly set by SetTimeTextRender is filled
    // at once, even within the same second.
    if (minutes == shownMinutes_ && seconds == shownSeconds_ && TimeText->text() == shownText_) return;
    shownMinutes_ = minutes;
    shownSeconds_ = seconds;
    shownText_ = kx_StringUtility::GetTimeFormat(minutes, seconds);
    TimeText->SetText(shownText_);
}

// Clock control ---------------------------------------------------------------------

void kx_MatchTimeManager::RestartTime() {
    ReadRoundLength(m_roundDuration);
    // Neither the timer state nor m_timeIsUp is touched, so this extends a running round but does
    // not revive an ended one; StartNewRound does that.
    m_serverTimeReference = NetworkNow();
    if (kx_RoomNetwork::IsMasterClient())
        kx_RoomNetwork::SetRoomProperties({{StartTimeKey, NetValue(m_serverTimeReference)}});
}

void kx_MatchTimeManager::SetTimeTextRender(engine::ui::Text* timeText, bool disableCurrent) {
    // The old text must be hidden before the reference is replaced. A null replacement is allowed,
    // as DisplayStep skips a missing text.
    if (disableCurrent && TimeText) TimeText->gameObject()->SetActive(false);
    TimeText = timeText;
}

// End of a round ---------------------------------------------------------------------

void kx_MatchTimeManager::FinishRound(RoundFinishCause cause) {
    // A registered handler decides what time up or a mode's own ending means, and nothing below
    // runs. m_timeIsUp stays false, so ClockStep calls the handler again on the next update unless
    // it restamps, pauses or ends the match. GameFinish passes by the handler and is how it can
    // end the match for good.
    if (cause != RoundFinishCause::GameFinish && finishRoundCallback) {
        finishRoundCallback(cause);
        return;
    }
    if (!kx_RoomNetwork::IsConnected() || !isThisActive) return;
    kx_EventHandler::DispatchRoundEndEvent();
    const RoundStyle style = CurrentRoundStyle();
    engine::Debug::Log("Round Finish (" + std::string(RoundFinishCauseName(cause)) +
                       "), mode: " + std::string(RoundStyleName(style)));
    if (m_timeIsUp) return;
    // Stops ClockStep and keeps a second call from starting another final countdown.
    m_timeIsUp = true;
    if (kx_GameManager* manager = kx_GameManager::Instance())
        manager->OnGameTimeFinish(cause == RoundFinishCause::GameFinish || style == RoundStyle::OneMacht);
    if (!kx_RoomNetwork::OfflineMode())
        if (IVantorResumeScreen* screen = IVantorResumeScreen::Find()) screen->CollectData();
    const kx_GameData* data = kx_GameData::Instance();
    finalCountDown = data ? data->afterMatchCountdown : 10;
    if (kx_RoundFinishScreenBase* screen = kx_RoundFinishScreenBase::Instance()) screen->SetCountdown(finalCountDown);
    // The first tick comes after one second, so a count of 10 reaches FinishGame about ten seconds
    // later.
    InvokeRepeating("FinalCountdown", 1, 1);
    ShowCrosshair(false);
}

void kx_MatchTimeManager::FinalCountdown() {
    engine::Debug::Log("FinalCountdown");
    finalCountDown -= 1;
    if (kx_RoundFinishScreenBase* screen = kx_RoundFinishScreenBase::Instance()) screen->SetCountdown(finalCountDown);
    if (finalCountDown <= 0) {
        // The repeat is cancelled before FinishGame, which may start a new round; otherwise it
        // would go on ticking into it.
        CancelInvoke("FinalCountdown");
        const kx_GameData* data = kx_GameData::Instance();
        finalCountDown = data ? data->afterMatchCountdown : 10;
        FinishGame();
    }
}

void kx_MatchTimeManager::FinishGame() {
    engine::Debug::Log("FinishGame");
    kx_UtilityHelper::LockCursor(false);
    const RoundStyle style = CurrentRoundStyle();
    // Only Rounds plays on, with the default options: data is reset and the player is not
    // respawned directly. The other styles show the resume screen.
    if (style == RoundStyle::Rounds) {
        StartNewRound({});
        return;
    }
    if (IVantorResumeScreen* screen = IVantorResumeScreen::Find()) screen->Show();
}

void kx_MatchTimeManager::StartNewRound(NewRoundOptions options) {
    const kx_GameData* data = kx_GameData::Instance();
    kx_CountDownBase* countdown = kx_CountDownBase::Instance();
    if (data && data->useCountDownOnStart && countdown) {
        countdown->StartCountDown(false);
    } else {
        // The pause is lifted here only when the clock starts at once; after a countdown,
        // InitAfterCountdown lifts it.
        GetTime(true);
        IsPaused = false;
    }
    kx_GameManager* manager = kx_GameManager::Instance();
    if (!options.KeepData) {
        if (kx_RoomSettings* settings = kx_RoomSettings::Instance()) settings->ResetRoom();
        if (manager) manager->DestroyPlayer(true);
    }
    // ClockStep stands still while this is set, so the new round's time would not run without the
    // reset.
    m_timeIsUp = false;
    if (manager) {
        manager->GameFinish = false;
        manager->IsLocalPlaying = false;
    }
    kx_UtilityHelper::LockCursor(false);
    if (kx_KillCamBase* killCam = kx_KillCamBase::Instance()) killCam->SetActive(false);
    finalCountDown = data ? data->afterMatchCountdown : 10;
    if (const auto& room = Network().CurrentRoom(); room && kx_RoomNetwork::IsMasterClient()) {
        room->SetIsOpen(true);
        room->SetIsVisible(true);
    }
    if (options.RespawnPlayer && manager) manager->SpawnPlayer(LocalTeamProperty());
    if (!options.KeepData) {
        kx_HudEvents::onResetRound.Raise();
        if (kx_RoomSettings* settings = kx_RoomSettings::Instance(); settings && settings->AutoTeamSelection())
            settings->CheckAutoSpawn();
    }
}

// Room callbacks ---------------------------------------------------------------------

void kx_MatchTimeManager::OnMasterClientSwitched(const engine::net::PlayerPtr& newMaster) {
    const auto& local = Network().LocalPlayer();
    // Runs on every client, but only the one that has just become master goes on. If a countdown
    // was under way, it starts it again.
    if (!newMaster || !local || newMaster->actorNumber() != local->actorNumber()) return;
    if (m_timeState == RoomTimeState::Countdown)
        if (kx_CountDownBase* countdown = kx_CountDownBase::Instance()) countdown->StartCountDown(false);
}

void kx_MatchTimeManager::OnRoomPropertiesChange(const NetHashtable& changed) {
    // The master already holds the stamp it wrote. A changed round length alone does nothing here;
    // it is picked up when the next stamp arrives.
    if (changed.Contains(StartTimeKey) && !kx_RoomNetwork::IsMasterClient()) RemoteInit();
}

}  // namespace Vantor
