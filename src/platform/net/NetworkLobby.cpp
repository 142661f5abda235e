// The lobby of the client: joining and leaving it, the room list, lobby
// statistics and friends.

#include "platform/net/NetworkService.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/net/detail/ServiceSend.h"
#include "platform/net/detail/WireConvert.h"

namespace engine::net {

using detail::FromWire;
using detail::ToInfo;
using detail::ToWire;

// Each request checks the client state, passes an operation to Send and returns; true means only
// that the request was issued. The outcome comes later as a message, which Pump and Handle route
// to the matching On overload. Those handlers store the new state, lobby, room list or statistics
// before they call Notify, so a callback that asks the service sees the updated values.
bool NetworkService::JoinLobby(const LobbyRef& lobby) {
    if (offline_) return false;
    if (state_ != ClientState::ConnectedToMasterServer && state_ != ClientState::JoinedLobby) {
        Debug::LogError(std::string("JoinLobby failed: the client is not on the master server (state ") +
                        ClientStateName(state_) + ").");
        return false;
    }
    // The state moves before any answer arrives, so a second JoinLobby in the meantime is refused
    // by the check above.
    state_ = ClientState::JoiningLobby;
    Send(JoinLobbyOp{ToWire(lobby)});
    return true;
}

bool NetworkService::LeaveLobby() {
    if (state_ != ClientState::JoinedLobby || offline_) return false;
    Send(LeaveLobbyOp{});
    return true;
}

bool NetworkService::RequestLobbyStats() {
    if (offline_ || !IsConnectedAndReady()) return false;
    Send(GetLobbyStatsOp{});
    return true;
}

void NetworkService::On(const JoinedLobbyMsg& m) {
    state_ = ClientState::JoinedLobby;
    lobby_ = FromWire(m.lobby);
    roomList_.clear();
    Notify<ILobbyCallbacks>([](auto& t) { t.OnJoinedLobby(); });
}

void NetworkService::On(const LeftLobbyMsg&) {
    // The client may have moved on to another state before this message is handled; only a client
    // still in the lobby falls back.
    if (state_ == ClientState::JoinedLobby) state_ = ClientState::ConnectedToMasterServer;
    roomList_.clear();
    Notify<ILobbyCallbacks>([](auto& t) { t.OnLeftLobby(); });
}

void NetworkService::On(const LobbyStatsMsg& m) {
    stats_ = LobbyStats{m.rooms, m.players, m.playersInRooms, m.playersInLobby};
    Notify<ILobbyCallbacks>([this](auto& t) { t.OnLobbyStatisticsUpdate(stats_); });
}

void NetworkService::On(const RoomListMsg& m) {
    std::vector<RoomInfo> changed;
    changed.reserve(m.rooms.size());
    for (auto& e : m.rooms) {
        RoomInfo info = ToInfo(e);
        // roomList_ drops a removed room, but its entry still goes into changed, since callbacks
        // receive the differences rather than the full list.
        if (info.removedFromList)
            roomList_.erase(info.name);
        else
            roomList_[info.name] = info;
        changed.push_back(std::move(info));
    }
    Notify<ILobbyCallbacks>([&](auto& t) { t.OnRoomListUpdate(changed); });
}

std::vector<RoomInfo> NetworkService::RoomList() const {
    std::vector<RoomInfo> list;
    for (auto& [name, info] : roomList_) list.push_back(info);
    return list;
}

bool NetworkService::FindFriends(const std::vector<std::string>& userIds) {
    // Without a server each id is answered as not online and in no room, through the same handler
    // as a real reply.
    if (offline_) {
        FriendListMsg reply;
        for (auto& id : userIds) reply.friends.push_back(WireFriend{id, false, {}});
        Loopback(reply);
        return true;
    }
    if (!IsConnectedAndReady()) return false;
    Send(FindFriendsOp{userIds});
    return true;
}

void NetworkService::On(const FriendListMsg& m) {
    std::vector<FriendInfo> friends;
    for (auto& f : m.friends) friends.push_back(FriendInfo{f.userId, f.online, f.room});
    Notify<IMatchmakingCallbacks>([&](auto& t) { t.OnFriendListUpdate(friends); });
}

}  // namespace engine::net
