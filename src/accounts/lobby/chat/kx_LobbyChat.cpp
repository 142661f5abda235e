/*
 * Runs the lobby's text chat: typed lines become chat client calls, and the client's callbacks
 * become text on the labels. StartRoutine waits for the game data and then listens to the lobby's
 * switch, which connects and disconnects the client, while Update calls the client's Service each
 * frame. A plain line is not drawn when it is sent; it shows once a callback reaches ShowChannel,
 * which redraws from the messages the client holds. selectedChannelName ties both directions
 * together: it names where plain lines go and which channel is drawn.
 */
#include "accounts/lobby/chat/kx_LobbyChat.h"

#include <charconv>

#include "accounts/lobby/chat/kx_LobbyChatScroll.h"
#include "accounts/lobby/kx_Lobby.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/types/SceneSingleton.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/net/ServerSettings.h"
#include "platform/text/Format.h"
#include "platform/text/TextCase.h"

namespace Vantor {

using engine::net::ChatChannel;
using engine::net::ChatClient;
using engine::net::ChatDebugLevel;
using engine::net::ChatState;
using engine::net::Network;

namespace {
thread_local engine::Ref<kx_LobbyChat> t_instance;

// A label that is unset or already destroyed is skipped, so callers can pass scene references
// unchecked.
void SetText(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (engine::ui::Text* t = label.get()) t->SetText(text);
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.get()) go->SetActive(active);
}

void SetActive(const engine::Ref<engine::ui::Text>& label, bool active) {
    if (engine::ui::Text* t = label.get()) t->gameObject()->SetActive(active);
}

// Splits at blanks and commas, dropping empty parts.
std::vector<std::string> SplitArguments(const std::string& text) {
    // For "lobby, trade,,eu" the result is "lobby", "trade" and "eu": the blank after the comma
    // and the doubled comma only yield empty parts.
    std::vector<std::string> out;
    std::string part;
    for (char c : text) {
        if (c == ' ' || c == ',') {
            if (!part.empty()) out.push_back(std::move(part));
            // A moved-from string has an unspecified value, so it is cleared before the next part
            // is collected.
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) out.push_back(std::move(part));
    return out;
}

// The whole text must be a number from 0 to 6: "3" passes, "3x" fails because parsing stops before
// the end, and "7" is out of range. On false, status may already have been overwritten, so use it
// only after true.
bool ReadStatus(const std::string& text, int& status) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), status);
    return ec == std::errc() && end == text.data() + text.size() && status >= 0 && status <= 6;
}
}  // namespace

// The commands and status numbers listed here are matched by hand in SendChatMessage and
// ReadStatus, so change them together.
const char* const kx_LobbyChat::HelpText =
    "\n    -- HELP --\nTo subscribe to channel(s):\n\t<color=#E07B00>\\subscribe</color> <color=green><list of "
    "channelnames></color>\n\tor\n\t<color=#E07B00>\\s</color> <color=green><list of channelnames></color>\n\nTo "
    "leave channel(s):\n\t<color=#E07B00>\\unsubscribe</color> <color=green><list of "
    "channelnames></color>\n\tor\n\t<color=#E07B00>\\u</color> <color=green><list of channelnames></color>\n\nTo "
    "switch the active channel\n\t<color=#E07B00>\\join</color> "
    "<color=green><channelname></color>\n\tor\n\t<color=#E07B00>\\j</color> "
    "<color=green><channelname></color>\n\nTo send a private message:\n\t\\<color=#E07B00>msg</color> "
    "<color=green><username></color> <color=green><message></color>\n\nTo change "
    "status:\n\t\\<color=#E07B00>state</color> <color=green><stateIndex></color> "
    "<color=green><message></color>\n<color=green>0</color> = Offline <color=green>1</color> = Invisible "
    "<color=green>2</color> = Online <color=green>3</color> = Away \n<color=green>4</color> = Do not disturb "
    "<color=green>5</color> = Looking For Group <color=green>6</color> = Playing\n\nTo clear the current chat tab "
    "(private chats get closed):\n\t<color=#E07B00>\\clear</color>";

kx_LobbyChat* kx_LobbyChat::Instance() { return FindCachedInScene(t_instance); }

bool kx_LobbyChat::HasChatAppId() {
    auto settings = engine::net::ServerSettings::Instance();
    return settings && !settings->chatAppId.empty();
}

