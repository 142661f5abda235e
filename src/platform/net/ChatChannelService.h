#pragma once
// The server's chat: channels by name with a bounded history, private
// messages between connected users, online status pushed to the users who
// follow a user. A session belongs to an authenticated room-service
// connection and speaks as that connection's user id, whatever the client
// writes. Driven by the server core, on its thread.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/net/ChatProtocol.h"
#include "platform/net/Packet.h"
#include "platform/net/ServerRoom.h"  // ConnectionId

namespace engine::net {

struct ChatServiceHooks {
    std::function<void(ConnectionId, const Packet&)> send;
    std::function<void(std::string)> log;
    std::function<double()> now;
};

class ChatChannelService {
public:
    // An empty appId accepts sessions of any application id.
    ChatChannelService(ChatServiceHooks hooks, std::string appId, ChatLimits limits);

    // One chat frame of an authenticated connection (header included).
    void Receive(ConnectionId connection, const std::string& userId, MessageKind kind,
                 std::span<const std::uint8_t> bytes);
    // The connection went away: its session ends.
    void Lost(ConnectionId connection);

    std::size_t SessionCount() const { return sessions_.size(); }
    std::size_t ChannelCount() const { return channels_.size(); }

private:
    struct Session {
        std::string appId, userId;
        std::set<std::string> channels;  // channel keys
        std::set<std::string> friends;   // user keys
        std::int32_t status = 0;
        bool statusSet = false, withMessage = false;
        std::vector<std::string> statusMessages;
        double tokens = 0, lastRefill = 0;
        double lastLog = -1e9;
        std::uint64_t unlogged = 0;  // refusals not logged since the last line
    };
    struct Channel {
        std::string name;
        std::deque<WireChatMessage> history;
        std::size_t historyBytes = 0;
        std::set<ConnectionId> subscribers;
    };

    template <class M>
    void Send(ConnectionId to, const M& message);
    void Refuse(ConnectionId connection, Session* session, std::int32_t code, const std::string& why);
    bool TakeToken(Session& session);
    // Whether the message fits the limits (why says otherwise).
    bool Fits(const WireChatMessage& message, std::string& why) const;
    bool ValidChannelName(std::string_view name) const;
    static std::string Key(std::string_view appId, std::string_view name);
    void Leave(ConnectionId connection, Session& session, const std::string& channelKey);
    void PushStatus(const Session& session);
    void EndSession(ConnectionId connection);

    void On(ConnectionId c, const std::string& userId, const ChatConnectOp& op);
    void On(ConnectionId c, Session& s, const ChatDisconnectOp& op);
    void On(ConnectionId c, Session& s, const ChatSubscribeOp& op);
    void On(ConnectionId c, Session& s, const ChatUnsubscribeOp& op);
    void On(ConnectionId c, Session& s, const ChatPublishOp& op);
    void On(ConnectionId c, Session& s, const ChatPrivateOp& op);
    void On(ConnectionId c, Session& s, const ChatSetStatusOp& op);
    void On(ConnectionId c, Session& s, const ChatAddFriendsOp& op);

    ChatServiceHooks hooks_;
    std::string appId_;
    ChatLimits limits_;
    std::unordered_map<ConnectionId, Session> sessions_;
    std::map<std::string, Channel> channels_;                      // by key (app id, name)
    std::unordered_multimap<std::string, ConnectionId> byUser_;    // user key -> sessions
    std::unordered_multimap<std::string, ConnectionId> followers_;  // user key -> sessions following it
    double lastServiceLog_ = -1e9;
    std::uint64_t unloggedService_ = 0;
};

}  // namespace engine::net
