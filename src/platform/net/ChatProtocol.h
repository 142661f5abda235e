#pragma once
// The messages of the chat channel service. They travel on the room-service
// connection (in process and over the network alike) with kinds of their own;
// a chat session starts with ChatConnect after the connection authenticated.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/Fields.h"
#include "platform/net/Protocol.h"

namespace engine::net {

// What the chat service accepts; past a limit a request is refused with a
// ChatError and the session stays.
struct ChatLimits {
    std::size_t channelNameMax = 64;        // printable characters, at least one
    std::size_t subscriptionsPerUser = 20;  // channels one session is in
    std::size_t channelsPerServer = 1000;
    std::size_t historyPerChannel = 100;         // messages a channel keeps
    std::size_t historyBytesPerChannel = 64 * 1024;  // and their bytes at most
    std::size_t textMax = 500;            // characters of one text message
    std::size_t bytesMax = 4096;          // one binary message
    std::size_t statusTextsMax = 4;
    std::size_t friendsMax = 1000;  // users one session follows
    std::size_t frameBytesMax = 8192;
    double messagesPerSecond = 5;  // every request of a session but connect / disconnect
    double messageBurst = 10;
};

// Error codes of ChatError.
namespace ChatErrorCode {
constexpr std::int32_t Refused = 1;         // the application id or the state
constexpr std::int32_t BadChannel = 2;      // a name outside the limits, or not subscribed
constexpr std::int32_t TooMany = 3;         // subscriptions or channels
constexpr std::int32_t TooLarge = 4;        // text, bytes or frame
constexpr std::int32_t RateLimited = 5;
constexpr std::int32_t NotConnected = 6;    // the private message's user
constexpr std::int32_t Malformed = 7;
}  // namespace ChatErrorCode

struct WireChatMessage {
    std::string sender;  // set by the server: the session's user id
    bool binary = false;
    std::string text;
    std::vector<std::uint8_t> bytes;
    NET_FIELDS(sender, binary, text, bytes)
};

struct WireChatChannel {
    std::string name;
    std::vector<WireChatMessage> messages;
    NET_FIELDS(name, messages)
};

// ---- client -> server -------------------------------------------------------

struct ChatConnectOp {
    static constexpr MessageKind kKind = MessageKind::ChatConnect;
    std::string appId, appVersion;
    std::string userId;  // asked for; the session takes the connection's own
    NET_FIELDS(appId, appVersion, userId)
};
struct ChatDisconnectOp {
    static constexpr MessageKind kKind = MessageKind::ChatDisconnect;
    std::uint8_t unused = 0;
    NET_FIELDS(unused)
};
struct ChatSubscribeOp {
    static constexpr MessageKind kKind = MessageKind::ChatSubscribe;
    std::vector<std::string> channels;
    std::int32_t history = 0;  // messages of each channel to send back; -1 all kept
    NET_FIELDS(channels, history)
};
struct ChatUnsubscribeOp {
    static constexpr MessageKind kKind = MessageKind::ChatUnsubscribe;
    std::vector<std::string> channels;
    NET_FIELDS(channels)
};
struct ChatPublishOp {
    static constexpr MessageKind kKind = MessageKind::ChatPublish;
    std::string channel;
    WireChatMessage message;
    NET_FIELDS(channel, message)
};
struct ChatPrivateOp {
    static constexpr MessageKind kKind = MessageKind::ChatPrivate;
    std::string target;  // user id
    WireChatMessage message;
    NET_FIELDS(target, message)
};
struct ChatSetStatusOp {
    static constexpr MessageKind kKind = MessageKind::ChatSetStatus;
    std::int32_t status = 0;  // 0-6
    bool withMessage = false;
    std::vector<std::string> messages;
    NET_FIELDS(status, withMessage, messages)
};
struct ChatAddFriendsOp {
    static constexpr MessageKind kKind = MessageKind::ChatAddFriends;
    std::vector<std::string> users;
    NET_FIELDS(users)
};

// ---- server -> client -------------------------------------------------------

struct ChatConnectedMsg {
    static constexpr MessageKind kKind = MessageKind::ChatConnected;
    bool ok = false;
    std::string message;  // why it was refused
    std::string userId;   // the session's user id
    NET_FIELDS(ok, message, userId)
};
struct ChatDisconnectedMsg {
    static constexpr MessageKind kKind = MessageKind::ChatDisconnected;
    std::string message;
    NET_FIELDS(message)
};
struct ChatSubscribedMsg {
    static constexpr MessageKind kKind = MessageKind::ChatSubscribed;
    std::vector<WireChatChannel> channels;  // each with its asked history
    NET_FIELDS(channels)
};
struct ChatUnsubscribedMsg {
    static constexpr MessageKind kKind = MessageKind::ChatUnsubscribed;
    std::vector<std::string> channels;
    NET_FIELDS(channels)
};
struct ChatMessagesMsg {
    static constexpr MessageKind kKind = MessageKind::ChatMessages;
    WireChatChannel channel;
    NET_FIELDS(channel)
};
// To the target and, as its copy, to the sender.
struct ChatPrivateMessageMsg {
    static constexpr MessageKind kKind = MessageKind::ChatPrivateMessage;
    std::string target;
    WireChatMessage message;
    NET_FIELDS(target, message)
};
struct ChatStatusMsg {
    static constexpr MessageKind kKind = MessageKind::ChatStatus;
    std::string user;
    std::int32_t status = 0;
    bool withMessage = false;
    std::vector<std::string> messages;
    NET_FIELDS(user, status, withMessage, messages)
};
struct ChatErrorMsg {
    static constexpr MessageKind kKind = MessageKind::ChatError;
    std::int32_t code = 0;
    std::string message;
    NET_FIELDS(code, message)
};

}  // namespace engine::net