void kx_LobbyChat::Start() { StartCoroutine(StartRoutine(), "StartRoutine"); }

engine::Routine kx_LobbyChat::StartRoutine() {
    SetText(UserIdText, "Disconnected! Please Refresh");
    SetActive(StateText, true);
    SetActive(UserIdText, true);
    SetActive(Title, true);
    SetActive(ChatPanel, false);
    SetActive(ChatButton, false);
    // Without a chat id the chat is hidden and disabled before the listener is added, so the
    // switch cannot reach it.
    if (!HasChatAppId()) {
        SetActive(ChatRoot, false);
        SetEnabled(false);
        co_return;
    }
    // The lobby controller loads the game data; a lobby without one still gets it.
    if (!kx_GameData::isDataCached() && !kx_GameData::isCaching()) StartCoroutine(kx_GameData::AsyncLoadData());
    while (!kx_GameData::isDataCached()) co_await engine::NextFrame();
    // Read after the wait, because UseLobbyChat decides whether the chat stays and the next lines
    // copy from the same record.
    const kx_GameData* data = kx_GameData::Instance();
    if (!data || !data->UseLobbyChat) {
        SetActive(ChatRoot, false);
        SetEnabled(false);
        co_return;
    }
    // Values already set on the component win; the game data only fills an empty list or a history
    // length of 0.
    if (ChannelsToJoinOnConnect.empty()) ChannelsToJoinOnConnect = data->ChannelsToJoinOnConnect;
    if (HistoryLengthToFetch == 0) HistoryLengthToFetch = data->HistoryLengthToFetch;
    // The listener holds a Ref instead of the raw pointer, so a switch raised after this component
    // is gone finds null and returns.
    engine::Ref<kx_LobbyChat> self(this);
    switchListener_ = kx_Lobby::LobbyChatSwitch.Add(this, [self](bool connect) {
        kx_LobbyChat* chat = self.get();
        if (!chat) return;
        if (connect) chat->Reconnect();
        else chat->Disconnect();
    });
    subscribed = true;
    // The lobby may have been joined while the game data loaded.
    const kx_Lobby* lobby = kx_Lobby::Instance();
    if (Network().InLobby() && lobby && lobby->connectionState == kx_Lobby::LobbyConnectionState::Connected) Reconnect();
}

void kx_LobbyChat::Update() {
    if (chatClient_) chatClient_->Service();
    // ShowState is applied every frame, so it overrides the visibility StartRoutine gave this
    // label.
    SetActive(StateText, ShowState);
}

void kx_LobbyChat::Unregister() {
    // The flag makes a second call do nothing, which matters because quitting runs OnDestroy and
    // the component may be destroyed afterwards as well.
    if (!subscribed) return;
    kx_Lobby::LobbyChatSwitch.Remove(switchListener_);
    subscribed = false;
}

void kx_LobbyChat::OnDestroy() {
    if (chatClient_) chatClient_->Disconnect();
    Unregister();
}

void kx_LobbyChat::OnApplicationQuit() { OnDestroy(); }

// Starts a connection only when there is no client or the old one is Disconnected or
// Uninitialized. In any other state the call returns, so a repeated switch does not replace a
// client that is connecting or connected.
void kx_LobbyChat::Connect(const std::string& version) {
    if (!HasChatAppId()) return;
    if (chatClient_ && chatClient_->State() != ChatState::Disconnected &&
        chatClient_->State() != ChatState::Uninitialized)
        return;
    // This destroys the previous client, so channel pointers taken from it must not be kept across
    // a reconnect.
    chatClient_ = std::make_unique<ChatClient>(this);
    // The settings are dereferenced without a check because HasChatAppId above has already found
    // them.
    chatClient_->Connect(engine::net::ServerSettings::Instance()->chatAppId, version, Network().NickName());
}

// The switch stays heard: a lobby joined again in this scene (after the waiting room) connects it again.
void kx_LobbyChat::Disconnect() {
    // The client object is kept after disconnecting; a later Connect sees its Disconnected state
    // and replaces it.
    if (chatClient_ && chatClient_->State() != ChatState::Disconnecting &&
        chatClient_->State() != ChatState::Disconnected)
        chatClient_->Disconnect();
}

