/*
 * Runs the passenger seats of one vehicle: offering a seat, sitting the local player down, getting
 * it out, and repeating on this client what other players do. A trigger sets seatTrigger, the
 * interact key or an intent call turns that offer into LocalEnterInSeat, and SyncSeatState tells
 * the room. Messages come back through OnSeatStateChange, which checks them, to ApplySeatChange,
 * which settles conflicts and moves the copies. The local player acts at once and does not wait
 * for the server, so enterPending_ marks an enter whose order is still open and which may have to
 * be taken back. CurrentSeatID is the local player's own seat, while seatTrigger is merely the
 * seat on offer.
 */
#include "vehicles/seats/kx_VehicleSeats.h"

#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/VantorPlayer.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomCallbacks.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkView.h"
#include "player/input/kx_GameInput.h"
#include "player/kx_PlayerReferences.h"
#include "player/thirdperson/kx_PlayerCameraSwitcher.h"
#include "vehicles/camera/kx_VehicleCamera.h"
#include "vehicles/kx_VehicleManager.h"
#include "vehicles/seats/kx_PlayerVehicle.h"
#include "vehicles/seats/kx_VehicleEvents.h"
#include "vehicles/seats/kx_VehicleSeatTrigger.h"
#include "vehicles/seats/kx_VehicleSettings.h"
#include "vehicles/seats/kx_VehicleTriggersManager.h"
#include "vehicles/seats/kx_VehicleUI.h"

