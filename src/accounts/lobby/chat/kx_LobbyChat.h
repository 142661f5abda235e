#pragma once
// The lobby's text chat: owns the chat client (serviced every frame), joins
// the configured channels on connect, shows the selected channel's messages,
// sends what the player types and understands a few backslash commands.
// The lobby controller switches it (kx_Lobby::LobbyChatSwitch): on once it has
// joined the lobby, off when it moves to a room; off without "UseLobbyChat" or
// a chat application id.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/events/kx_Event.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/net/ChatClient.h"
#include "platform/net/NetworkService.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace Vantor {

class kx_LobbyChat : public engine::Behaviour, public engine::net::IChatClientListener {
public:
    // The lobby chat of the loaded scenes (searched once and cached), or null.
    static kx_LobbyChat* Instance();

    std::vector<std::string> ChannelsToJoinOnConnect;
    int HistoryLengthToFetch = 0;
    std::string selectedChannelName;
    bool ShowState = true;
    engine::Ref<engine::GameObject> ChatRoot, ChatButton, Title, ChatPanel;
    engine::Ref<engine::ui::InputField> InputFieldChat;
    engine::Ref<engine::ui::Text> CurrentChannelText, CurrentChannelTextMini, ChannelText, StateText, UserIdText;
    engine::Ref<engine::Animator> ChatAnimator;
    // Channel name -> its tab.
    std::map<std::string, engine::Ref<engine::ui::Toggle>> channelToggles;
    bool isShow = false;
    // Listening to the lobby controller's switch.
    bool subscribed = false;

    static const char* const HelpText;
    static constexpr int TestLength = 2048;
    std::vector<std::uint8_t> testBytes = std::vector<std::uint8_t>(TestLength);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    void Connect(const std::string& version);
    void Disconnect();
    void Reconnect();
    bool isConnected() const;
    engine::net::ChatClient* chatClient() const { return chatClient_.get(); }

    void SetShow();
    // Sends the input's text, then empties the input; the first only while Return or keypad Enter is held.
    void OnEnterSend();
    void OnClickSend();
    void SendChatMessage(const std::string& inputLine);
    void ShowChannel(const std::string& channelName);
    void PostHelpToCurrentChannel();
    void AddMessageToSelectedChannel(const std::string& msg);

    // Chat listener.
    void DebugReturn(engine::net::ChatDebugLevel level, const std::string& message) override;
    void OnConnected() override;
    void OnDisconnected() override;
    void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) override;
    void OnUnsubscribed(const std::vector<std::string>& channels) override;
    void OnGetMessages(const std::string& channel, const std::vector<std::string>& senders,
                       const std::vector<engine::net::ChatMessage>& messages) override;
    void OnPrivateMessage(const std::string& sender, const engine::net::ChatMessage& message,
                          const std::string& channel) override;
    void OnStatusUpdate(const std::string& user, int status, bool gotMessage,
                        const std::vector<std::string>& messages) override;

private:
    engine::Routine StartRoutine();
    engine::Routine ScrollLater();
    static bool HasChatAppId();
    void Unregister();
    kx_ListenerId switchListener_ = 0;
    // The message view to its bottom.
    static void ScrollToBottom();

    std::unique_ptr<engine::net::ChatClient> chatClient_;
};

}  // namespace Vantor