void kx_LobbyChat::Reconnect() { Connect(kx_GameData::GameVersion()); }

bool kx_LobbyChat::isConnected() const { return chatClient_ && chatClient_->CanChat(); }

void kx_LobbyChat::SetShow() {
    isShow = !isShow;
    if (engine::Animator* animator = ChatAnimator.get()) animator->SetBool("show", isShow);
}

// Sends only while Return or keypad Enter is held, so a call made for another reason leaves the
// text in the field.
void kx_LobbyChat::OnEnterSend() {
    if (engine::Input::GetKey(engine::KeyCode::Return) || engine::Input::GetKey(engine::KeyCode::KeypadEnter))
        OnClickSend();
}

void kx_LobbyChat::OnClickSend() {
    engine::ui::InputField* input = InputFieldChat.get();
    if (!input) return;
    const std::string line = input->text();
    SendChatMessage(line);
    input->SetText("");
}

// A line that starts with a backslash is a command; anything else goes unchanged to the selected
// channel, privately or publicly. An empty line, or no client yet, does nothing.
void kx_LobbyChat::SendChatMessage(const std::string& inputLine) {
    if (inputLine.empty() || !chatClient_) return;
    ChatClient& client = *chatClient_;
    // Sends the local user a private binary message of TestLength bytes; the buffer is resized
    // only when its size differs.
    if (inputLine == "test") {
        if (testBytes.size() != static_cast<std::size_t>(TestLength)) testBytes.resize(TestLength);
        client.SendPrivateMessage(client.UserId(), testBytes);
    }
    const bool doingPrivateChat = client.PrivateChannels().count(selectedChannelName) > 0;
    std::string privateChatTarget;
    if (doingPrivateChat) {
        // The other user's name is what follows the first colon of the channel name: "ana:ben"
        // gives "ben".
        const std::size_t colon = selectedChannelName.find(':');
        privateChatTarget = colon == std::string::npos ? std::string() : selectedChannelName.substr(colon + 1);
    }
    if (inputLine[0] != '\\') {
        if (doingPrivateChat)
            client.SendPrivateMessage(privateChatTarget, inputLine);
        else
            client.PublishMessage(selectedChannelName, inputLine);
        ScrollToBottom();
        return;
    }
    // For "\msg Ana hi" the command is "\msg" and the argument "Ana hi". Without a blank, find
    // returns npos, so substr takes the whole line as the command and the argument stays empty.
    const std::size_t blank = inputLine.find(' ');
    const std::string command = inputLine.substr(0, blank);
    const std::string argument = blank == std::string::npos ? std::string() : inputLine.substr(blank + 1);
    const std::vector<std::string> parts = SplitArguments(argument);
    if (command == "\\help") PostHelpToCurrentChannel();
    if (command == "\\state") {
        int status = 0;
        if (parts.empty() || !ReadStatus(parts[0], status)) {
            PostHelpToCurrentChannel();
        } else {
            // The typed text goes last because OnStatusUpdate reads the last entry: "\state 3 brb"
            // sends status 3 with "i am state 0" and then "brb".
            std::vector<std::string> messages{"i am state 0"};
            if (parts.size() > 1) messages.push_back(parts[1]);
            client.SetOnlineStatus(status, messages);
        }
    } else if (command == "\\subscribe" || command == "\\s") {
        if (parts.empty())
            PostHelpToCurrentChannel();
        else
            client.Subscribe(parts, HistoryLengthToFetch);
    } else if (command == "\\unsubscribe" || command == "\\u") {
        if (parts.empty())
            PostHelpToCurrentChannel();
        else
            client.Unsubscribe(parts);
    } else if (command == "\\clear") {
        // A private chat is removed, so its labels are emptied by hand. A public channel stays
        // subscribed and is redrawn from its emptied list.
        if (doingPrivateChat) {
            client.RemovePrivateChannel(selectedChannelName);
            SetText(CurrentChannelText, "");
            SetText(CurrentChannelTextMini, "");
        } else if (ChatChannel* channel = client.TryGetChannel(selectedChannelName)) {
            channel->ClearMessages();
            ShowChannel(selectedChannelName);
        }
    } else if (command == "\\msg") {
        // The user, then the message: split once at a blank or a comma.
        const std::size_t cut = argument.find_first_of(" ,");
        const std::string user = argument.substr(0, cut);
        if (user.empty()) {
            PostHelpToCurrentChannel();
        } else if (cut != std::string::npos && cut + 1 < argument.size()) {
            // Taken from the argument and not from parts, so the message keeps its blanks and
            // commas: "Ana hi, there" sends "hi, there" to "Ana". A name with nothing after it
            // sends nothing.
            client.SendPrivateMessage(user, argument.substr(cut + 1));
        }
    } else if (command == "\\join" || command == "\\j") {
        if (parts.empty()) {
            PostHelpToCurrentChannel();
        } else if (channelToggles.count(parts[0])) {
            ShowChannel(parts[0]);
        } else {
            // No ShowChannel is needed here, since OnSubscribed shows the channel once the
            // subscription is confirmed.
            client.Subscribe({parts[0]}, HistoryLengthToFetch);
        }
    } else {
        engine::Debug::Log("The command '" + command + "' is invalid.");
    }
    ScrollToBottom();
}