namespace Vantor::Runtime::Vehicles {

using engine::net::MessageInfo;
using engine::net::NetHashtable;
using engine::net::NetValue;
using LocalVehicleState = Internal::Vehicles::LocalVehicleState;
using VehicleCall = Internal::Vehicles::VehicleCall;

namespace {
// Null while the local player has no hub. LocalEnterInSeat and LocalExitSeat then skip the body
// and still update the seat and its state.
kx_PlayerVehicle* LocalPlayerVehicle() {
    kx_PlayerReferences* hub = kx_Vantor::LocalPlayerReferences();
    return hub ? hub->PlayerVehicle() : nullptr;
}
}  // namespace

kx_VehicleManager* kx_VehicleSeats::Manager() {
    if (!manager_) manager_ = GetComponent<kx_VehicleManager>();
    return manager_.get();
}

kx_VehicleSeats::VehicleSeat* kx_VehicleSeats::CurrentSeat() {
    return IsValidSeat(CurrentSeatID) ? &seats[static_cast<std::size_t>(CurrentSeatID)] : nullptr;
}

void kx_VehicleSeats::Awake() {
    kx_Behaviour::Awake();
    // The callbacks capture a raw this, so OnDestroy has to remove each of the four again under
    // the same owner key.
    kx_EventHandler::onLocalPlayerDeath.Add(this, [this] { OnLocalPlayerDeath(); });
    kx_EventHandler::onRemotePlayerDeath.Add(this, [this](const std::shared_ptr<VantorPlayer>& a) { OnRemotePlayerDeath(a); });
    kx_RoomCallbacks::PlayerLeftRoom.Add(this, [this](const engine::net::PlayerPtr& p) { OnNetworkPlayerDisconnected(p); });
    kx_RoomCallbacks::PlayerEnteredRoom.Add(this, [this](const engine::net::PlayerPtr& p) { OnNetworkPlayerConnected(p); });
}

void kx_VehicleSeats::OnDestroy() {
    kx_EventHandler::onLocalPlayerDeath.RemoveAll(this);
    kx_EventHandler::onRemotePlayerDeath.RemoveAll(this);
    kx_RoomCallbacks::PlayerLeftRoom.RemoveAll(this);
    kx_RoomCallbacks::PlayerEnteredRoom.RemoveAll(this);
    kx_Behaviour::OnDestroy();
}

// Being const, this reads the cached manager without looking it up, and says no until Manager()
// has filled the cache. OnLocalTrigger calls Manager() first for that reason.
bool kx_VehicleSeats::IsOnDriverTrigger() const {
    const kx_VehicleManager* manager = manager_.get();
    return manager && manager->IsDriverTrigger();
}

void kx_VehicleSeats::OnUpdate() {
    kx_VehicleManager* manager = Manager();
    if (!manager) return;
    // One press does one thing: with a seat on offer it enters, and without one it gets a seated
    // passenger out. Entering clears the offer, so the next press leaves.
    if (seatTrigger == -1) {
        if (manager->localVehicleState == LocalVehicleState::PlayerInPassenger && kx_GameInput::Interact(GameInputType::Down))
            LocalExitSeat();
    } else if (kx_GameInput::Interact(GameInputType::Down)) {
        LocalEnterInSeat(seatTrigger);
    }
}

void kx_VehicleSeats::OnLocalTrigger(bool playerIn, int seatID, kx_VehicleSeatTrigger* trigger) {
    kx_VehicleManager* manager = Manager();
    if (!manager || !IsValidSeat(seatID)) return;
    if (playerIn) {
        // A taken seat is not offered, and the driver trigger wins when the player stands in both.
        if (seats[static_cast<std::size_t>(seatID)].isUtilized || IsOnDriverTrigger()) return;
        seatTrigger = seatID;
        manager->CurrentTrigger = trigger;
        if (kx_VehicleUI* ui = kx_VehicleUI::Instance()) ui->ShowEnterUI(true, manager, seatID);
        return;
    }
    // Only the trigger behind the current offer can end it. If the player steps from trigger A
    // into an overlapping trigger B, the later leave of A must not remove the offer of B.
    if (manager->CurrentTrigger.get() != trigger) return;
    ReleaseSeatTrigger();
}

// Drops the offer in all three places that know of it: this component, the manager and the prompt.
void kx_VehicleSeats::ReleaseSeatTrigger() {
    seatTrigger = -1;
    if (kx_VehicleManager* manager = Manager()) manager->CurrentTrigger = nullptr;
    if (kx_VehicleUI* ui = kx_VehicleUI::Instance()) ui->ShowEnterUI(false, nullptr, -1);
}

// Takes the same path as the interact key, without reading input.
void kx_VehicleSeats::IntentToEnterInSeat() {
    if (seatTrigger != -1) LocalEnterInSeat(seatTrigger);
}

void kx_VehicleSeats::IntentToExitSeat() {
    kx_VehicleManager* manager = Manager();
    if (manager && manager->localVehicleState == LocalVehicleState::PlayerInPassenger) LocalExitSeat();
}

void kx_VehicleSeats::LocalEnterInSeat(int seatID) {
    kx_VehicleManager* manager = Manager();
    if (!manager || manager->IsLocalPlayerInside() || !IsValidSeat(seatID)) return;
    VehicleSeat& seat = seats[static_cast<std::size_t>(seatID)];
    // Someone else sat down first (the prompt was shown before).
    if (seat.isUtilized) return;
    CurrentSeatID = seatID;
    // Marked here as well as in SitPlayer, so the seat counts as taken even when there is no
    // player component to seat.
    seat.isUtilized = true;
    seatTrigger = -1;
    manager->CurrentTrigger = nullptr;
    if (kx_VehicleTriggersManager* triggers = manager->TriggerManager()) triggers->SetActive(false, false);
    manager->localVehicleState = LocalVehicleState::PlayerInPassenger;
    kx_PlayerReferences* hub = kx_Vantor::LocalPlayerReferences();
    // The switch to first person comes before LocalEnterInVehicle, which picks the seated
    // position, view clamp and crosshair by the current view. wasThirdPerson makes LocalExitSeat
    // switch back.
    if (kx_VehicleSettings::IsThirdPerson() && kx_VehicleSettings::Instance().forceFPModeForPassengers) {
        wasThirdPerson = true;
        if (auto* switcher = hub ? hub->GetComponent<kx_PlayerCameraSwitcher>() : nullptr)
            switcher->SetViewMode(MPlayerViewMode::FirstPerson);
    }
    if (kx_PlayerVehicle* player = LocalPlayerVehicle()) player->LocalEnterInVehicle(manager, seat);
    // A first-person passenger who can shoot keeps its own camera; the others ride with the
    // vehicle camera.
    if (!seat.PlayerCanShoot || kx_VehicleSettings::IsThirdPerson())
        if (kx_VehicleCamera* camera = kx_VehicleCamera::Instance())
            camera->SetCarTarget(manager->transform(), hub ? hub->PlayerCameraTransform() : nullptr);
    kx_VehicleEvents::DispatchLocalEnterInVehicle(manager);
    // Set until the server's echo of this enter arrives. Meanwhile another player's enter for the
    // same seat can still win in ApplySeatChange.
    enterPending_ = true;
    SyncSeatState(true);
}

// With statesOnly the player's body and components are left alone and just the seat's record is
// cleared; the camera, events, message and triggers are handled as usual. Without a current seat
// nothing happens, so a second call is harmless.
void kx_VehicleSeats::LocalExitSeat(bool statesOnly) {
    kx_VehicleManager* manager = Manager();
    VehicleSeat* seat = CurrentSeat();
    if (!manager || !seat) return;
    enterPending_ = false;
    manager->localVehicleState = LocalVehicleState::Idle;
    if (!statesOnly)
        if (kx_PlayerVehicle* player = LocalPlayerVehicle()) player->LocalExitVehicle(manager, *seat);
    if (statesOnly) {
        seat->PlayerInSeat = nullptr;
        seat->PlayerInSeatActorNumber = -1;
    }
    // Restored after LocalExitVehicle, whose clean-up depends on the view used during the ride.
    if (wasThirdPerson && kx_Vantor::LocalPlayerReferences()) {
        wasThirdPerson = false;
        if (auto* switcher = kx_Vantor::LocalPlayerReferences()->GetComponent<kx_PlayerCameraSwitcher>())
            switcher->SetViewMode(MPlayerViewMode::ThirdPerson);
    }
    seat->isUtilized = false;
    if (kx_VehicleCamera* camera = kx_VehicleCamera::Instance()) camera->Disable();
    kx_VehicleEvents::DispatchLocalExitVehicle(manager);
    // The message carries CurrentSeatID, so it must go out before the reset at the end; otherwise
    // it would name -1 instead of the seat just left.
    SyncSeatState(false);
    if (kx_VehicleTriggersManager* triggers = manager->TriggerManager()) triggers->SetActive(true, false);
    CurrentSeatID = -1;
}

// Sends nothing outside a room or without a network view. A leave goes to the others only, as the
// sender has already applied it.
void kx_VehicleSeats::SyncSeatState(bool enter) {
    kx_VehicleManager* manager = Manager();
    engine::net::NetworkView* view = manager ? manager->GetComponent<engine::net::NetworkView>() : nullptr;
    if (!view || !engine::net::Network().CurrentRoom()) return;
    const NetHashtable data{{"seatID", NetValue(static_cast<std::int32_t>(CurrentSeatID))},
                            {"enter", NetValue(enter)},
                            {"viewID", NetValue(static_cast<std::int32_t>(kx_Vantor::LocalPlayer::ViewID()))}};
    // An enter reaches its sender too: the server's order settles two players taking one seat at once.
    view->RPC(kx_VehicleManager::VEHICLE_RPC_NAME, enter ? engine::net::RpcTarget::AllViaServer : engine::net::RpcTarget::Others,
              static_cast<std::int32_t>(VehicleCall::SeatChange), data);
}

void kx_VehicleSeats::OnSeatStateChange(const NetHashtable& data, const MessageInfo& info) {
    // Message content comes from another client, so each value is checked for presence and type
    // before it is read, and the seat number before it is used as an index.
    const NetValue* seatValue = data.Find("seatID");
    const NetValue* enterValue = data.Find("enter");
    const NetValue* viewValue = data.Find("viewID");
    const std::int32_t* seatID = seatValue ? seatValue->Get<std::int32_t>() : nullptr;
    const bool* enter = enterValue ? enterValue->Get<bool>() : nullptr;
    const std::int32_t* viewID = viewValue ? viewValue->Get<std::int32_t>() : nullptr;
    if (!seatID || !enter || !viewID) {
        engine::Debug::LogWarning("Ignored a seat change of " + gameObject()->name() +
                                  ": \"seatID\", \"enter\" or \"viewID\" is missing or mistyped");
        return;
    }
    if (!IsValidSeat(*seatID)) {
        engine::Debug::LogWarningFormat("Ignored a seat change of {0}: it has no seat {1}", gameObject()->name(), *seatID);
        return;
    }
    // A player changes its own seat; the master tells a newcomer who sits where.
    const bool own = kx_VehicleManager::IsSendersView(*viewID, info);
    if (!own && !kx_VehicleManager::FromMaster(info)) {
        engine::Debug::LogWarningFormat("Ignored a seat change of {0} naming view {1}, which is not its sender's ({2})",
                                        gameObject()->name(), *viewID, info.senderActor);
        return;
    }
    // A master's message about its own seat also counts as own and is applied without the newcomer
    // delay.
    if (own) {
        // The sender changed its seat before sending, so its echo must not seat it a second time.
        // If a rival's enter came first, LocalExitSeat has already set CurrentSeatID to -1 and the
        // echo no longer matches.
        const engine::net::PlayerPtr& local = engine::net::Network().LocalPlayer();
        if (local && info.senderActor == local->actorNumber()) {
            // The own enter's echo: the seat holds unless another player's enter came first.
            if (*enter && *seatID == CurrentSeatID) enterPending_ = false;
            return;
        }
        ApplySeatChange(*seatID, *enter, *viewID);
        return;
    }
    // The newcomer's seat list is applied with its vehicle state, once the room's players are listed.
    const int seat = *seatID, view = *viewID;
    const bool in = *enter;
    kx_Extensions::InvokeAfter(this, kx_VehicleManager::kNewcomerDelay, [this, seat, in, view] { ApplySeatChange(seat, in, view); });
}

// Example with A and B both taking seat 2, where the server orders B before A. On A's client B's
// enter arrives while enterPending_ is set, so A gets out and B sits down. On B's client its own
// echo has cleared enterPending_, so A's enter is ignored. Other clients seat B and ignore both
// A's enter and A's later leave, because the seat holds B's number.
void kx_VehicleSeats::ApplySeatChange(int seatID, bool enter, int viewID, bool mayWait) {
    if (!IsValidSeat(seatID)) return;
    VehicleSeat& seat = seats[static_cast<std::size_t>(seatID)];
    kx_PlayerVehicle* player = kx_VehicleManager::FindPlayerVehicle(viewID, !(enter && mayWait));
    if (!player && enter && mayWait) {
        // The occupant's copy is not listed yet (a newcomer hears of the seats with the room's players):
        // the seat is taken now, its occupant sits down once listed.
        if (!seat.isUtilized) seat.isUtilized = true;
        // The seat is as good as taken from here on, so an offer of it to the local player ends
        // without waiting for the occupant.
        if (seatTrigger == seatID) ReleaseSeatTrigger();
        // The retry passes false for mayWait, so it happens once: if the player is still not
        // found, the seat simply stays taken. It looks the seat up again by index when it runs.
        kx_Extensions::InvokeAfter(this, kx_VehicleManager::kNewcomerDelay, [this, seatID, viewID] {
            // Unless the seat was left (or someone else sat down) meanwhile.
            const VehicleSeat& waiting = seats[static_cast<std::size_t>(seatID)];
            if (waiting.isUtilized && waiting.PlayerInSeatActorNumber == -1) ApplySeatChange(seatID, true, viewID, false);
        });
        return;
    }
    const kx_PlayerReferences* hub = player ? player->References() : nullptr;
    // Stays -1 when no player was found, which never equals the number of a recorded occupant, so
    // such a message cannot free that occupant's seat.
    const std::int32_t actor = hub ? hub->ActorNumber() : -1;
    // A seat holds its first occupant: a later enter, and a leave of someone who never sat there, change nothing.
    if (seat.isUtilized && seat.PlayerInSeatActorNumber != -1 && seat.PlayerInSeatActorNumber != actor) {
        const engine::net::PlayerPtr& local = engine::net::Network().LocalPlayer();
        // The seat number is compared too, so that only the seat the local player currently sits
        // in as a passenger can be given up.
        const bool localHolds = local && seat.PlayerInSeatActorNumber == local->actorNumber() && seatID == CurrentSeatID;
        if (!(enter && localHolds && enterPending_)) {
            if (enter)
                engine::Debug::LogFormat("{0} keeps the occupant of seat {1}; the later enter of {2} is ignored",
                                         gameObject()->name(), seatID, actor);
            return;
        }
        // Another player's enter reached the server first: the local player gets out again.
        engine::Debug::LogFormat("Seat {0} of {1} was taken first by {2}: the local player gets out", seatID,
                                 gameObject()->name(), actor);
        // Must run before the lines below: it clears the occupant and sets isUtilized to false,
        // after which the winner's enter marks the seat again and fills it.
        LocalExitSeat();
    }
    // A leave also frees a seat that was merely reserved for a player not found yet, and the
    // waiting retry then sees isUtilized false and drops out.
    seat.isUtilized = enter;
    // The seat the local player was offered is taken now: the offer ends.
    if (enter && seatTrigger == seatID) ReleaseSeatTrigger();
    if (!player) return;
    if (enter)
        player->RemoteEnterInVehicle(Manager(), seat);
    else
        player->RemoteExitVehicle(Manager(), seat);
}

// A dying passenger gets out through the normal exit, so the other clients are told as well. The
// offer is dropped even for a player who was just standing at a seat.
void kx_VehicleSeats::OnLocalPlayerDeath() {
    kx_VehicleManager* manager = Manager();
    if (manager && manager->localVehicleState == LocalVehicleState::PlayerInPassenger) {
        LocalExitSeat();
        manager->CurrentTrigger = nullptr;
    }
    seatTrigger = -1;
}

void kx_VehicleSeats::OnRemotePlayerDeath(const std::shared_ptr<VantorPlayer>& actor) {
    if (!actor) return;
    const engine::net::NetworkView* view = actor->ActorView();
    // Without a view the number is -1, which IsPlayerInSeat rejects, so empty seats do not match.
    const std::int32_t actorNumber = view ? view->ownerActorNr() : -1;
    for (VehicleSeat& seat : seats)
        if (seat.IsPlayerInSeat(actorNumber)) {
            seat.GetPlayerOut(actor->Actor.get());
            break;
        }
}

void kx_VehicleSeats::OnNetworkPlayerDisconnected(const engine::net::PlayerPtr& player) {
    if (!player) return;
    // The null body means that only the seat's record is cleared; no transform is touched.
    for (VehicleSeat& seat : seats)
        if (seat.IsPlayerInSeat(player->actorNumber())) seat.GetPlayerOut(nullptr);
}

void kx_VehicleSeats::OnNetworkPlayerConnected(const engine::net::PlayerPtr& player) {
    // Only the master answers, so a newcomer gets one list and not one from each client.
    if (!player || !engine::net::Network().IsMasterClient()) return;
    kx_VehicleManager* manager = Manager();
    engine::net::NetworkView* view = manager ? manager->GetComponent<engine::net::NetworkView>() : nullptr;
    if (!view) return;
    // Sends one enter message per occupied seat, addressed to the newcomer alone. Seats reserved
    // for a player not yet seated have no PlayerInSeat and are skipped, as there is no view ID to
    // name.
    for (std::size_t i = 0; i < seats.size(); ++i) {
        kx_PlayerVehicle* occupant = seats[i].PlayerInSeat.get();
        kx_PlayerReferences* hub = occupant ? occupant->References() : nullptr;
        if (!hub) continue;
        const NetHashtable data{{"seatID", NetValue(static_cast<std::int32_t>(i))},
                                {"enter", NetValue(true)},
                                {"viewID", NetValue(static_cast<std::int32_t>(hub->ViewID()))}};
        view->RPC(kx_VehicleManager::VEHICLE_RPC_NAME, player, static_cast<std::int32_t>(VehicleCall::SeatChange), data);
    }
}

}  // namespace Vantor::Runtime::Vehicles
