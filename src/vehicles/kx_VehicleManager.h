#pragma once
// The hub of one vehicle: who drives it as every machine sees it and what the
// local player is to it, entering and leaving the driver seat, the network
// ownership that goes to the driver, the driver's input streamed to the other
// machines and replayed into their driving model, and the remote call
// "VehicleRpc" (driver changes, the state for a newcomer, seat changes, damage).
//
// The call's senders are checked: a driver or seat change counts only from
// the player it names (a newcomer's seat list only from the master), the
// newcomer's state only from the master. Two players entering one idle
// vehicle at once are settled by the server's order: every enter reaches its
// sender too, every machine keeps the first while a driver is set, and the
// machine whose enter came second gets out again.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/events/kx_EventHandler.h"
#include "foundation/update/kx_Behaviour.h"
#include "platform/net/NetValue.h"
#include "platform/net/NetworkView.h"
#include "vehicles/IVehicleUpdate.h"
#include "vehicles/VehicleSteerWheel.h"
#include "vehicles/VehicleTypes.h"
#include "vehicles/seats/VehicleSeat.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace Vantor {
class kx_PlayerReferences;
}

namespace Vantor::Runtime::Vehicles {

class kx_Vehicle;
class kx_PlayerVehicle;
class kx_VehicleSeatTrigger;
class kx_VehicleSeats;
class kx_VehicleTriggersManager;
class kx_VehicleHealth;

class kx_VehicleManager : public kx_Behaviour, public engine::net::INetSerializable {
    KX_BEHAVIOUR(kx_VehicleManager)
public:
    using VehicleState = Internal::Vehicles::VehicleState;
    using LocalVehicleState = Internal::Vehicles::LocalVehicleState;
    using VehicleCall = Internal::Vehicles::VehicleCall;
    using VehicleSeat = Internal::Vehicles::VehicleSeat;
    using IVehicleUpdate = Internal::Interfaces::IVehicleUpdate;

    static constexpr const char* VEHICLE_RPC_NAME = "VehicleRpc";
    // How long an idle vehicle waits before its body is frozen.
    static constexpr float kIdleFreezeDelay = 2.0f;
    // A newcomer applies what the master told it this long after it arrived.
    static constexpr float kNewcomerDelay = 0.1f;

    VehicleState vehicleState = VehicleState::Idle;
    LocalVehicleState localVehicleState = LocalVehicleState::Idle;
    engine::Ref<kx_Vehicle> vehicle;
    VehicleSeat driverSeat;
    VehicleSteerWheel steerWheel;
    std::vector<engine::Ref<engine::Behaviour>> vehicleScripts;
    kx_EventHandler::UEvent onLocalEnter{"onLocalEnter"}, onLocalExit{"onLocalExit"};
    engine::Ref<engine::Rigidbody> rigidbody;
    bool alreadyConstraints = false;
    engine::Ref<kx_PlayerReferences> DriverPlayer;
    float Acceleration = 0, Steering = 0;
    engine::Vector3 Velocity;
    bool Utilizable = true;
    std::vector<engine::Ref<kx_PlayerVehicle>> UpdateList;
    engine::Ref<kx_VehicleSeatTrigger> CurrentTrigger;

    void Awake() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;

    void EnterInVehicle();
    void ExitVehicle(bool statesOnly);
    void IntentToEnterInVehicle();
    void IntentToExitVehicle();
    void OnPlayerEnterInTrigger(bool enter, kx_VehicleSeatTrigger* trigger);
    bool IsLocalPlayerInside() const;
    bool IsVehicleUsed() const;
    bool IsDriverTrigger() const;
    void AddUpdateComponent(engine::Component* part);
    void SetActiveVehicleObjects(bool active);
    void TakeOwnershipOfThisVehicle();
    void SetCollidersEnable(bool enable);
    void SetVehicleToOrigin();
    const std::vector<engine::Ref<engine::Collider>>& AllColliders();
    kx_VehicleHealth* VehicleHealth();
    kx_VehicleSeats* VehicleSeats();
    kx_VehicleTriggersManager* TriggerManager();
    int TriggerIDCounter() { return ++internalTriggerCounter; }

    // The occupants whose look the vehicle runs (first-person shooting seats).
    void AddToUpdateList(kx_PlayerVehicle* player);
    void RemoveFromUpdateList(kx_PlayerVehicle* player);
    bool InUpdateList(const kx_PlayerVehicle* player) const;

    void VehicleRpc(std::int32_t callType, const engine::net::NetHashtable& data, const engine::net::MessageInfo& info);
    void OnSerializeView(engine::net::NetStream& stream, const engine::net::MessageInfo& info) override;

    // The player copy of a view id as the game manager lists it, or null (the two warnings, when `warn`).
    static kx_PlayerVehicle* FindPlayerVehicle(std::int32_t viewID, bool warn = true);
    // Whether a remote call names the sender's own player view.
    static bool IsSendersView(std::int32_t viewID, const engine::net::MessageInfo& info);
    static bool FromMaster(const engine::net::MessageInfo& info);

private:
    void SyncDriverState(bool enter);
    // A hit counts only when its attacker view ("vi") is one its sender controls.
    bool IsDamageFromItsSender(const engine::net::NetHashtable& data, const engine::net::MessageInfo& info) const;
    void OnDriverStateChange(const engine::net::NetHashtable& data, const engine::net::MessageInfo& info);
    void OnVehicleRemoteInit(const engine::net::NetHashtable& data);
    void ApplyRemoteInit(const engine::net::NetHashtable& data);
    void SendVehicleInit(const engine::net::PlayerPtr& player);
    void OnNetworkPlayerConnected(const engine::net::PlayerPtr& player);
    void OnNetworkPlayerDisconnected(const engine::net::PlayerPtr& player);
    void OnPlayerPropertiesUpdate(const engine::net::PlayerPtr& player, const engine::net::NetHashtable& changed);
    void OnLocalPlayerDeath();
    void OnLocalPlayerSpawm();
    void CheckState();
    // The local player's states in this vehicle reset without touching the player object
    // (after a respawn or a team change): the driver's through ExitVehicle(true), a passenger's seat.
    void ResetLocalStates();
    // The actor number of the driver's view owner, 0 without a driver.
    std::int32_t DriverActor() const;

    engine::Ref<engine::net::NetworkView> view_;
    float vAcceleration_ = 0, vSteering_ = 0;
    engine::Vector3 vVelocity_;
    engine::Vector3 spawnPosition, spawnRotation;
    bool defaultValuesFetched = false;
    std::vector<engine::Ref<engine::Component>> updateVehicleComponents;
    int internalTriggerCounter = 0;
    std::vector<engine::Ref<engine::Collider>> allColliders_;
    bool collidersLooked_ = false;
    engine::Ref<kx_VehicleHealth> health_;
    engine::Ref<kx_VehicleSeats> seats_;
    engine::Ref<kx_VehicleTriggersManager> triggers_;
    bool lookedUp_ = false;
    // Grows whenever the vehicle is seen in use: a freeze scheduled before does not apply.
    std::uint64_t useGeneration_ = 0;
    // The local enter was sent and its echo has not come back yet.
    bool enterPending_ = false;
};

}  // namespace Vantor::Runtime::Vehicles