// The help is added to the label only, not to the channel's messages, so the next ShowChannel of
// any channel replaces it.
void kx_LobbyChat::PostHelpToCurrentChannel() {
    if (engine::ui::Text* label = CurrentChannelText.get()) label->SetText(label->text() + HelpText);
}

// Adds the text to the local channel under the sender "Bot" without publishing or redrawing; it
// appears at the next ShowChannel of that channel.
void kx_LobbyChat::AddMessageToSelectedChannel(const std::string& msg) {
    ChatChannel* channel = chatClient_ ? chatClient_->TryGetChannel(selectedChannelName) : nullptr;
    if (!channel) {
        engine::Debug::Log("AddMessageToSelectedChannel failed to find channel: " + selectedChannelName);
        return;
    }
    channel->Add("Bot", engine::net::ChatMessage{false, msg, {}});
}

// Makes a channel the selected one and redraws it from the client's copy. The selection changes
// only after the channel is found, so an empty or unknown name leaves both the selection and the
// text as they were.
void kx_LobbyChat::ShowChannel(const std::string& channelName) {
    if (channelName.empty()) return;
    ChatChannel* channel = chatClient_ ? chatClient_->TryGetChannel(channelName) : nullptr;
    if (!channel) {
        engine::Debug::Log("ShowChannel failed to find channel: " + channelName);
        return;
    }
    selectedChannelName = channelName;
    SetText(ChannelText, engine::ToUpper(channelName));
    // What players wrote shows as written: its markup is neutralised.
    SetText(CurrentChannelText, kx_Extensions::EscapeRichText(channel->ToStringMessages()));
    // The mini label shows the newest message alone, pairing the last entry of Messages with the
    // last of Senders. The count is checked first because back() on an empty list is undefined.
    if (channel->MessageCount() > 0) {
        const engine::net::ChatMessage& last = channel->Messages.back();
        // A binary message has no text to show, so its size stands in: 64 bytes read as "(64
        // bytes)".
        const std::string text = last.binary ? "(" + std::to_string(last.bytes.size()) + " bytes)" : last.text;
        SetText(CurrentChannelTextMini,
                engine::Format("{0}: {1}", kx_Extensions::EscapeRichText(channel->Senders.back()),
                               kx_Extensions::EscapeRichText(text)));
    }
    // Setting the toggles without notifying keeps their change handlers from running while they
    // are matched to the selection.
    for (auto& [key, toggle] : channelToggles)
        if (engine::ui::Toggle* t = toggle.get()) t->SetIsOnWithoutNotify(key == channelName);
    // Stopping the pending scroll first means a burst of messages leads to one scroll, 0.2 s after
    // the last redraw. The name must stay the same in both calls, or the old routine is not found.
    StopCoroutine("ScrollLater");
    StartCoroutine(ScrollLater(), "ScrollLater");
}

engine::Routine kx_LobbyChat::ScrollLater() {
    co_await engine::WaitForSeconds(0.2f);
    ScrollToBottom();
}

void kx_LobbyChat::ScrollToBottom() {
    if (kx_LobbyChatScroll* scroll = kx_LobbyChatScroll::Instance()) scroll->ScrollToBottom();
}

// ---- chat listener -------------------------------------------------------------

