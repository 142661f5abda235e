/*
 * Turns flag messages into calls on the two flags and score changes into the end of the round. A
 * message passes from OnFlagEvent through FlagMessages::Read to Apply, which checks it against its
 * sender and the flag's present carrier before the flag is touched. Captures are counted apart
 * from this: the team scores come back through OnRoomPropertiesUpdate, and CheckScores compares
 * them with the goal. Awake must succeed first, since it registers the message handler and sets
 * isActive, without which the per-frame work and the handling of joining and leaving players do
 * nothing.
 */
#include "modes/ctf/kx_CaptureOfFlag.h"

#include <string>

#include "foundation/config/kx_Vantor.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/types/SceneSingleton.h"
#include "match/flow/MatchScreens.h"
#include "match/flow/kx_GameManager.h"
#include "match/flow/kx_MatchTimeManagerBase.h"
#include "match/room/kx_RoomSettings.h"
#include "modes/TeamScores.h"
#include "modes/ctf/kx_CaptureOfFlagUI.h"
#include "modes/ctf/kx_FlagPoint.h"
#include "platform/text/Format.h"
#include "player/kx_PlayerSettings.h"

namespace Vantor {

using GameModes::CaptureOfFlag::kx_CaptureOfFlagUI;
using engine::net::NetHashtable;

namespace {

thread_local engine::Ref<kx_CaptureOfFlag> t_instance;

// Returns void so that a handler can refuse a message and leave in one statement, "return
// Ignore(...)".
void Ignore(std::int32_t sender, const std::string& why) {
    engine::Debug::LogWarningFormat("Flag message from player {0} ignored: {1}.", sender, why);
}

// Compares with the master known at the moment of handling, not of sending. While no master is
// known the answer is false, so master-only messages are refused.
bool SenderIsMaster(std::int32_t sender) {
    const engine::net::PlayerPtr master = engine::net::Network().MasterClient();
    return master && master->actorNumber() == sender;
}

}  // namespace

kx_CaptureOfFlag* kx_CaptureOfFlag::Instance() { return FindCachedInScene(t_instance); }

void kx_CaptureOfFlag::Awake() {
    kx_NetworkHelper::Awake();
    // Claimed while the scene is built, so that the master's newcomer sync, which may arrive in
    // the first frame, finds the handler.
    if (!isConnected() || !engine::net::Network().InRoom()) return;
    engine::Debug::Log("Capture the Flag");
    kx_GameManager* manager = kx_GameManager::Instance();
    // In another game mode isActive stays false, so the flags are neither polled nor synced
    // although this component still exists in the scene.
    if (!manager || !manager->IsGameMode(GameMode::CTF, this)) {
        if (Content) Content->SetActive(false);
        if (kx_CaptureOfFlagUI* ui = kx_CaptureOfFlagUI::Instance()) ui->Hide();
        return;
    }
    if (Content) Content->SetActive(true);
    // The callback holds a Ref and tests it on each call, so an event delivered after this object
    // is gone does nothing.
    engine::Ref<kx_CaptureOfFlag> self(this);
    if (kx_RoomNetwork* network = kx_RoomNetwork::Instance())
        eventCallback_ = network->AddCallback(EventCodes::CaptureTheFlag, this, [self](const NetHashtable& d, std::int32_t sender) {
            if (self) self->OnFlagEvent(d, sender);
        });
    // Like the other team modes, the match starts at once; bots fill the free slots.
    manager->SetGameState(MatchState::Starting);
    if (kx_CaptureOfFlagUI* ui = kx_CaptureOfFlagUI::Instance()) ui->ShowUp();
    const auto& room = engine::net::Network().CurrentRoom();
    // The value set on the component is the fallback when the room has no goal property.
    CapturesToWin = room ? room->customProperties().ValueOr<std::int32_t>(PropertiesKeys::RoomGoal, CapturesToWin) : CapturesToWin;
    isActive = true;
}

void kx_CaptureOfFlag::Start() {
    if (isActive) StartCoroutine(CaptureChecks(), "CaptureChecks");
}

// Tried again each frame because a newcomer sync can name a carrier whose body does not exist on
// this machine yet.
void kx_CaptureOfFlag::Update() {
    if (!isActive) return;
    for (kx_FlagPoint* flag : {Team1Flag.get(), Team2Flag.get()})
        if (flag) flag->ResolvePendingCarrier();
}

// Runs until the coroutine is stopped. The wait must stay inside the loop: it is the one point
// where control goes back to the engine.
engine::Routine kx_CaptureOfFlag::CaptureChecks() {
    for (;;) {
        co_await engine::WaitForEndOfFrame{};
        for (kx_FlagPoint* flag : {Team1Flag.get(), Team2Flag.get()})
            if (flag) flag->HandleFlagCapture();
    }
}

void kx_CaptureOfFlag::OnDisable() {
    if (!isActive) return;
    if (kx_RoomNetwork* network = kx_RoomNetwork::Instance()) network->RemoveCallback(eventCallback_);
    eventCallback_ = 0;
}

// Any value but Team1 yields Team2's flag; messages get here with a team that Read has already
// limited to those two. The result is null when the scene has no such flag.
kx_FlagPoint* kx_CaptureOfFlag::GetFlag(Team team) const {
    return team == Team::Team1 ? Team1Flag.get() : Team2Flag.get();
}

Team kx_CaptureOfFlag::GetOppositeTeam(Team team) { return team == Team::Team1 ? Team::Team2 : Team::Team1; }

Team kx_CaptureOfFlag::GetWinnerTeam() const {
    return TeamScores::Leader();
}

bool kx_CaptureOfFlag::isLocalPlayerWinner() const { return GetWinnerTeam() == kx_Vantor::LocalPlayer::Team; }

// Neither the display nor the goal is handled here; both follow in OnRoomPropertiesUpdate once the
// changed score arrives.
void kx_CaptureOfFlag::OnLocalPoint(int /*points*/, Team team) {
    // A capture is one point, whatever the caller asks.
    TeamScores::AddPoint(team);
}

// Messages ----------------------------------------------------------------------------------

void kx_CaptureOfFlag::OnFlagEvent(const NetHashtable& data, std::int32_t sender) {
    std::string error;
    const std::optional<FlagMessages::Message> message = FlagMessages::Read(data, error);
    if (!message) return Ignore(sender, error);
    Apply(*message, sender);
}

void kx_CaptureOfFlag::Apply(const FlagMessages::Message& m, std::int32_t sender) {
    switch (m.cmd) {
        case FlagMessages::StateChange:
            return ApplyStateChange(m, sender);
        case FlagMessages::Drop: {
            kx_FlagPoint* flag = GetFlag(m.team);
            if (!flag) return;
            // PickedUpBy is used rather than CarrierActor because the carrier's body may already
            // be gone. If actor 4 took the flag and carrier_ is now false while State is still
            // PickUp, PickedUpBy gives 4 and CarrierActor gives 0, so the drop is accepted. The
            // test for 0 keeps "nobody" from matching a sender numbered 0.
            if (flag->PickedUpBy() == 0 || flag->PickedUpBy() != sender)
                return Ignore(sender, "a drop not from the flag's carrier");
            return flag->DropFlag(m.pos);
        }
        case FlagMessages::Return: {
            if (!SenderIsMaster(sender)) return Ignore(sender, "a return not from the master client");
            kx_FlagPoint* flag = GetFlag(m.team);
            // A flag picked up (or sent home) since its drop stays where it is.
            if (flag && flag->State == FlagState::Dropped) flag->SetFlagToOrigin();
            return;
        }
        case FlagMessages::Sync:
            if (!SenderIsMaster(sender)) return Ignore(sender, "a newcomer sync not from the master client");
            return ApplySync(m);
        default:
            engine::Debug::Log("Not defined command: " + std::to_string(m.cmd));
    }
}

void kx_CaptureOfFlag::ApplyStateChange(const FlagMessages::Message& m, std::int32_t sender) {
    kx_FlagPoint* flag = GetFlag(m.team);
    if (!flag) return;
    switch (m.state) {
        case FlagState::InHome:
            if (!SenderIsMaster(sender)) return Ignore(sender, "a flag sent home not by the master client");
            // m.player is the player named by the master and may differ from the sender, so the
            // two are not compared here.
            return flag->Recover(m.player);
        case FlagState::PickUp:
            if (m.player != sender) return Ignore(sender, "a pickup naming another player");
            return flag->OnPickup(m.player, m.viewID);
        case FlagState::Captured:
            // Stricter than a drop: CarrierActor is 0 without a present carrier, so a player whose
            // body is gone can still drop the flag but not capture with it.
            if (flag->CarrierActor() == 0 || flag->CarrierActor() != sender || m.player != sender)
                return Ignore(sender, "a capture not from the flag's carrier");
            return flag->OnCapture(m.player);
        case FlagState::Dropped:
            if (flag->PickedUpBy() == 0 || flag->PickedUpBy() != sender)
                return Ignore(sender, "a drop not from the flag's carrier");
            // Changes the state alone; a position comes with the separate Drop command.
            flag->State = FlagState::Dropped;
            return;
    }
}

// Writes the states directly instead of going through OnPickup or Recover, as a newcomer is
// catching up and not witnessing the event. With team 1 at PickUp and carrier view 2001, flag 1
// becomes PickUp and keeps 2001 pending until ResolvePendingCarrier finds it.
void kx_CaptureOfFlag::ApplySync(const FlagMessages::Message& m) {
    const std::pair<kx_FlagPoint*, std::optional<std::int32_t>> flags[] = {{Team1Flag.get(), m.team1Carrier},
                                                                          {Team2Flag.get(), m.team2Carrier}};
    const FlagState states[] = {m.team1State, m.team2State};
    for (int i = 0; i < 2; ++i) {
        kx_FlagPoint* flag = flags[i].first;
        if (!flag) continue;
        flag->State = states[i];
        if (states[i] == FlagState::PickUp && flags[i].second) flag->AwaitCarrier(*flags[i].second);
    }
}

void kx_CaptureOfFlag::OnOtherPlayerEnter(const engine::net::PlayerPtr& player) {
    // One machine answers, the master; otherwise the newcomer would get a sync from each player in
    // the room.
    if (!isActive || !player || !kx_RoomNetwork::IsMasterClient()) return;
    // View id 0 means no carrier and is sent as an absent value, so the receiver does not wait for
    // a view that cannot appear.
    const auto carrier = [](const kx_FlagPoint* flag) -> std::optional<std::int32_t> {
        if (!flag || flag->State != FlagState::PickUp || !flag->CarrierViewID()) return std::nullopt;
        return flag->CarrierViewID();
    };
    const kx_FlagPoint* f1 = Team1Flag.get();
    const kx_FlagPoint* f2 = Team2Flag.get();
    const NetHashtable sync = FlagMessages::SyncMessage(f1 ? f1->State : FlagState::InHome, f2 ? f2->State : FlagState::InHome,
                                                        carrier(f1), carrier(f2));
    if (kx_RoomNetwork* network = kx_RoomNetwork::Instance())
        network->SendDataOverNetworkToPlayer(EventCodes::CaptureTheFlag, sync, player);
}

// Needs no message, because each machine sees the departure and resets its own copy. PickedUpBy
// also covers a carrier whose body vanished before he left.
void kx_CaptureOfFlag::OnOtherPlayerLeave(const engine::net::PlayerPtr& player) {
    if (!isActive || !player) return;
    // A carrier who leaves takes no flag along: it goes home on every machine.
    for (kx_FlagPoint* flag : {Team1Flag.get(), Team2Flag.get()})
        if (flag && flag->PickedUpBy() == player->actorNumber()) flag->SetFlagToOrigin();
}

// Scores and the end ------------------------------------------------------------------------

void kx_CaptureOfFlag::OnRoomPropertiesUpdate(const NetHashtable& changed) {
    // Room properties change for many reasons; the rest is skipped unless a team score is among
    // them. Both totals are then read afresh, since a change may hold just one team's.
    if (!TeamScores::Touched(changed)) return;
    int team1 = 0, team2 = 0;
    TeamScores::Read(team1, team2);
    CheckScores(team1, team2);
}

void kx_CaptureOfFlag::CheckScores(int team1, int team2) {
    if (kx_CaptureOfFlagUI* ui = kx_CaptureOfFlagUI::Instance()) ui->SetScores(team1, team2);
    const kx_RoomSettings* settings = kx_RoomSettings::Instance();
    // The display is already updated by now, but the round cannot end before the room's settings
    // have been fetched. With a goal of 3, scores of 2 and 3 finish it, while 2 and 2 play on.
    if (!settings || !settings->RoomInfoFetched) return;
    // A room without a goal (0) plays to the time limit.
    if (CapturesToWin > 0 && (team1 >= CapturesToWin || team2 >= CapturesToWin))
        if (kx_MatchTimeManagerBase* timer = kx_MatchTimeManagerBase::Instance())
            timer->FinishRound(kx_MatchTimeManagerBase::RoundFinishCause::GameModeLogic);
}

// Runs for a reached goal and for time-up alike, so the winner is taken from the scores and not
// from the cause; Team::None selects the text for no winner.
void kx_CaptureOfFlag::OnFinishTime(bool /*gameOver*/) {
    const Team winner = GetWinnerTeam();
    const std::string text =
        winner == Team::None ? std::string(kx_GameTexts::NoOneWonName) : kx_Extensions::GetTeamName(winner);
    if (kx_RoundFinishScreenBase* screen = kx_RoundFinishScreenBase::Instance()) screen->Show(text, false);
}

}  // namespace Vantor
