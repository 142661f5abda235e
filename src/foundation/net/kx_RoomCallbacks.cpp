/*
 * Turns each room callback of the service into one raise of the matching event, with the arguments
 * handed on unchanged. OnEnable and OnDisable bracket the time a component listens. The events are
 * static, so subscribers need no pointer to the component that raises them.
 */
#include "foundation/net/kx_RoomCallbacks.h"

namespace Vantor {

using engine::net::NetHashtable;
using engine::net::PlayerPtr;

// Each thread has its own set of these events: a subscriber is reached only by raises made on the
// thread where it subscribed.
thread_local kx_Event<const PlayerPtr&, const NetHashtable&> kx_RoomCallbacks::PlayerPropertiesUpdate(
    "PlayerPropertiesUpdate");
thread_local kx_Event<const PlayerPtr&> kx_RoomCallbacks::PlayerLeftRoom("PlayerLeftRoom");
thread_local kx_Event<const PlayerPtr&> kx_RoomCallbacks::PlayerEnteredRoom("PlayerEnteredRoom");
thread_local kx_Event<const NetHashtable&> kx_RoomCallbacks::RoomPropertiesUpdate("RoomPropertiesUpdate");
thread_local kx_Event<> kx_RoomCallbacks::LeftRoom("LeftRoom");
thread_local kx_Event<> kx_RoomCallbacks::JoinRoom("JoinRoom");
thread_local kx_Event<const PlayerPtr&> kx_RoomCallbacks::MasterClientSwitched("MasterClientSwitched");

// Two components listening on one thread would raise every event twice; kx_RoomNetwork::Awake adds
// one only where its object has none.
void kx_RoomCallbacks::OnEnable() { listener_.Listen(this); }
void kx_RoomCallbacks::OnDisable() { listener_.Stop(this); }

void kx_RoomCallbacks::OnPlayerPropertiesUpdate(const PlayerPtr& player, const NetHashtable& changed) {
    PlayerPropertiesUpdate.Raise(player, changed);
}
void kx_RoomCallbacks::OnPlayerLeftRoom(const PlayerPtr& player) { PlayerLeftRoom.Raise(player); }
void kx_RoomCallbacks::OnPlayerEnteredRoom(const PlayerPtr& player) { PlayerEnteredRoom.Raise(player); }
void kx_RoomCallbacks::OnRoomPropertiesUpdate(const NetHashtable& changed) { RoomPropertiesUpdate.Raise(changed); }
void kx_RoomCallbacks::OnLeftRoom() { LeftRoom.Raise(); }
void kx_RoomCallbacks::OnJoinedRoom() { JoinRoom.Raise(); }
void kx_RoomCallbacks::OnMasterClientSwitched(const PlayerPtr& newMaster) { MasterClientSwitched.Raise(newMaster); }

}  // namespace Vantor