void kx_LobbyChat::DebugReturn(ChatDebugLevel level, const std::string& message) {
    if (level == ChatDebugLevel::Error)
        engine::Debug::LogError(message);
    else if (level == ChatDebugLevel::Warning)
        engine::Debug::LogWarning(message);
    else
        engine::Debug::Log(message);
}

void kx_LobbyChat::OnConnected() {
    if (!HasChatAppId()) return;
    // The history length asks for earlier messages along with the subscription.
    if (!ChannelsToJoinOnConnect.empty()) chatClient_->Subscribe(ChannelsToJoinOnConnect, HistoryLengthToFetch);
    SetText(UserIdText, "Connected as " + Network().NickName());
    SetActive(ChatPanel, true);
    chatClient_->SetOnlineStatus(engine::net::ChatUserStatus::Online);
    // Shows the name selected so far; OnSubscribed replaces it when the channels have been joined.
    SetText(ChannelText, engine::ToUpper(selectedChannelName));
    // The game data is read only when it is cached; otherwise the button stays hidden.
    const kx_GameData* data = kx_GameData::isDataCached() ? kx_GameData::Instance() : nullptr;
    SetActive(ChatButton, data && data->UseLobbyChat);
    chatClient_->SetOnlineStatus(engine::net::ChatUserStatus::Online);
    engine::Debug::Log("Lobby Chat connected");
}

// Only the status line changes: the panel and the messages already drawn are left as they are.
void kx_LobbyChat::OnDisconnected() {
    SetText(UserIdText, "Chat Disconnected! <color=yellow>Tap to Reconnect</color>");
    engine::Debug::Log("Lobby chat disconnected");
}

// Greets every channel in the list, then selects the first, so joining "a" and "b" shows "a". The
// selection matters because OnGetMessages redraws the selected channel only.
void kx_LobbyChat::OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>&) {
    for (const std::string& channel : channels) chatClient_->PublishMessage(channel, "says 'hi'.");
    if (!channels.empty()) ShowChannel(channels.front());
}

void kx_LobbyChat::OnUnsubscribed(const std::vector<std::string>& channels) {
    for (const std::string& name : channels) {
        auto it = channelToggles.find(name);
        if (it == channelToggles.end()) {
            engine::Debug::Log("Can't unsubscribe from channel '" + name +
                               "' because you are currently not subscribed to it.");
            continue;
        }
        // The toggle's object is destroyed before the map entry is erased, since erasing
        // invalidates the iterator that leads to it.
        if (engine::ui::Toggle* toggle = it->second.get()) engine::Destroy(toggle->gameObject());
        channelToggles.erase(it);
        engine::Debug::Log("Unsubscribed from channel '" + name + "'.");
        // When the channel on screen is the one that was left, the first remaining toggle in the
        // map's order takes over the selection.
        if (name == selectedChannelName && !channelToggles.empty()) {
            auto first = channelToggles.begin();
            ShowChannel(first->first);
            if (engine::ui::Toggle* toggle = first->second.get()) toggle->SetIsOn(true);
        }
    }
}

// The delivered messages are not read here, because ShowChannel draws from the client's own list.
// Messages of other channels show once that channel is selected.
void kx_LobbyChat::OnGetMessages(const std::string& channel, const std::vector<std::string>&,
                                 const std::vector<engine::net::ChatMessage>&) {
    if (channel == selectedChannelName) ShowChannel(selectedChannelName);
}

void kx_LobbyChat::OnPrivateMessage(const std::string&, const engine::net::ChatMessage& message,
                                    const std::string& channel) {
    if (channelToggles.count(channel)) engine::Debug::Log("Skipping creation for an existing channel toggle.");
    if (message.binary) engine::Debug::Log("Message with byte[].Length: " + std::to_string(message.bytes.size()));
    // A private message is drawn at once only when its chat is selected. ShowChannel takes the
    // sender from the channel, so the parameter stays unnamed.
    if (selectedChannelName == channel) ShowChannel(channel);
}

// Status changes are only logged, not shown to the player. The message is empty when the update
// carries none or its list is empty.
void kx_LobbyChat::OnStatusUpdate(const std::string& user, int status, bool gotMessage,
                                  const std::vector<std::string>& messages) {
    const std::string message = gotMessage && !messages.empty() ? messages.back() : std::string();
    engine::Debug::LogWarning("status: " + engine::Format("{0} is {1}. Msg:{2}", user, status, message));
}

}  // namespace Vantor
