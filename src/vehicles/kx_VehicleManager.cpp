/*
 * Moves a vehicle between idle, driven here and driven elsewhere, keeping vehicleState (the
 * vehicle's use) apart from localVehicleState (the local player's relation to it). Awake must run
 * first: it finds the network view and hooks up the room events and the remote call. Local input
 * goes through OnUpdate to EnterInVehicle or ExitVehicle, which change the states at once and tell
 * the other machines through SyncDriverState; there VehicleRpc passes the message to
 * OnDriverStateChange. While driving, OnFixedUpdate copies the model's input into Acceleration,
 * Steering and Velocity, and OnSerializeView carries them to the other machines.
 */
#include "vehicles/kx_VehicleManager.h"

#include <algorithm>
#include <cmath>

#include "foundation/config/kx_Vantor.h"
#include "foundation/net/VantorPlayer.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomCallbacks.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "match/flow/kx_GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/net/NetStream.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/input/kx_GameInput.h"
#include "player/kx_PlayerReferences.h"
#include "vehicles/camera/kx_VehicleCamera.h"
#include "vehicles/kx_Vehicle.h"
#include "vehicles/kx_VehicleHealth.h"
#include "vehicles/seats/kx_PlayerVehicle.h"
#include "vehicles/seats/kx_VehicleEvents.h"
#include "vehicles/seats/kx_VehicleSeatTrigger.h"
#include "vehicles/seats/kx_VehicleSeats.h"
#include "vehicles/seats/kx_VehicleTriggersManager.h"
#include "vehicles/seats/kx_VehicleUI.h"

