/*
 * Each frame enters through Receive, which checks size, session and rate before it decodes the
 * request and hands it to the On overload for its type. The overloads work on four shared tables:
 * sessions by connection, channels by key, and two multimaps from a user key to that user's
 * sessions and to the sessions following it. What joins a session to a channel, a user or a
 * follower is written on both sides, and EndSession takes it all back, so a new link needs its
 * undo there. Replies, log lines and the time go through the hooks.
 */
#include "platform/net/ChatChannelService.h"

#include <algorithm>

#include "platform/net/MessageCodec.h"

namespace engine::net {

namespace {
using ChatOps = MessageList<ChatConnectOp, ChatDisconnectOp, ChatSubscribeOp, ChatUnsubscribeOp, ChatPublishOp,
                            ChatPrivateOp, ChatSetStatusOp, ChatAddFriendsOp>;

// Characters of UTF-8 text (continuation bytes do not count).
std::size_t Characters(std::string_view text) {
    // The two top bits of a continuation byte are 10, so masking with 0xC0 gives 0x80. The two
    // bytes C3 A9 of one accented letter count as 1: C3 masks to C0 and is counted, A9 masks to 80
    // and is not.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A client's text fit for a log line: printable ASCII, short.
std::string Printable(std::string_view text) {
    std::string out;
    // Works on bytes, so a two-byte character comes out as two question marks. The result is at
    // most 43 characters, the dots included.
    for (char c : text.substr(0, 40)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (text.size() > 40) out += "...";
    return out;
}
}  // namespace

ChatChannelService::ChatChannelService(ChatServiceHooks hooks, std::string appId, ChatLimits limits)
    : hooks_(std::move(hooks)), appId_(std::move(appId)), limits_(limits) {}

template <class M>
void ChatChannelService::Send(ConnectionId to, const M& message) {
    hooks_.send(to, Encode(message));
}

std::string ChatChannelService::Key(std::string_view appId, std::string_view name) {
    // The zero byte keeps the two parts apart: without it, app "ab" with name "c" and app "a" with
    // name "bc" would share a key. A session's app id has passed ValidChannelName and holds no
    // zero byte, so the first one in a key ends the app id.
    std::string key;
    key.reserve(appId.size() + 1 + name.size());
    key.append(appId).push_back('\0');
    key.append(name);
    return key;
}

void ChatChannelService::Refuse(ConnectionId connection, Session* session, std::int32_t code, const std::string& why) {
    // The client is told of each refusal; only the log line below is throttled.
    Send(connection, ChatErrorMsg{code, why});
    // One line a second for a session (and for connections without one), with the count of the others.
    double now = hooks_.now();
    double& last = session ? session->lastLog : lastServiceLog_;
    std::uint64_t& unlogged = session ? session->unlogged : unloggedService_;
    // Refusals at 10.0, 10.3, 10.6 and 11.2 seconds give a line at 10.0, count two silently, and
    // give a line at 11.2 that ends with "2 more". Both start values lie far in the past, so a
    // first refusal is logged at once.
    if (now - last < 1.0) {
        ++unlogged;
        return;
    }
    std::string line = "chat: refused a request of connection " + std::to_string(connection);
    if (session) line += " (user '" + Printable(session->userId) + "')";
    line += ": " + why;
    if (unlogged) line += " (and " + std::to_string(unlogged) + " more since the last line)";
    last = now;
    unlogged = 0;
    hooks_.log(std::move(line));
}

bool ChatChannelService::TakeToken(Session& s) {
    double now = hooks_.now();
    // The bucket refills by elapsed time and is capped at the burst size. At 5 messages a second,
    // 0.4 tokens grow to 1.4 after 0.2 seconds; one is taken and 0.4 stay for the next call. A
    // clock that stands still or steps back adds nothing.
    if (now > s.lastRefill) {
        s.tokens = std::min(limits_.messageBurst, s.tokens + (now - s.lastRefill) * limits_.messagesPerSecond);
        s.lastRefill = now;
    }
    if (s.tokens < 1) return false;
    s.tokens -= 1;
    return true;
}

bool ChatChannelService::ValidChannelName(std::string_view name) const {
    // Also used for the application id of a connect. As only ASCII passes, the byte length
    // compared here is the character count too.
    if (name.empty() || name.size() > limits_.channelNameMax) return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

bool ChatChannelService::Fits(const WireChatMessage& m, std::string& why) const {
    // A message is either bytes or text, and each has its own measure: bytes are limited by size,
    // text by characters. The unused half must be empty, so it can't carry data past the limit of
    // the other.
    if (m.binary) {
        if (!m.text.empty()) {
            why = "a binary message carries no text";
            return false;
        }
        if (m.bytes.size() > limits_.bytesMax) {
            why = "a message of " + std::to_string(m.bytes.size()) + " bytes, more than the " +
                  std::to_string(limits_.bytesMax) + " allowed";
            return false;
        }
        return true;
    }
    if (!m.bytes.empty()) {
        why = "a text message carries no bytes";
        return false;
    }
    std::size_t n = Characters(m.text);
    if (n > limits_.textMax) {
        why = "a text of " + std::to_string(n) + " characters, more than the " + std::to_string(limits_.textMax) +
              " allowed";
        return false;
    }
    return true;
}

void ChatChannelService::Receive(ConnectionId connection, const std::string& userId, MessageKind kind,
                                 std::span<const std::uint8_t> bytes) {
    auto it = sessions_.find(connection);
    Session* session = it == sessions_.end() ? nullptr : &it->second;
    // The size is checked first, before any of the frame is decoded.
    if (bytes.size() > limits_.frameBytesMax)
        return Refuse(connection, session, ChatErrorCode::TooLarge,
                      std::string(MessageKindName(kind)) + " of " + std::to_string(bytes.size()) +
                          " bytes, more than the " + std::to_string(limits_.frameBytesMax) + " allowed");
    if (kind != MessageKind::ChatConnect && !session)
        return Refuse(connection, nullptr, ChatErrorCode::Refused,
                      std::string(MessageKindName(kind)) + " without a chat session");
    // Connect and disconnect cost no token, so a client that has used up its rate can still leave.
    // The token is taken before decoding, which means a malformed frame costs one as well.
    if (session && kind != MessageKind::ChatConnect && kind != MessageKind::ChatDisconnect && !TakeToken(*session))
        return Refuse(connection, session, ChatErrorCode::RateLimited,
                      std::string(MessageKindName(kind)) + ": more than " +
                          std::to_string(static_cast<int>(limits_.messagesPerSecond)) + " messages a second");
    WireReader r(bytes);
    MessageKind read{};
    std::string error;
    if (!ReadHeader(r, read, error)) return Refuse(connection, session, ChatErrorCode::Malformed, error);
    auto result = DecodeAndHandle(ChatOps{}, read, r, error, [&]<class Op>(const Op& op) {
        // Connect is set apart because it has no session yet and needs the user id of the
        // connection instead.
        if constexpr (std::is_same_v<Op, ChatConnectOp>)
            On(connection, userId, op);
        else
            On(connection, *session, op);
    });
    // Return without touching the session: a handled disconnect has erased it, and the pointer is
    // dead by now.
    if (result == DecodeResult::Handled) return;
    if (result == DecodeResult::NotListed) error = std::string("not a chat request: ") + MessageKindName(read);
    Refuse(connection, session, ChatErrorCode::Malformed, "malformed chat frame: " + error);
}

void ChatChannelService::On(ConnectionId c, const std::string& userId, const ChatConnectOp& op) {
    auto refuse = [&](const std::string& why) {
        // A failed connect is answered twice, with the connect reply that carries the reason and
        // with the general error. The null session puts its log line under the throttle shared by
        // the whole service.
        Send(c, ChatConnectedMsg{false, why, {}});
        Refuse(c, nullptr, ChatErrorCode::Refused, why);
    };
    if (sessions_.count(c)) return refuse("a chat session is open on this connection already");
    // The id must be well formed even when the service accepts any application, because it becomes
    // the first part of every key of this session.
    if (!ValidChannelName(op.appId) || (!appId_.empty() && op.appId != appId_))
        return refuse("this server's chat takes another application id");
    Session s;
    s.appId = op.appId;
    s.userId = userId;
    // A new session starts with a full bucket and may send a whole burst at once.
    s.tokens = limits_.messageBurst;
    s.lastRefill = hooks_.now();
    if (!op.userId.empty() && op.userId != userId)
        hooks_.log("chat: connection " + std::to_string(c) + " asked for user id '" + Printable(op.userId) +
                   "'; it speaks as '" + Printable(userId) + "'");
    // The key is built before the session is moved into the table on the next line. A user
    // connected twice has two entries here, one for each connection.
    byUser_.emplace(Key(s.appId, s.userId), c);
    sessions_.emplace(c, std::move(s));
    Send(c, ChatConnectedMsg{true, {}, userId});
}

// No reply is sent. The session reference is dead once EndSession returns.
void ChatChannelService::On(ConnectionId c, Session&, const ChatDisconnectOp&) { EndSession(c); }

void ChatChannelService::On(ConnectionId c, Session& s, const ChatSubscribeOp& op) {
    ChatSubscribedMsg reply;
    // Each name stands alone: a refused one gets its own error and the loop goes on, while the
    // joined ones share a single reply.
    for (const std::string& name : op.channels) {
        if (!ValidChannelName(name)) {
            Refuse(c, &s, ChatErrorCode::BadChannel,
                   "channel name '" + Printable(name) + "': 1 to " + std::to_string(limits_.channelNameMax) +
                       " printable characters");
            continue;
        }
        std::string key = Key(s.appId, name);
        auto it = channels_.find(key);
        // A channel the session is already in passes even at the limit. Joining it again changes
        // neither set and sends the history once more.
        if (!s.channels.count(key) && s.channels.size() >= limits_.subscriptionsPerUser) {
            Refuse(c, &s, ChatErrorCode::TooMany,
                   "channel '" + name + "': a user is in " + std::to_string(limits_.subscriptionsPerUser) +
                       " channels at most");
            continue;
        }
        // A channel is created after all checks have passed. Leave removes a channel when its last
        // subscriber goes, so one created without a subscriber would stay and count against the
        // server's limit.
        if (it == channels_.end()) {
            if (channels_.size() >= limits_.channelsPerServer) {
                Refuse(c, &s, ChatErrorCode::TooMany,
                       "channel '" + name + "': the server holds " + std::to_string(limits_.channelsPerServer) +
                           " channels at most");
                continue;
            }
            it = channels_.emplace(key, Channel{name, {}, 0, {}}).first;
        }
        it->second.subscribers.insert(c);
        s.channels.insert(key);
        WireChatChannel& out = reply.channels.emplace_back();
        out.name = name;
        const auto& history = it->second.history;
        // A negative number asks for the whole history, 0 for none. With 10 messages kept, 3 gives
        // the last three, oldest first, and 50 gives all ten.
        std::size_t count = op.history < 0 ? history.size()
                                           : std::min(history.size(), static_cast<std::size_t>(op.history));
        out.messages.assign(history.end() - static_cast<std::ptrdiff_t>(count), history.end());
    }
    if (!reply.channels.empty()) Send(c, reply);
}

void ChatChannelService::Leave(ConnectionId c, Session& s, const std::string& key) {
    // The key must not refer to the element of the session's own set, as this line destroys it and
    // the key is used again below.
    s.channels.erase(key);
    auto it = channels_.find(key);
    if (it == channels_.end()) return;
    it->second.subscribers.erase(c);
    // A channel nobody is in goes, with its history.
    if (it->second.subscribers.empty()) channels_.erase(it);
}

void ChatChannelService::On(ConnectionId c, Session& s, const ChatUnsubscribeOp& op) {
    ChatUnsubscribedMsg reply;
    for (const std::string& name : op.channels) {
        std::string key = Key(s.appId, name);
        if (!s.channels.count(key)) continue;  // the client says so itself
        Leave(c, s, key);
        reply.channels.push_back(name);
    }
    // Sent even when no name matched, with an empty list.
    Send(c, reply);
}

void ChatChannelService::On(ConnectionId c, Session& s, const ChatPublishOp& op) {
    std::string key = Key(s.appId, op.channel);
    auto it = channels_.find(key);
    // Only subscribers may publish, so the sender is among the receivers below and gets its own
    // message back from the server.
    if (!s.channels.count(key) || it == channels_.end())
        return Refuse(c, &s, ChatErrorCode::BadChannel, "not subscribed to channel '" + Printable(op.channel) + "'");
    std::string why;
    if (!Fits(op.message, why)) return Refuse(c, &s, ChatErrorCode::TooLarge, why);
    WireChatMessage message = op.message;
    // Whatever sender the client wrote is replaced before the message is stored or sent.
    message.sender = s.userId;
    Channel& channel = it->second;
    auto bytesOf = [](const WireChatMessage& m) { return m.sender.size() + m.text.size() + m.bytes.size(); };
    channel.history.push_back(message);
    channel.historyBytes += bytesOf(message);
    // Oldest messages go first until both limits hold, but the byte limit leaves the newest one in
    // place. With 100 bytes allowed, messages of 60 and 70 drop the first; a lone message of 120
    // stays. Both sums must use bytesOf, or the running total drifts.
    while (channel.history.size() > limits_.historyPerChannel ||
           (channel.history.size() > 1 && channel.historyBytes > limits_.historyBytesPerChannel)) {
        channel.historyBytes -= bytesOf(channel.history.front());
        channel.history.pop_front();
    }
    // Encoded once for every subscriber.
    Packet packet = Encode(ChatMessagesMsg{WireChatChannel{channel.name, {std::move(message)}}});
    for (ConnectionId to : channel.subscribers) hooks_.send(to, packet);
}

void ChatChannelService::On(ConnectionId c, Session& s, const ChatPrivateOp& op) {
    std::string why;
    if (!Fits(op.message, why)) return Refuse(c, &s, ChatErrorCode::TooLarge, why);
    auto [from, to] = byUser_.equal_range(Key(s.appId, op.target));
    if (from == to)
        return Refuse(c, &s, ChatErrorCode::NotConnected, "user not connected: '" + Printable(op.target) + "'");
    WireChatMessage message = op.message;
    message.sender = s.userId;
    Packet packet = Encode(ChatPrivateMessageMsg{op.target, std::move(message)});
    bool toSelf = false;
    // Every session of the target gets the packet. The sender's connection gets one copy in either
    // case: here when it belongs to the target user, otherwise after the loop. The target name in
    // the packet lets the sender's client tell which conversation it is.
    for (auto it = from; it != to; ++it) {
        hooks_.send(it->second, packet);
        toSelf = toSelf || it->second == c;
    }
    if (!toSelf) hooks_.send(c, packet);  // the sender's copy
}

void ChatChannelService::On(ConnectionId c, Session& s, const ChatSetStatusOp& op) {
    if (op.status < 0 || op.status > 6)
        return Refuse(c, &s, ChatErrorCode::Malformed, "status " + std::to_string(op.status) + " is not 0 to 6");
    if (op.messages.size() > limits_.statusTextsMax)
        return Refuse(c, &s, ChatErrorCode::TooLarge,
                      "a status of " + std::to_string(op.messages.size()) + " texts, more than the " +
                          std::to_string(limits_.statusTextsMax) + " allowed");
    // All checks come before the first assignment, so a refused request leaves the earlier status
    // as it was. The texts are checked even if the request says to ignore them.
    for (const std::string& text : op.messages)
        if (Characters(text) > limits_.textMax)
            return Refuse(c, &s, ChatErrorCode::TooLarge,
                          "a status text longer than " + std::to_string(limits_.textMax) + " characters");
    s.status = op.status;
    // From now on a user who starts following this one is told the status at once.
    s.statusSet = true;
    s.withMessage = op.withMessage;
    s.statusMessages = op.withMessage ? op.messages : std::vector<std::string>{};
    PushStatus(s);
}

void ChatChannelService::PushStatus(const Session& s) {
    auto [from, to] = followers_.equal_range(Key(s.appId, s.userId));
    // Without followers nothing is encoded.
    if (from == to) return;
    Packet packet = Encode(ChatStatusMsg{s.userId, s.status, s.withMessage, s.statusMessages});
    for (auto it = from; it != to; ++it) hooks_.send(it->second, packet);
}

void ChatChannelService::On(ConnectionId c, Session& s, const ChatAddFriendsOp& op) {
    for (const std::string& user : op.users) {
        if (user.empty()) continue;
        std::string key = Key(s.appId, user);
        // Skipping known names keeps one follower entry for each pair of user and connection.
        // EndSession relies on this, as it removes a single entry for each friend.
        if (s.friends.count(key)) continue;
        if (s.friends.size() >= limits_.friendsMax)
            return Refuse(c, &s, ChatErrorCode::TooMany,
                          "a user follows " + std::to_string(limits_.friendsMax) + " users at most");
        // The user need not be connected: the entry waits under its key and PushStatus finds it
        // later. Names taken before the limit was hit stay followed.
        s.friends.insert(key);
        followers_.emplace(key, c);
        // The friend's status as it stands, when it is online and has said one.
        auto [from, to] = byUser_.equal_range(key);
        for (auto it = from; it != to; ++it) {
            auto friendSession = sessions_.find(it->second);
            if (friendSession == sessions_.end() || !friendSession->second.statusSet) continue;
            const Session& f = friendSession->second;
            Send(c, ChatStatusMsg{f.userId, f.status, f.withMessage, f.statusMessages});
            // One status is enough, even if the friend has several sessions that set one.
            break;
        }
    }
}

void ChatChannelService::EndSession(ConnectionId c) {
    auto it = sessions_.find(c);
    if (it == sessions_.end()) return;
    Session& s = it->second;
    // A copy, because Leave erases from the set and would otherwise pull the element from under
    // the loop and its own key argument.
    std::vector<std::string> channels(s.channels.begin(), s.channels.end());
    for (const std::string& key : channels) Leave(c, s, key);
    for (const std::string& key : s.friends) {
        auto [from, to] = followers_.equal_range(key);
        for (auto f = from; f != to; ++f)
            if (f->second == c) {
                followers_.erase(f);
                // The erased iterator can't be advanced, so the loop has to stop here.
                break;
            }
    }
    std::string userKey = Key(s.appId, s.userId);
    auto [from, to] = byUser_.equal_range(userKey);
    for (auto u = from; u != to; ++u)
        if (u->second == c) {
            byUser_.erase(u);
            break;
        }
    // The followers see the user go offline once its last session ends.
    if (s.statusSet && byUser_.find(userKey) == byUser_.end()) {
        s.status = 0;
        s.withMessage = false;
        s.statusMessages.clear();
        PushStatus(s);
    }
    // Last, since the steps above still use the session through its reference.
    sessions_.erase(it);
}

// Harmless after a disconnect request, as EndSession returns when it finds no session.
void ChatChannelService::Lost(ConnectionId connection) { EndSession(connection); }

}  // namespace engine::net
