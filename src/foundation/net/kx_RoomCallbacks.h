/*
 * Lets game code follow room changes by subscribing to static events instead of implementing the
 * service's interfaces. A component of this class listens while enabled, and its overrides raise
 * the events. Subscribing works without such a component, but nothing is raised until one listens.
 */
#pragma once
// Re-publishes the room service's room callbacks as class-level callback lists.
// Subscribers add themselves (with their owner) when enabled and remove
// themselves when disabled.

#include "foundation/events/kx_Event.h"
#include "foundation/net/ServiceListener.h"
#include "platform/net/NetworkService.h"

namespace Vantor {

class kx_RoomCallbacks : public engine::Behaviour,
                         public engine::net::IInRoomCallbacks,
                         public engine::net::IMatchmakingCallbacks {
public:
    // Carries the player and the table of changes the service passed, not necessarily the player's
    // full set of properties.
    static thread_local kx_Event<const engine::net::PlayerPtr&, const engine::net::NetHashtable&>
        PlayerPropertiesUpdate;
    static thread_local kx_Event<const engine::net::PlayerPtr&> PlayerLeftRoom;
    static thread_local kx_Event<const engine::net::PlayerPtr&> PlayerEnteredRoom;
    static thread_local kx_Event<const engine::net::NetHashtable&> RoomPropertiesUpdate;
    static thread_local kx_Event<> LeftRoom;
    // Raised from OnJoinedRoom, for the local client; other players' arrivals come through
    // PlayerEnteredRoom.
    static thread_local kx_Event<> JoinRoom;
    static thread_local kx_Event<const engine::net::PlayerPtr&> MasterClientSwitched;

    void OnEnable() override;
    void OnDisable() override;

    void OnPlayerPropertiesUpdate(const engine::net::PlayerPtr& player,
                                  const engine::net::NetHashtable& changed) override;
    void OnPlayerLeftRoom(const engine::net::PlayerPtr& player) override;
    void OnPlayerEnteredRoom(const engine::net::PlayerPtr& player) override;
    void OnRoomPropertiesUpdate(const engine::net::NetHashtable& changed) override;
    void OnLeftRoom() override;
    void OnJoinedRoom() override;
    void OnMasterClientSwitched(const engine::net::PlayerPtr& newMaster) override;

private:
    // Must get the same object in Listen and Stop, which is why both are given this.
    ServiceListener listener_;
};

}  // namespace Vantor