namespace Vantor::Runtime::Vehicles {

using engine::net::MessageInfo;
using engine::net::NetHashtable;
using engine::net::NetValue;

namespace {

bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

kx_PlayerReferences* LocalHub() { return kx_Vantor::LocalPlayerReferences(); }

}  // namespace

// ---- look-ups ---------------------------------------------------------------------------------

bool kx_VehicleManager::FromMaster(const MessageInfo& info) {
    // With no master client known, the answer is false, so master-only calls are refused rather
    // than let through.
    const auto master = engine::net::Network().MasterClient();
    return master && info.senderActor == master->actorNumber();
}

bool kx_VehicleManager::IsSendersView(std::int32_t viewID, const MessageInfo& info) {
    // View ids below 1000 divide to 0, so without this test a call with sender 0 would match them.
    // For sender 3, view 3001 gives 3 and goes on to the owner check, while view 2001 gives 2 and
    // is refused.
    if (info.senderActor <= 0) return false;
    // A player's views carry its actor number in their thousands; the view (when this machine
    // has it) must be that player's too.
    if (viewID / 1000 != info.senderActor) return false;
    const engine::net::NetworkView* view = kx_NetworkHelper::FindPlayerView(viewID);
    return !view || view->ownerActorNr() == info.senderActor;
}

// Goes from the view id to the listed actor, from there to its body in the scene, and then to the
// player's vehicle part. Any link can be missing, for instance when a player is listed but has no
// body yet, so callers must handle null.
kx_PlayerVehicle* kx_VehicleManager::FindPlayerVehicle(std::int32_t viewID, bool warn) {
    kx_GameManager* game = kx_GameManager::Instance();
    const std::shared_ptr<VantorPlayer> actor = game ? game->GetVantorActor(viewID) : nullptr;
    if (!actor) {
        if (warn) engine::Debug::LogWarningFormat("Actor {0} is not listed.", viewID);
        return nullptr;
    }
    engine::Transform* body = actor->Actor.get();
    kx_PlayerReferences* hub = body ? body->GetComponent<kx_PlayerReferences>() : nullptr;
    kx_PlayerVehicle* player = hub ? hub->PlayerVehicle() : nullptr;
    if (!player) {
        if (warn) engine::Debug::LogWarningFormat("Actor {0} could not be found in the scene.", viewID);
        return nullptr;
    }
    return player;
}

// The children are searched once, inactive ones included, and the list is kept. A collider added
// to the vehicle after the first call is not in it.
const std::vector<engine::Ref<engine::Collider>>& kx_VehicleManager::AllColliders() {
    if (!collidersLooked_) {
        collidersLooked_ = true;
        for (auto* c : GetComponentsInChildren<engine::Collider>(true)) allColliders_.emplace_back(c);
    }
    return allColliders_;
}

// One search fills the health, seats and triggers together, which is why VehicleSeats and
// TriggerManager call this and ignore its result. The flag is set even if a part is not found, so
// a missing part stays null and is not searched for again.
kx_VehicleHealth* kx_VehicleManager::VehicleHealth() {
    if (!lookedUp_) {
        lookedUp_ = true;
        health_ = GetComponent<kx_VehicleHealth>();
        seats_ = GetComponent<kx_VehicleSeats>();
        triggers_ = GetComponentInChildren<kx_VehicleTriggersManager>(true);
    }
    return health_.get();
}

kx_VehicleSeats* kx_VehicleManager::VehicleSeats() {
    VehicleHealth();
    return seats_.get();
}

kx_VehicleTriggersManager* kx_VehicleManager::TriggerManager() {
    VehicleHealth();
    return triggers_.get();
}

// Counts a passenger as well as the driver; code that concerns the driver seat alone compares with
// PlayerIn instead.
bool kx_VehicleManager::IsLocalPlayerInside() const {
    return localVehicleState == LocalVehicleState::PlayerIn || localVehicleState == LocalVehicleState::PlayerInPassenger;
}

bool kx_VehicleManager::IsVehicleUsed() const {
    return vehicleState == VehicleState::UseByLocal || vehicleState == VehicleState::UseByRemote;
}

bool kx_VehicleManager::IsDriverTrigger() const {
    const kx_VehicleSeatTrigger* trigger = CurrentTrigger.get();
    return trigger && trigger->seatTarget == kx_VehicleSeatTrigger::TriggerTarget::Driver;
}

std::int32_t kx_VehicleManager::DriverActor() const {
    const kx_PlayerReferences* hub = DriverPlayer.get();
    return hub ? hub->ActorNumber() : 0;
}

// ---- creation ---------------------------------------------------------------------------------

void kx_VehicleManager::Awake() {
    kx_Behaviour::Awake();
    view_ = GetComponent<engine::net::NetworkView>();
    // The driving scripts stay off until EnterInVehicle turns them on, so a vehicle nobody drives
    // here does not react to local controls through them.
    SetActiveVehicleObjects(false);
    // The handlers capture this and are registered under it as their key. OnDestroy removes them
    // by the same key; a handler left behind would be called on a destroyed object.
    kx_RoomCallbacks::PlayerEnteredRoom.Add(this, [this](const engine::net::PlayerPtr& p) { OnNetworkPlayerConnected(p); });
    kx_RoomCallbacks::PlayerLeftRoom.Add(this, [this](const engine::net::PlayerPtr& p) { OnNetworkPlayerDisconnected(p); });
    kx_RoomCallbacks::PlayerPropertiesUpdate.Add(
        this, [this](const engine::net::PlayerPtr& p, const NetHashtable& changed) { OnPlayerPropertiesUpdate(p, changed); });
    kx_EventHandler::onLocalPlayerDeath.Add(this, [this] { OnLocalPlayerDeath(); });
    kx_EventHandler::onLocalPlayerSpawn.Add(this, [this] { OnLocalPlayerSpawm(); });
    if (engine::net::Network().IsMasterClient()) TakeOwnershipOfThisVehicle();
    // The starting pose is taken once, so a repeated Awake does not replace it with wherever the
    // vehicle stands by then. SetVehicleToOrigin puts the vehicle back there.
    if (!defaultValuesFetched) {
        defaultValuesFetched = true;
        spawnPosition = transform()->position();
        spawnRotation = transform()->eulerAngles();
    }
    if (engine::net::NetworkView* view = view_.get()) {
        // Being observed is what brings the view's state stream to OnSerializeView. The test keeps
        // this object from being listed twice when the view already has it.
        if (!view->IsObserved(this)) view->AddObserved(this);
        view->RegisterRpc(this, VEHICLE_RPC_NAME, [this](const engine::net::NetArray& args, const MessageInfo& info) {
            // Both arguments are fetched as pointers that are null when absent or of another type,
            // so nothing is dereferenced until the count and both types are known to fit.
            const std::int32_t* type = args.At(0) ? args.At(0)->Get<std::int32_t>() : nullptr;
            const NetHashtable* data = args.At(1) ? args.At(1)->Get<NetHashtable>() : nullptr;
            if (args.size() != 2 || !type || !data) {
                engine::Debug::LogWarning("Ignored a malformed \"VehicleRpc\" call on " + gameObject()->name());
                return;
            }
            VehicleRpc(*type, *data, info);
        });
    } else {
        engine::Debug::LogWarning(gameObject()->name() + " has no network view: it cannot be driven in a room.");
    }
    rigidbody = GetComponent<engine::Rigidbody>();
}

void kx_VehicleManager::OnDestroy() {
    kx_RoomCallbacks::PlayerEnteredRoom.RemoveAll(this);
    kx_RoomCallbacks::PlayerLeftRoom.RemoveAll(this);
    kx_RoomCallbacks::PlayerPropertiesUpdate.RemoveAll(this);
    kx_EventHandler::onLocalPlayerDeath.RemoveAll(this);
    kx_EventHandler::onLocalPlayerSpawn.RemoveAll(this);
    kx_Behaviour::OnDestroy();
}

// Does nothing without a view or a local player, and sends no request when the local player
// already owns the view.
void kx_VehicleManager::TakeOwnershipOfThisVehicle() {
    engine::net::NetworkView* view = view_.get();
    const engine::net::PlayerPtr& local = engine::net::Network().LocalPlayer();
    if (!view || !local) return;
    if (view->ownerActorNr() == 0 || view->ownerActorNr() != local->actorNumber()) view->RequestOwnership();
}

void kx_VehicleManager::SetActiveVehicleObjects(bool active) {
    for (const auto& script : vehicleScripts)
        if (engine::Behaviour* b = script.get()) b->SetEnabled(active);
}

// Works on the list AllColliders keeps, so the two must agree on what belongs to the vehicle;
// entries that are null are skipped.
void kx_VehicleManager::SetCollidersEnable(bool enable) {
    for (const auto& c : AllColliders())
        if (engine::Collider* collider = c.get()) collider->SetEnabled(enable);
}

void kx_VehicleManager::SetVehicleToOrigin() {
    transform()->SetPositionAndRotation(spawnPosition, engine::Quaternion::Euler(spawnRotation));
}

// Null, parts without the IVehicleUpdate interface and parts already listed are dropped. A
// duplicate would have its update methods run twice per frame.
void kx_VehicleManager::AddUpdateComponent(engine::Component* part) {
    if (!part || !dynamic_cast<IVehicleUpdate*>(part)) return;
    for (const auto& ref : updateVehicleComponents)
        if (ref.get() == part) return;
    updateVehicleComponents.emplace_back(part);
}

void kx_VehicleManager::AddToUpdateList(kx_PlayerVehicle* player) {
    if (player && !InUpdateList(player)) UpdateList.emplace_back(player);
}

void kx_VehicleManager::RemoveFromUpdateList(kx_PlayerVehicle* player) {
    std::erase_if(UpdateList, [player](const engine::Ref<kx_PlayerVehicle>& r) { return r.get() == player; });
}

bool kx_VehicleManager::InUpdateList(const kx_PlayerVehicle* player) const {
    return std::any_of(UpdateList.begin(), UpdateList.end(),
                       [player](const engine::Ref<kx_PlayerVehicle>& r) { return r.get() == player; });
}

// ---- per frame --------------------------------------------------------------------------------

void kx_VehicleManager::OnUpdate() {
    // The two cases are exclusive, so one press cannot both leave and re-enter the vehicle in the
    // same frame. A passenger's press matches neither case.
    if (localVehicleState == LocalVehicleState::PlayerIn && kx_GameInput::Interact(GameInputType::Down)) {
        ExitVehicle(false);
    } else if (localVehicleState == LocalVehicleState::PlayerInTrigger && vehicleState == VehicleState::Idle &&
               kx_GameInput::Interact(GameInputType::Down)) {
        EnterInVehicle();
    }
    const float dt = engine::Time::deltaTime();
    if (localVehicleState == LocalVehicleState::PlayerIn) {
        steerWheel.Update(Steering, dt);
        // The loop runs over a copy because a part's update may add another part through
        // AddUpdateComponent, which could move the vector's storage under the loop.
        const auto parts = updateVehicleComponents;
        for (const auto& ref : parts)
            if (auto* part = dynamic_cast<IVehicleUpdate*>(ref.get())) part->WhenInsideUpdateVehicle();
    }
    // Here Steering holds the value last received in the state stream, so the wheel also turns on
    // machines that only watch the driver.
    if (vehicleState == VehicleState::UseByRemote) steerWheel.Update(Steering, dt);
    // Follows the input handling so that a vehicle entered in this frame is released from its
    // freeze in the same frame.
    CheckState();
    // Runs from the back so that erasing an empty entry shifts only entries already visited and
    // skips none.
    for (int i = static_cast<int>(UpdateList.size()) - 1; i >= 0; --i) {
        kx_PlayerVehicle* player = UpdateList[static_cast<std::size_t>(i)].get();
        if (!player) {
            UpdateList.erase(UpdateList.begin() + i);
            continue;
        }
        player->UpdatePlayerInside();
    }
}

// Called each frame. The first idle frame schedules one freeze, and alreadyConstraints then means
// that it has been scheduled, not that the body is frozen yet. A frame in use clears the flag,
// which lets the next idle spell schedule its own.
void kx_VehicleManager::CheckState() {
    engine::Rigidbody* body = rigidbody.get();
    if (vehicleState == VehicleState::Idle) {
        if (alreadyConstraints) return;
        alreadyConstraints = true;
        // The state alone cannot show that the vehicle was used in between. Left idle at 0 s,
        // entered at 1 s and left again at 1.5 s, it is idle when the first timer fires at 2 s,
        // but the generation has grown, so that timer does nothing and the second one freezes the
        // body at 3.5 s.
        const std::uint64_t scheduledAt = useGeneration_;
        kx_Extensions::InvokeAfter(this, kIdleFreezeDelay, [this, scheduledAt] {
            // Only a vehicle left idle all along is frozen.
            if (vehicleState != VehicleState::Idle || useGeneration_ != scheduledAt) return;
            if (engine::Rigidbody* b = rigidbody.get()) b->SetConstraints(engine::FreezeAll);
        });
        return;
    }
    ++useGeneration_;
    // Without this the body would stay frozen from its last idle spell and the new driver could
    // not move it.
    if (body) body->SetConstraints(engine::RigidbodyConstraintsNone);
    alreadyConstraints = false;
}

void kx_VehicleManager::OnFixedUpdate() {
    kx_Vehicle* model = vehicle.get();
    engine::net::NetworkView* view = view_.get();
    // Replays the received input on machines that watch a remote driver. The view's owner is left
    // out because it writes the stream instead of reading it.
    if (model && vehicleState == VehicleState::UseByRemote && !(view && view->isMine()))
        model->SetVehicleInput(Acceleration, Steering, Velocity);
    if (localVehicleState == LocalVehicleState::PlayerIn) {
        if (model) {
            // The model is the source of the input while the local player drives. The public
            // fields are copies for the state stream and the steering wheel, so writing to them
            // from elsewhere lasts until the next fixed step.
            model->GetVehicleInput(vAcceleration_, vSteering_, vVelocity_);
            Acceleration = vAcceleration_;
            Steering = vSteering_;
            Velocity = vVelocity_;
        }
        const auto parts = updateVehicleComponents;
        for (const auto& ref : parts)
            if (auto* part = dynamic_cast<IVehicleUpdate*>(ref.get())) part->WhenInsideFixedUpdateVehicle();
    }
}

// ---- the driver seat --------------------------------------------------------------------------

void kx_VehicleManager::EnterInVehicle() {
    // Also turns away a passenger: changing from a passenger seat to the driver seat needs the
    // passenger state to end first.
    if (IsLocalPlayerInside()) return;
    // The local player is seated at once, without waiting for the server. If another player turns
    // out to have been first, OnDriverStateChange undoes it through ExitVehicle.
    vehicleState = VehicleState::UseByLocal;
    localVehicleState = LocalVehicleState::PlayerIn;
    DriverPlayer = LocalHub();
    CurrentTrigger = nullptr;
    if (kx_VehicleTriggersManager* triggers = TriggerManager()) triggers->SetActive(false, false);
    // Ownership is needed for this machine's input to be the one that is streamed; until it is
    // granted, the view still belongs to its former owner.
    TakeOwnershipOfThisVehicle();
    SetActiveVehicleObjects(true);
    kx_PlayerReferences* hub = LocalHub();
    if (kx_PlayerVehicle* player = hub ? hub->PlayerVehicle() : nullptr) player->LocalEnterInVehicle(this, driverSeat);
    if (kx_VehicleCamera* camera = kx_VehicleCamera::Instance())
        camera->SetCarTarget(transform(), hub ? hub->PlayerCameraTransform() : nullptr);
    kx_VehicleEvents::DispatchLocalEnterInVehicle(this);
    // Set before sending, so that the echo finds the flag to clear however soon it arrives. While
    // it is set, another player's enter counts as having come first.
    enterPending_ = true;
    SyncDriverState(true);
    if (kx_Vehicle* model = vehicle.get()) model->OnEnterVehicle();
    onLocalEnter.Raise();
    if (kx_VehicleUI* ui = kx_VehicleUI::Instance()) ui->UpdateStats(this);
}

// With statesOnly the player object is left alone, which suits a player who has respawned or
// changed team. The triggers, camera, events and the message to the other machines are handled in
// both cases.
void kx_VehicleManager::ExitVehicle(bool statesOnly) {
    vehicleState = VehicleState::Idle;
    localVehicleState = LocalVehicleState::Idle;
    DriverPlayer = nullptr;
    CurrentTrigger = nullptr;
    enterPending_ = false;
    if (kx_VehicleTriggersManager* triggers = TriggerManager()) triggers->SetActive(true, false);
    // Switches off what EnterInVehicle switched on. The network view is not handed back here, so
    // this machine can go on streaming the vehicle's state after the driver is out.
    SetActiveVehicleObjects(false);
    if (kx_VehicleCamera* camera = kx_VehicleCamera::Instance()) camera->Disable();
    if (!statesOnly) {
        kx_PlayerReferences* hub = LocalHub();
        if (kx_PlayerVehicle* player = hub ? hub->PlayerVehicle() : nullptr) player->LocalExitVehicle(this, driverSeat);
    }
    SyncDriverState(false);
    kx_VehicleEvents::DispatchLocalExitVehicle(this);
    // Cleared so that the stream and the steering wheel do not keep the last throttle and steering
    // of a driver who is gone.
    Acceleration = 0;
    Steering = 0;
    if (kx_Vehicle* model = vehicle.get()) model->OnExitVehicle();
    onLocalExit.Raise();
}

// Applies the same conditions as the key press in OnUpdate, for callers that use another control.
// A request that does not fit the current states is ignored without a message.
void kx_VehicleManager::IntentToEnterInVehicle() {
    if (localVehicleState == LocalVehicleState::PlayerInTrigger && vehicleState == VehicleState::Idle) EnterInVehicle();
}

void kx_VehicleManager::IntentToExitVehicle() {
    if (localVehicleState == LocalVehicleState::PlayerIn) ExitVehicle(false);
}

void kx_VehicleManager::OnPlayerEnterInTrigger(bool enter, kx_VehicleSeatTrigger* trigger) {
    if (enter) {
        // A driver trigger makes no offer while the vehicle is in use, and CurrentTrigger is not
        // set. The matching leave then fails the comparison below and changes nothing.
        if (vehicleState != VehicleState::Idle) return;
        CurrentTrigger = trigger;
        // The driver seat takes over the offer of a passenger seat ("Interact" and the prompt are for it now).
        if (kx_VehicleSeats* seats = VehicleSeats()) seats->seatTrigger = -1;
    } else {
        // Leaving a driver trigger the player was never taken in by (the vehicle was in use) leaves
        // the state and a passenger seat's prompt alone.
        if (CurrentTrigger.get() != trigger) return;
        CurrentTrigger = nullptr;
    }
    // A seated player can still touch triggers. CurrentTrigger follows them, but the seated state
    // must not be overwritten, or the player could no longer get out.
    if (IsLocalPlayerInside()) return;
    localVehicleState = enter ? LocalVehicleState::PlayerInTrigger : LocalVehicleState::Idle;
    if (kx_VehicleUI* ui = kx_VehicleUI::Instance()) ui->ShowEnterUI(enter, this, -1);
}

// ---- reactions --------------------------------------------------------------------------------

void kx_VehicleManager::OnLocalPlayerDeath() {
    const engine::net::PlayerPtr& local = engine::net::Network().LocalPlayer();
    // When someone else drives, the local player's death is no reason to empty the driver seat. An
    // empty DriverPlayer does not stop the method, because the player object may be gone while the
    // local state still says PlayerIn.
    if (DriverPlayer && (!local || DriverActor() != local->actorNumber())) return;
    if (localVehicleState == LocalVehicleState::PlayerIn) {
        CurrentTrigger = nullptr;
        ExitVehicle(false);
    }
}

void kx_VehicleManager::OnLocalPlayerSpawm() {
    // A local state that says inside while no driver is set is a leftover from before the respawn.
    // With a driver set, a passenger's state is left as it is.
    if (IsLocalPlayerInside() && !DriverPlayer) ResetLocalStates();
}

void kx_VehicleManager::OnPlayerPropertiesUpdate(const engine::net::PlayerPtr& player, const NetHashtable& changed) {
    const engine::net::PlayerPtr& local = engine::net::Network().LocalPlayer();
    // The event is raised for any player's properties, so other players are filtered out first,
    // and then changes that do not touch the team.
    if (!player || !local || player->actorNumber() != local->actorNumber()) return;
    if (!changed.Contains(PropertiesKeys::TeamKey) || !IsLocalPlayerInside()) return;
    engine::Debug::LogWarning("Local player team changed and inside");
    ResetLocalStates();
}

void kx_VehicleManager::ResetLocalStates() {
    // A passenger leaves its seat's states; the driver seat's states (and another player's driving) stay.
    if (localVehicleState == LocalVehicleState::PlayerInPassenger) {
        if (kx_VehicleSeats* seats = VehicleSeats()) {
            seats->LocalExitSeat(true);
            return;
        }
        // Without a seats component there is no seat to leave, so the state alone is reset and
        // ExitVehicle is not called, which would also end another player's driving.
        localVehicleState = LocalVehicleState::Idle;
        return;
    }
    // Both callers test IsLocalPlayerInside first, so the local player is the driver here.
    ExitVehicle(true);
}

void kx_VehicleManager::OnNetworkPlayerDisconnected(const engine::net::PlayerPtr& player) {
    if (!player || !DriverPlayer) return;
    // Prefers the owner of the driver's view and falls back on the actor number held by the player
    // object. A player who leaves without being the driver changes nothing here.
    const engine::net::NetworkView* view = DriverPlayer->networkView.get();
    const std::int32_t owner = view ? view->ownerActorNr() : DriverActor();
    if (owner != player->actorNumber()) return;
    // The leaving player sends no driver change of its own, so each remaining machine has to free
    // the seat by itself or nobody could enter the vehicle again.
    vehicleState = VehicleState::Idle;
    // A local passenger stays seated (and can still get out); only a driver's own state resets.
    if (localVehicleState != LocalVehicleState::PlayerInPassenger) localVehicleState = LocalVehicleState::Idle;
    DriverPlayer = nullptr;
}

void kx_VehicleManager::OnNetworkPlayerConnected(const engine::net::PlayerPtr& player) {
    // One sender is enough: if each machine answered, the newcomer would get several copies, and
    // it refuses those that are not from the master.
    if (!engine::net::Network().IsMasterClient() || !player) return;
    SendVehicleInit(player);
}

void kx_VehicleManager::SendVehicleInit(const engine::net::PlayerPtr& player) {
    engine::net::NetworkView* view = view_.get();
    if (!view) return;
    NetHashtable data;
    // This is the state as the master sees it, so UseByLocal means that the master drives.
    // ApplyRemoteInit turns it into UseByRemote for the newcomer. The driver, health and respawn
    // time are left out when they do not apply, and their absence is accepted there.
    data.Set("state", NetValue(static_cast<std::int32_t>(vehicleState)));
    if (const kx_PlayerReferences* driver = DriverPlayer.get()) data.Set("driverID", NetValue(driver->ViewID()));
    if (const kx_VehicleHealth* health = VehicleHealth()) {
        data.Set("health", NetValue(health->CurrentHealth));
        if (health->isWrecked()) data.Set("respawnIn", NetValue(health->RespawnIn()));
    }
    view->RPC(VEHICLE_RPC_NAME, player, static_cast<std::int32_t>(VehicleCall::VehicleInit), data);
}

// ---- the remote call --------------------------------------------------------------------------

void kx_VehicleManager::SyncDriverState(bool enter) {
    engine::net::NetworkView* view = view_.get();
    // Outside a room there is nobody to tell, and entering or leaving works on this machine alone.
    if (!view || !engine::net::Network().CurrentRoom()) return;
    const NetHashtable data{{"enter", NetValue(enter)}, {"viewID", NetValue(static_cast<std::int32_t>(kx_Vantor::LocalPlayer::ViewID()))}};
    // An enter reaches its sender too: the server's order settles two enters at once.
    view->RPC(VEHICLE_RPC_NAME, enter ? engine::net::RpcTarget::AllViaServer : engine::net::RpcTarget::Others,
              static_cast<std::int32_t>(VehicleCall::DriverState), data);
}

void kx_VehicleManager::VehicleRpc(std::int32_t callType, const NetHashtable& data, const MessageInfo& info) {
    // The number comes from the network, so it is checked before the cast; the switch has no
    // default branch for a value it does not know.
    if (!Internal::Vehicles::IsVehicleCall(callType)) {
        engine::Debug::LogWarningFormat("Ignored a \"VehicleRpc\" call of unknown kind {0} on {1}", callType,
                                        gameObject()->name());
        return;
    }
    switch (static_cast<VehicleCall>(callType)) {
        case VehicleCall::DriverState: OnDriverStateChange(data, info); break;
        case VehicleCall::VehicleInit:
            if (!FromMaster(info)) {
                engine::Debug::LogWarningFormat("Ignored a vehicle state for {0} from {1}, who is not the master client",
                                                gameObject()->name(), info.senderActor);
                return;
            }
            OnVehicleRemoteInit(data);
            break;
        case VehicleCall::SeatChange:
            if (kx_VehicleSeats* seats = VehicleSeats()) seats->OnSeatStateChange(data, info);
            break;
        case VehicleCall::VehicleDamage:
            if (!IsDamageFromItsSender(data, info)) return;
            if (kx_VehicleHealth* health = VehicleHealth()) health->OnReceiveDamage(data);
            break;
    }
}

bool kx_VehicleManager::IsDamageFromItsSender(const NetHashtable& data, const MessageInfo& info) const {
    const NetValue* viewValue = data.Find("vi");
    const std::int32_t* viewID = viewValue ? viewValue->Get<std::int32_t>() : nullptr;
    if (!viewID) {
        engine::Debug::LogWarning("Ignored a hit on " + gameObject()->name() + ": \"vi\" is missing or mistyped");
        return false;
    }
    // The attacker is the sender's own player, or a bot or room object of the master's.
    if (IsSendersView(*viewID, info)) return true;
    // Ids from 0 to 999 belong to no player's range, so the master alone may name them: 999 passes
    // from the master, while 2001 needs actor 2 as the sender.
    if (FromMaster(info) && *viewID >= 0 && *viewID < 1000) return true;
    engine::Debug::LogWarningFormat("Ignored a hit on {0} naming view {1}, which its sender ({2}) does not control",
                                    gameObject()->name(), *viewID, info.senderActor);
    return false;
}

void kx_VehicleManager::OnDriverStateChange(const NetHashtable& data, const MessageInfo& info) {
    const NetValue* enterValue = data.Find("enter");
    const NetValue* viewValue = data.Find("viewID");
    const bool* enterPtr = enterValue ? enterValue->Get<bool>() : nullptr;
    const std::int32_t* viewPtr = viewValue ? viewValue->Get<std::int32_t>() : nullptr;
    if (!enterPtr || !viewPtr) {
        engine::Debug::LogWarning("Ignored a driver change of " + gameObject()->name() + ": \"enter\" or \"viewID\" is missing or mistyped");
        return;
    }
    const bool enter = *enterPtr;
    const std::int32_t viewID = *viewPtr;
    // This check comes before any state changes, so a player can report entering or leaving for
    // itself but not for someone else.
    if (!IsSendersView(viewID, info)) {
        engine::Debug::LogWarningFormat("Ignored a driver change of {0} naming view {1}, which is not its sender's ({2})",
                                        gameObject()->name(), viewID, info.senderActor);
        return;
    }
    const engine::net::PlayerPtr& local = engine::net::Network().LocalPlayer();
    const bool fromLocal = local && info.senderActor == local->actorNumber();
    if (enter) {
        // Say actors 2 and 3 enter at once and the server puts 2 first. Machine 3 gets 2's enter
        // while its own is pending, so it gets out, and its own echo then just clears the flag.
        // Machine 2 gets its echo first, so 3's later enter meets a set driver and is ignored. The
        // exit that 3 sends on getting out names a player who is not the driver and is dropped
        // too.
        if (fromLocal) {
            // The own enter's echo: it holds unless another driver's enter came first.
            enterPending_ = false;
            return;
        }
        if (DriverPlayer && !(localVehicleState == LocalVehicleState::PlayerIn && enterPending_)) {
            if (DriverActor() != info.senderActor)
                engine::Debug::LogFormat("{0} keeps its driver; the later enter of {1} is ignored", gameObject()->name(),
                                         info.senderActor);
            return;
        }
        if (localVehicleState == LocalVehicleState::PlayerIn && enterPending_) {
            // Another player's enter reached the server first: this machine gets out again.
            engine::Debug::LogFormat("{0} was entered first by {1}: the local player gets out", gameObject()->name(),
                                     info.senderActor);
            // Must run before vehicleState is set below: it resets the state to Idle, which would
            // hide the remote driver if it came afterwards.
            ExitVehicle(false);
            // This machine asked for the view after the first driver did: it goes to that driver.
            if (engine::net::NetworkView* view = view_.get()) view->TransferOwnership(info.senderActor);
        }
    } else {
        // Only the driver can leave the driver seat.
        if (!DriverPlayer || DriverActor() != info.senderActor || vehicleState != VehicleState::UseByRemote) return;
    }
    vehicleState = enter ? VehicleState::UseByRemote : VehicleState::Idle;
    // A player waiting at the driver's door is no longer offered the seat.
    if (enter && localVehicleState == LocalVehicleState::PlayerInTrigger) {
        localVehicleState = LocalVehicleState::Idle;
        CurrentTrigger = nullptr;
        // The prompt may by now belong to another vehicle, and hiding it then would take away that
        // vehicle's offer.
        if (kx_VehicleUI* ui = kx_VehicleUI::Instance(); ui && ui->ActiveVehicleTrigger() == this)
            ui->ShowEnterUI(false, nullptr, -1);
    }
    // vehicleState has changed by this point, so the vehicle counts as used or idle even when the
    // player cannot be found on this machine.
    kx_PlayerVehicle* player = FindPlayerVehicle(viewID);
    if (!player) return;
    if (enter) {
        player->RemoteEnterInVehicle(this, driverSeat);
    } else {
        player->RemoteExitVehicle(this, driverSeat);
        DriverPlayer = nullptr;
        // OnFixedUpdate stops replaying input once the state is Idle, so without a last zero input
        // nothing would replace the throttle the model was given before.
        if (kx_Vehicle* model = vehicle.get()) model->SetVehicleInput(0, 0, engine::Vector3::zero());
    }
}

void kx_VehicleManager::OnVehicleRemoteInit(const NetHashtable& data) {
    // The caller's table is a reference that may be gone when the delayed call runs, so the lambda
    // keeps its own copy.
    const NetHashtable copy = data;
    kx_Extensions::InvokeAfter(this, kNewcomerDelay, [this, copy] { ApplyRemoteInit(copy); });
}

void kx_VehicleManager::ApplyRemoteInit(const NetHashtable& data) {
    const NetValue* stateValue = data.Find("state");
    const std::int32_t* state = stateValue ? stateValue->Get<std::int32_t>() : nullptr;
    if (!state) {
        engine::Debug::LogWarning("Ignored the vehicle state of " + gameObject()->name() + ": \"state\" is missing or mistyped");
        return;
    }
    // Either kind of use means a remote driver for the newcomer, who has just arrived and cannot
    // be the one driving. Any other number is taken as Idle.
    const bool used = *state == static_cast<std::int32_t>(VehicleState::UseByLocal) ||
                      *state == static_cast<std::int32_t>(VehicleState::UseByRemote);
    vehicleState = used ? VehicleState::UseByRemote : VehicleState::Idle;
    if (const NetValue* driver = data.Find("driverID")) {
        const std::int32_t* viewID = driver->Get<std::int32_t>();
        if (!viewID) {
            engine::Debug::LogWarning("Ignored the driver of " + gameObject()->name() + ": \"driverID\" is mistyped");
            return;
        }
        kx_PlayerVehicle* player = FindPlayerVehicle(*viewID);
        if (!player) return;
        player->RemoteEnterInVehicle(this, driverSeat);
    }
    if (const NetValue* healthValue = data.Find("health")) {
        const float* health = healthValue->Get<float>();
        if (!health) {
            engine::Debug::LogWarning("Ignored the health of " + gameObject()->name() + ": \"health\" is mistyped");
            return;
        }
        if (kx_VehicleHealth* h = VehicleHealth()) {
            h->SetHealth(*health);
            // Health below 1 counts as wrecked, so 0.4 shows a wreck while 1 does not.
            if (*health < 1) {
                // A wreck as the others see it: no explosion and no kill for the newcomer.
                h->ShowWrecked();
                if (const NetValue* respawnValue = data.Find("respawnIn")) {
                    const float* respawnIn = respawnValue->Get<float>();
                    // Finiteness is tested before the clamp because clamp lets NaN through. With a
                    // respawnTime of 10, a received 14 becomes 10 and -2 becomes 0, so the wait
                    // stays within the vehicle's own limit.
                    if (respawnIn && std::isfinite(*respawnIn))
                        h->ScheduleRespawn(std::clamp(*respawnIn, 0.0f, static_cast<float>(h->respawnTime)));
                    else
                        engine::Debug::LogWarning("Ignored the respawn time of " + gameObject()->name() +
                                                  ": \"respawnIn\" is mistyped or not finite");
                }
            }
        }
    }
}

// The writing order is the reading order: acceleration, steering, velocity. Changing one side
// alone would put values in the wrong fields, or fail the type check where a vector meets a float.
void kx_VehicleManager::OnSerializeView(engine::net::NetStream& stream, const MessageInfo&) {
    if (stream.IsWriting()) {
        stream.SendNext(NetValue(Acceleration));
        stream.SendNext(NetValue(Steering));
        stream.SendNext(NetValue(Velocity));
        return;
    }
    // The leftovers of a short stream are read and dropped, so that whatever reads the same stream
    // next does not take them for its own values.
    if (stream.Remaining() < 3) {
        engine::Debug::LogWarning("Skipped a short state stream of " + gameObject()->name());
        while (stream.Remaining() > 0) stream.ReceiveNext();
        return;
    }
    // The three values are taken off the stream before they are judged, so a bad one does not
    // leave the others behind.
    const NetValue a = stream.ReceiveNext();
    const NetValue s = stream.ReceiveNext();
    const NetValue v = stream.ReceiveNext();
    const float* acceleration = a.Get<float>();
    const float* steering = s.Get<float>();
    const engine::Vector3* velocity = v.Get<engine::Vector3>();
    // The state is taken whole or not at all: one bad value keeps the previous three. A NaN let in
    // here would reach the driving model and the steering wheel.
    if (!acceleration || !steering || !velocity || !std::isfinite(*acceleration) || !std::isfinite(*steering) ||
        !Finite(*velocity)) {
        engine::Debug::LogWarning("Ignored a malformed or non-finite state of " + gameObject()->name());
        return;
    }
    Acceleration = *acceleration;
    Steering = *steering;
    Velocity = *velocity;
}

}  // namespace Vantor::Runtime::Vehicles
