#pragma once
// The chat client: text channels, private messages and online status of the
// room service's chat, on the client's room-service connection (which must be
// connected). Nothing is delivered inside a call: Service(), once a frame,
// hands what arrived to the listener, a component that implements
// IChatClientListener (held weakly).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/net/Packet.h"

namespace engine::net {

// What the room service's connection keeps for the chat client until its next Service().
struct ChatInbox {
    static constexpr std::size_t kMaxPackets = 4096;
    std::vector<Packet> packets;
};

enum class ChatState : std::uint8_t { Uninitialized, ConnectingToFrontEnd, ConnectedToFrontEnd, Disconnecting, Disconnected };
enum class ChatDebugLevel : std::uint8_t { Off = 0, Error = 1, Warning = 2, Info = 3, All = 5 };

namespace ChatUserStatus {
constexpr int Offline = 0, Invisible = 1, Online = 2, Away = 3, DND = 4, LFG = 5, Playing = 6;
}

struct ChatMessage {
    bool binary = false;
    std::string text;
    std::vector<std::uint8_t> bytes;
};

class ChatChannel {
public:
    std::string Name;
    bool IsPrivate = false;
    std::vector<std::string> Senders;
    std::vector<ChatMessage> Messages;
    // The oldest messages go past this many.
    std::size_t MessageLimit = 100;

    std::size_t MessageCount() const { return Messages.size(); }
    void Add(const std::string& sender, ChatMessage message);
    // "sender: text", one line a message (a binary one as its length).
    std::string ToStringMessages() const;
    void ClearMessages();
};

class IChatClientListener {
public:
    virtual ~IChatClientListener() = default;
    virtual void DebugReturn(ChatDebugLevel /*level*/, const std::string& /*message*/) {}
    virtual void OnChatStateChange(ChatState /*state*/) {}
    virtual void OnConnected() {}
    virtual void OnDisconnected() {}
    virtual void OnGetMessages(const std::string& /*channel*/, const std::vector<std::string>& /*senders*/,
                               const std::vector<ChatMessage>& /*messages*/) {}
    virtual void OnPrivateMessage(const std::string& /*sender*/, const ChatMessage& /*message*/,
                                  const std::string& /*channel*/) {}
    virtual void OnSubscribed(const std::vector<std::string>& /*channels*/, const std::vector<bool>& /*results*/) {}
    virtual void OnUnsubscribed(const std::vector<std::string>& /*channels*/) {}
    virtual void OnStatusUpdate(const std::string& /*user*/, int /*status*/, bool /*gotMessage*/,
                                const std::vector<std::string>& /*messages*/) {}
    virtual void OnUserSubscribed(const std::string& /*channel*/, const std::string& /*user*/) {}
    virtual void OnUserUnsubscribed(const std::string& /*channel*/, const std::string& /*user*/) {}
};

class ChatClient {
public:
    // listener: a component implementing IChatClientListener, or none.
    explicit ChatClient(Component* listener);
    ~ChatClient();
    ChatClient(const ChatClient&) = delete;
    ChatClient& operator=(const ChatClient&) = delete;

    // Opens a chat session on the current client's room-service connection;
    // false when that is not connected or a session is open or opening. The
    // server names the session with the connection's user id.
    bool Connect(const std::string& chatAppId, const std::string& appVersion, const std::string& userId);
    void Disconnect();
    // Delivers what arrived to the listener; notices a lost connection.
    void Service();

    ChatState State() const { return state_; }
    bool CanChat() const { return state_ == ChatState::ConnectedToFrontEnd; }
    const std::string& UserId() const { return userId_; }
    const std::string& AppId() const { return appId_; }

    bool Subscribe(const std::vector<std::string>& channels, int messagesFromHistory = 0);
    bool Unsubscribe(const std::vector<std::string>& channels);
    bool PublishMessage(const std::string& channel, const std::string& text);
    bool SendPrivateMessage(const std::string& target, const std::string& text);
    bool SendPrivateMessage(const std::string& target, const std::vector<std::uint8_t>& bytes);
    bool SetOnlineStatus(int status);
    bool SetOnlineStatus(int status, const std::vector<std::string>& messages);
    bool AddFriends(const std::vector<std::string>& users);

    const std::map<std::string, ChatChannel>& PublicChannels() const { return public_; }
    const std::map<std::string, ChatChannel>& PrivateChannels() const { return private_; }
    // A public or a private channel by name, or null.
    ChatChannel* TryGetChannel(const std::string& name);
    // "self:partner".
    std::string GetPrivateChannelNameByUser(const std::string& user) const;
    // Forgets a private channel and its messages; false when there is none.
    bool RemovePrivateChannel(const std::string& name);

private:
    template <class M>
    bool Send(const char* what, const M& message);
    bool Private(const char* what, const std::string& target, bool binary, const std::string& text,
                 const std::vector<std::uint8_t>& bytes);
    void Handle(const Packet& packet);
    void SetState(ChatState state);
    void Debug(ChatDebugLevel level, const std::string& message);
    IChatClientListener* Listener() const;
    template <class F>
    void Notify(const char* what, F&& call);

    Ref<Component> listener_;
    std::shared_ptr<ChatInbox> inbox_ = std::make_shared<ChatInbox>();
    ChatState state_ = ChatState::Uninitialized;
    bool disconnectNoticed_ = true;
    std::string appId_, userId_;
    std::map<std::string, ChatChannel> public_, private_;
};

}  // namespace engine::net
