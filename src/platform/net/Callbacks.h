#pragma once
// Callback interfaces of the room service. A component implements the ones it
// needs and registers with Network::AddCallbackTarget; targets are held
// weakly, so a destroyed component is never called. All callbacks run on the
// client's thread in the inbound phase of the frame (offline mode: at once).

#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/net/Player.h"
#include "platform/net/Room.h"
#include "platform/net/Types.h"

namespace engine::net {

class NetworkView;

class IConnectionCallbacks {
public:
    virtual ~IConnectionCallbacks() = default;
    virtual void OnConnected() {}
    virtual void OnConnectedToMaster() {}
    virtual void OnDisconnected(DisconnectCause /*cause*/) {}
    virtual void OnRegionListReceived() {}
    virtual void OnCustomAuthenticationResponse(const NetHashtable& /*data*/) {}
    virtual void OnCustomAuthenticationFailed(const std::string& /*message*/) {}
};

class IMatchmakingCallbacks {
public:
    virtual ~IMatchmakingCallbacks() = default;
    virtual void OnFriendListUpdate(const std::vector<FriendInfo>& /*friends*/) {}
    virtual void OnCreatedRoom() {}
    virtual void OnCreateRoomFailed(int /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinedRoom() {}
    virtual void OnJoinRoomFailed(int /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinRandomFailed(int /*code*/, const std::string& /*message*/) {}
    virtual void OnLeftRoom() {}
};

class IInRoomCallbacks {
public:
    virtual ~IInRoomCallbacks() = default;
    virtual void OnPlayerEnteredRoom(const PlayerPtr& /*player*/) {}
    virtual void OnPlayerLeftRoom(const PlayerPtr& /*player*/) {}
    // Only the keys of this change; a null value is a deleted key.
    virtual void OnRoomPropertiesUpdate(const NetHashtable& /*changed*/) {}
    virtual void OnPlayerPropertiesUpdate(const PlayerPtr& /*player*/, const NetHashtable& /*changed*/) {}
    virtual void OnMasterClientSwitched(const PlayerPtr& /*newMaster*/) {}
};

class ILobbyCallbacks {
public:
    virtual ~ILobbyCallbacks() = default;
    virtual void OnJoinedLobby() {}
    virtual void OnLeftLobby() {}
    // The entries that changed (removedFromList marks rooms that are gone or hidden).
    virtual void OnRoomListUpdate(const std::vector<RoomInfo>& /*rooms*/) {}
    virtual void OnLobbyStatisticsUpdate(const LobbyStats& /*stats*/) {}
};

// What the server says went wrong with an operation that has no answer of
// its own (a refused cached event, property write, ...).
class IErrorInfoCallback {
public:
    virtual ~IErrorInfoCallback() = default;
    virtual void OnErrorInfo(int code, const std::string& message) = 0;
};

struct EventData {
    std::uint8_t code = 0;
    NetValue payload;
    std::int32_t sender = 0;  // actor number; 0 from the server
    // The payload as a hashtable, or nullptr.
    const NetHashtable* table() const { return payload.Get<NetHashtable>(); }
};

class IOnEventCallback {
public:
    virtual ~IOnEventCallback() = default;
    virtual void OnEvent(const EventData& event) = 0;
};

class IOwnershipCallbacks {
public:
    virtual ~IOwnershipCallbacks() = default;
    // Someone asks for a view this client controls (views with OwnershipOption::Request).
    virtual void OnOwnershipRequest(NetworkView& /*view*/, const PlayerPtr& /*requester*/) {}
    virtual void OnOwnershipTransfered(NetworkView& /*view*/, const PlayerPtr& /*previousOwner*/) {}
};

// Where a received remote call or stream update came from.
struct MessageInfo {
    PlayerPtr sender;  // none when the sender is not (or no longer) in the room
    std::int32_t senderActor = 0;
    Ref<NetworkView> view;
    double timestamp = 0;  // server time in seconds when the server routed it
};

}  // namespace engine::net
