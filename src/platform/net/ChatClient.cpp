/*
 * The client end of the chat: requests are encoded and sent over the room-service connection, and
 * answers wait in an inbox until Service takes them out. Handle decodes each packet, updates the
 * channel maps or the state, and tells the listener through Notify. The state decides what is
 * allowed: Connect moves to connecting, the server's answer to connected, and the other requests
 * are sent in that state alone. Service must be called regularly, since without it no answer is
 * handled and no disconnect reported.
 */
#include "platform/net/ChatClient.h"

#include "platform/core/CallGame.h"
#include "platform/core/Log.h"
#include "platform/net/ChatProtocol.h"
#include "platform/net/MessageCodec.h"
#include "platform/net/NetworkService.h"

namespace engine::net {

namespace {
using ChatReplies = MessageList<ChatConnectedMsg, ChatDisconnectedMsg, ChatSubscribedMsg, ChatUnsubscribedMsg,
                                ChatMessagesMsg, ChatPrivateMessageMsg, ChatStatusMsg, ChatErrorMsg>;

// The sender is not carried over; callers keep it beside the message.
ChatMessage FromWire(const WireChatMessage& m) { return ChatMessage{m.binary, m.text, m.bytes}; }

const char* StateName(ChatState s) {
    switch (s) {
        case ChatState::Uninitialized: return "Uninitialized";
        case ChatState::ConnectingToFrontEnd: return "ConnectingToFrontEnd";
        case ChatState::ConnectedToFrontEnd: return "ConnectedToFrontEnd";
        case ChatState::Disconnecting: return "Disconnecting";
        case ChatState::Disconnected: return "Disconnected";
    }
    return "Unknown";
}
}  // namespace

// ---- channels ----------------------------------------------------------------

void ChatChannel::Add(const std::string& sender, ChatMessage message) {
    // Senders and Messages run in parallel: entry i of one belongs to entry i of the other, so
    // both must grow and shrink together.
    Senders.push_back(sender);
    Messages.push_back(std::move(message));
    // A limit of 0 keeps everything. With a limit of 100 and 103 messages, the first three are
    // dropped from both lists.
    if (MessageLimit > 0 && Messages.size() > MessageLimit) {
        auto extra = static_cast<std::ptrdiff_t>(Messages.size() - MessageLimit);
        Senders.erase(Senders.begin(), Senders.begin() + extra);
        Messages.erase(Messages.begin(), Messages.begin() + extra);
    }
}

std::string ChatChannel::ToStringMessages() const {
    std::string out;
    // One line for each message, such as "ann: hello"; a binary one shows its size, as in "ann:
    // (12 bytes)".
    for (std::size_t i = 0; i < Messages.size(); ++i) {
        out += Senders[i];
        out += ": ";
        if (Messages[i].binary)
            out += "(" + std::to_string(Messages[i].bytes.size()) + " bytes)";
        else
            out += Messages[i].text;
        out += '\n';
    }
    return out;
}

void ChatChannel::ClearMessages() {
    Senders.clear();
    Messages.clear();
}

// ---- client ------------------------------------------------------------------

ChatClient::ChatClient(Component* listener) : listener_(listener) {}

ChatClient::~ChatClient() = default;

IChatClientListener* ChatClient::Listener() const {
    // Null when there is no component or when it does not implement the interface. Notify then
    // does nothing and Debug turns to the engine log.
    return dynamic_cast<IChatClientListener*>(listener_.get());
}

template <class F>
void ChatClient::Notify(const char* what, F&& call) {
    IChatClientListener* l = Listener();
    if (!l) return;
    CallGame(what, listener_.get(), [&] { call(*l); });
}

void ChatClient::Debug(ChatDebugLevel level, const std::string& message) {
    // A listener gets the line instead of the engine log, not in addition to it.
    if (Listener()) {
        Notify("a chat debug line", [&](IChatClientListener& l) { l.DebugReturn(level, message); });
        return;
    }
    if (level == ChatDebugLevel::Error)
        engine::Debug::LogError(message);
    else if (level == ChatDebugLevel::Warning)
        engine::Debug::LogWarning(message);
    else
        engine::Debug::Log(message);
}

void ChatClient::SetState(ChatState state) {
    if (state_ == state) return;
    // Stored before the callback, so a listener that asks the client or calls it back meets the
    // new state. Setting the same state again tells nobody.
    state_ = state;
    Notify("a chat state change", [&](IChatClientListener& l) { l.OnChatStateChange(state); });
}

template <class M>
bool ChatClient::Send(const char* what, const M& message) {
    // Connect and Disconnect send on their own, because they work in states this check refuses.
    if (state_ != ChatState::ConnectedToFrontEnd) {
        Debug(ChatDebugLevel::Error,
              std::string(what) + " failed: the chat client is not connected (state " + StateName(state_) + ").");
        return false;
    }
    if (!Network().SendChat(Encode(message))) {
        Debug(ChatDebugLevel::Error, std::string(what) + " failed: the room-service connection is not ready.");
        return false;
    }
    // True means handed to the connection, not accepted by the server. A refusal comes later as a
    // ChatErrorMsg and ends up in Debug.
    return true;
}

bool ChatClient::Connect(const std::string& chatAppId, const std::string& appVersion, const std::string& userId) {
    if (state_ == ChatState::ConnectingToFrontEnd || state_ == ChatState::ConnectedToFrontEnd) {
        Debug(ChatDebugLevel::Warning, "Connect ignored: the chat client is connected or connecting.");
        return false;
    }
    if (chatAppId.empty()) {
        Debug(ChatDebugLevel::Error, "Connect failed: no chat application id.");
        return false;
    }
    NetworkService& net = Network();
    // The inbox is attached before the request goes out so that the answer has a place to land,
    // and emptied so that nothing of an earlier session is taken for it.
    net.AttachChat(inbox_);
    inbox_->packets.clear();
    if (!net.SendChat(Encode(ChatConnectOp{chatAppId, appVersion, userId}))) {
        Debug(ChatDebugLevel::Error, "Connect failed: the room-service connection is not ready.");
        return false;
    }
    // Reached only once the request is sent: a failed attempt keeps the state, ids and channels of
    // before. The user id is what was asked for, until the server's answer replaces it.
    appId_ = chatAppId;
    userId_ = userId;
    public_.clear();
    private_.clear();
    // Arms the disconnect notice again for the new session.
    disconnectNoticed_ = false;
    SetState(ChatState::ConnectingToFrontEnd);
    return true;
}

void ChatClient::Disconnect() {
    if (state_ != ChatState::ConnectingToFrontEnd && state_ != ChatState::ConnectedToFrontEnd) return;
    // The listener sees both state changes during this call, while OnDisconnected waits for the
    // next Service. The session ends here even if the request can't be sent.
    SetState(ChatState::Disconnecting);
    // The server ends the session on this; nothing comes back. The next Service reports it.
    Network().SendChat(Encode(ChatDisconnectOp{}));
    inbox_->packets.clear();
    SetState(ChatState::Disconnected);
}

void ChatClient::Service() {
    // Packets are moved out first, so a callback that calls Connect or Disconnect, both of which
    // clear the inbox, can't disturb the loop. Whatever arrives meanwhile waits for the next call.
    auto batch = std::move(inbox_->packets);
    inbox_->packets.clear();
    for (const Packet& packet : batch) {
        if (state_ == ChatState::Disconnected) break;  // what the ended session still had
        Handle(packet);
    }
    bool open = state_ == ChatState::ConnectingToFrontEnd || state_ == ChatState::ConnectedToFrontEnd ||
                state_ == ChatState::Disconnecting;
    // Checked after the batch, so messages that came in before the connection broke are still
    // delivered.
    if (open && !Network().IsConnected()) {
        Debug(ChatDebugLevel::Warning, "The chat session ended with the room-service connection.");
        SetState(ChatState::Disconnected);
    }
    if (state_ == ChatState::Disconnected && !disconnectNoticed_) {
        // Set before the callback: a listener may call Connect from OnDisconnected, which resets
        // the flag. Setting it afterwards would undo that and swallow the next notice.
        disconnectNoticed_ = true;
        Notify("a chat disconnect", [](IChatClientListener& l) { l.OnDisconnected(); });
    }
}

void ChatClient::Handle(const Packet& packet) {
    WireReader r(*packet);
    MessageKind kind{};
    std::string error;
    if (ReadHeader(r, kind, error)) {
        auto result = DecodeAndHandle(ChatReplies{}, kind, r, error, [&]<class M>(const M& m) {
            if constexpr (std::is_same_v<M, ChatConnectedMsg>) {
                // An answer is taken only while one is awaited.
                if (state_ != ChatState::ConnectingToFrontEnd) return;
                if (!m.ok) {
                    Debug(ChatDebugLevel::Error, "The chat service refused the session: " + m.message);
                    // Service then drops the rest of the batch, including the general error the
                    // server sends after this refusal, and reports the disconnect in the same
                    // call.
                    SetState(ChatState::Disconnected);
                    return;
                }
                // The server's id counts, not the requested one. Private channel names and the
                // test for own messages depend on it, so it is stored before the listener hears of
                // the connection.
                userId_ = m.userId;
                SetState(ChatState::ConnectedToFrontEnd);
                Notify("a chat connect", [](IChatClientListener& l) { l.OnConnected(); });
            } else if constexpr (std::is_same_v<M, ChatDisconnectedMsg>) {
                SetState(ChatState::Disconnected);
            } else if constexpr (std::is_same_v<M, ChatErrorMsg>) {
                // Reported in any state; an error does not end the session.
                Debug(ChatDebugLevel::Error, "Chat: " + m.message);
            } else {
                if (state_ != ChatState::ConnectedToFrontEnd) return;  // left meanwhile
                if constexpr (std::is_same_v<M, ChatSubscribedMsg>) {
                    std::vector<std::string> names;
                    for (const WireChatChannel& c : m.channels) {
                        // Creates the channel on its first answer. It is not there between the
                        // Subscribe call and this point.
                        ChatChannel& channel = public_[c.name];
                        channel.Name = c.name;
                        for (const WireChatMessage& message : c.messages) channel.Add(message.sender, FromWire(message));
                        names.push_back(c.name);
                    }
                    // All true because the server lists only channels that were joined; a refused
                    // one arrives as an error instead.
                    std::vector<bool> results(names.size(), true);
                    Notify("a chat subscribe", [&](IChatClientListener& l) { l.OnSubscribed(names, results); });
                } else if constexpr (std::is_same_v<M, ChatUnsubscribedMsg>) {
                    // Pointers from TryGetChannel to these channels end here, before the listener
                    // is told.
                    for (const std::string& name : m.channels) public_.erase(name);
                    Notify("a chat unsubscribe", [&](IChatClientListener& l) { l.OnUnsubscribed(m.channels); });
                } else if constexpr (std::is_same_v<M, ChatMessagesMsg>) {
                    auto it = public_.find(m.channel.name);
                    if (it == public_.end()) return;  // unsubscribed meanwhile
                    std::vector<std::string> senders;
                    std::vector<ChatMessage> messages;
                    for (const WireChatMessage& message : m.channel.messages) {
                        // The message goes into the channel and into the lists for the callback,
                        // so the listener gets exactly the new ones, even if the channel's limit
                        // has already dropped some.
                        it->second.Add(message.sender, FromWire(message));
                        senders.push_back(message.sender);
                        messages.push_back(FromWire(message));
                    }
                    Notify("chat messages", [&](IChatClientListener& l) {
                        l.OnGetMessages(m.channel.name, senders, messages);
                    });
                } else if constexpr (std::is_same_v<M, ChatPrivateMessageMsg>) {
                    // Ours when we sent it (the server's copy), else theirs.
                    const std::string& partner = m.message.sender == userId_ ? m.target : m.message.sender;
                    if (m.message.sender != userId_ && m.target != userId_) {
                        Debug(ChatDebugLevel::Warning, "Skipped a private message that is not this user's.");
                        return;
                    }
                    std::string name = GetPrivateChannelNameByUser(partner);
                    ChatChannel& channel = private_[name];
                    channel.Name = name;
                    channel.IsPrivate = true;
                    ChatMessage message = FromWire(m.message);
                    channel.Add(m.message.sender, message);
                    Notify("a private chat message", [&](IChatClientListener& l) {
                        l.OnPrivateMessage(m.message.sender, message, name);
                    });
                } else if constexpr (std::is_same_v<M, ChatStatusMsg>) {
                    // Passed on without being kept: the client holds no table of its friends'
                    // statuses.
                    Notify("a chat status", [&](IChatClientListener& l) {
                        l.OnStatusUpdate(m.user, m.status, m.withMessage, m.messages);
                    });
                }
            }
        });
        if (result == DecodeResult::Handled) return;
        // A kind outside ChatReplies gets a text of its own; a bad header or body keeps the
        // reader's. Either way the packet is skipped and the session goes on.
        if (result == DecodeResult::NotListed) error = std::string("not a chat message: ") + MessageKindName(kind);
    }
    Debug(ChatDebugLevel::Warning, "Skipped a malformed chat message: " + error);
}

bool ChatClient::Subscribe(const std::vector<std::string>& channels, int messagesFromHistory) {
    // An empty list returns false without a debug line. For the history count, the server takes a
    // negative number as everything it keeps and 0 as nothing.
    if (channels.empty()) return false;
    return Send("Subscribe", ChatSubscribeOp{channels, messagesFromHistory});
}

bool ChatClient::Unsubscribe(const std::vector<std::string>& channels) {
    // The channels stay readable until the server's answer removes them.
    if (channels.empty()) return false;
    return Send("Unsubscribe", ChatUnsubscribeOp{channels});
}

bool ChatClient::PublishMessage(const std::string& channel, const std::string& text) {
    // Nothing is added to the channel here. The text returns from the server like any other
    // message, and OnGetMessages reports it then.
    return Send("PublishMessage", ChatPublishOp{channel, WireChatMessage{userId_, false, text, {}}});
}

bool ChatClient::Private(const char* what, const std::string& target, bool binary, const std::string& text,
                         const std::vector<std::uint8_t>& bytes) {
    if (target.empty()) {
        Debug(ChatDebugLevel::Error, std::string(what) + " failed: no user to send to.");
        return false;
    }
    // The sender field is filled for form: the server overwrites it with the session's user id.
    // The message shows up in the private channel once the server's copy arrives.
    return Send(what, ChatPrivateOp{target, WireChatMessage{userId_, binary, text, bytes}});
}

bool ChatClient::SendPrivateMessage(const std::string& target, const std::string& text) {
    return Private("SendPrivateMessage", target, false, text, {});
}

bool ChatClient::SendPrivateMessage(const std::string& target, const std::vector<std::uint8_t>& bytes) {
    return Private("SendPrivateMessage", target, true, {}, bytes);
}

// Sent without texts, which makes the server drop those of an earlier status. It accepts values
// from 0 to 6.
bool ChatClient::SetOnlineStatus(int status) { return Send("SetOnlineStatus", ChatSetStatusOp{status, false, {}}); }

bool ChatClient::SetOnlineStatus(int status, const std::vector<std::string>& messages) {
    return Send("SetOnlineStatus", ChatSetStatusOp{status, true, messages});
}

bool ChatClient::AddFriends(const std::vector<std::string>& users) {
    if (users.empty()) return false;
    // Known statuses come back one by one through OnStatusUpdate, and later changes the same way.
    return Send("AddFriends", ChatAddFriendsOp{users});
}

ChatChannel* ChatClient::TryGetChannel(const std::string& name) {
    // Public channels win over private ones of the same name. The pointer leads into the client's
    // own maps and ends when the channel is removed or a new Connect clears them.
    if (auto it = public_.find(name); it != public_.end()) return &it->second;
    if (auto it = private_.find(name); it != private_.end()) return &it->second;
    return nullptr;
}

// The own id comes first, so the two sides of a conversation use different names for it.
std::string ChatClient::GetPrivateChannelNameByUser(const std::string& user) const { return userId_ + ":" + user; }

// Local only: the server isn't told, and the next private message with that user starts the
// channel again, empty.
bool ChatClient::RemovePrivateChannel(const std::string& name) { return private_.erase(name) > 0; }

}  // namespace engine::net
