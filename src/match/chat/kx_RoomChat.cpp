/*
 * Carries chat both ways. OnUpdate reads the chat keys, which pick a target and open the field; a
 * second submit closes it and passes the text through SetChat to SendChatLine. Incoming events go
 * from OnChatEvent to LineFor, which checks and formats them, then into the messages buffer and
 * onto the screen. The open or closed state lives in the shared game data as isChating. The
 * network callback is held only while the component is enabled.
 */
#include "match/chat/kx_RoomChat.h"

#include "foundation/config/kx_GameData.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/text/Format.h"
#include "player/input/KorvaneJoystick.h"
#include "player/input/kx_GameInput.h"

namespace Vantor {

using engine::net::NetHashtable;
using engine::net::NetValue;
using engine::net::PlayerPtr;
using engine::net::PlayerRef;

namespace {
constexpr const char* kRadioOpen = "<color=yellow>";
constexpr const char* kRadioClose = "</color>";

std::string ShownText(const std::string& chat) {
    // The length test keeps the two tags from overlapping and the middle's length from wrapping
    // below zero. The shortest match has 14 + 8 = 22 characters and an empty middle.
    const std::string open(kRadioOpen), close(kRadioClose);
    // A radio line keeps its yellow colour; any other markup is shown as typed.
    if (chat.size() >= open.size() + close.size() && chat.compare(0, open.size(), open) == 0 &&
        chat.compare(chat.size() - close.size(), close.size(), close) == 0)
        return open + kx_Extensions::EscapeRichText(chat.substr(open.size(), chat.size() - open.size() - close.size())) +
               close;
    return kx_Extensions::EscapeRichText(chat);
}

bool IsRoomMate(const PlayerPtr& player) {
    const PlayerPtr local = kx_RoomNetwork::LocalPlayer();
    // The local player is not counted as a mate, since SendChatLine puts it on the target list
    // itself.
    return player && local && player->actorNumber() != local->actorNumber() &&
           kx_Extensions::GetPlayerTeam(player) == kx_Extensions::GetPlayerTeam(local);
}
}  // namespace

// Sending ---------------------------------------------------------------------------------

void kx_RoomChat::SendChatLine(MessageTarget target, const std::string& text) {
    const PlayerPtr local = kx_RoomNetwork::LocalPlayer();
    if (!kx_RoomNetwork::IsConnected() || !local || text.empty()) return;
    NetHashtable data;
    data.Set("sender", NetValue(PlayerRef{local->actorNumber()}));
    data.Set("target", NetValue(static_cast<std::int32_t>(target)));
    data.Set("chat", NetValue(text));
    if (target == MessageTarget::All) {
        if (kx_RoomNetwork* facade = kx_RoomNetwork::Instance()) facade->SendDataOverNetwork(EventCodes::Chat, data);
        return;
    }
    // A team line reaches the sender and its team mates only.
    engine::net::RaiseEventOptions options;
    // The sender is added by hand because the loop covers the other players only. This way its own
    // team line comes back as an event and is shown by the same path as everyone else's.
    options.targetActors.push_back(local->actorNumber());
    for (const PlayerPtr& player : kx_RoomNetwork::PlayerListOthers())
        if (IsRoomMate(player)) options.targetActors.push_back(player->actorNumber());
    engine::net::Network().RaiseEvent(EventCodes::Chat, NetValue(data), options, engine::net::SendOptions{false});
}

void kx_RoomChat::SetChat(const std::string& text) {
    if (!CanUseTheChat()) return;
    SendChatLine(messageTarget, text);
}

// Receiving -------------------------------------------------------------------------------

std::string kx_RoomChat::LineFor(const NetHashtable& data, std::int32_t sender) {
    // The payload comes from another client, so the keys, the value types and the target's range
    // are checked before anything is used. A missing "chat" or a target of 2 is logged and
    // dropped. An empty result tells OnChatEvent to ignore the message.
    const NetValue* targetValue = data.Find("target");
    const NetValue* chatValue = data.Find("chat");
    const std::int32_t* target = targetValue ? targetValue->Get<std::int32_t>() : nullptr;
    const std::string* chat = chatValue ? chatValue->Get<std::string>() : nullptr;
    if (!target || !chat || (*target != 0 && *target != 1)) {
        engine::Debug::LogWarningFormat("A chat message from player {0} was malformed and dropped.", sender);
        return {};
    }
    // Name and team are the sender's own, whatever the payload's "sender" says.
    const engine::net::RoomPtr room = kx_RoomNetwork::CurrentRoom();
    // The player is null when there is no room, the sender number is not positive or the room does
    // not know it. A line to all is then shown as anonymous, but a team line is dropped because
    // its team cannot be compared.
    const PlayerPtr player = room && sender > 0 ? room->GetPlayer(sender) : nullptr;
    const auto messageTarget = static_cast<MessageTarget>(*target);
    // The team is compared again on arrival, so a team line stays hidden from the other side
    // whatever target list it was sent with.
    if (messageTarget == MessageTarget::Team) {
        const PlayerPtr local = kx_RoomNetwork::LocalPlayer();
        if (!player || !local || kx_Extensions::GetPlayerTeam(player) != kx_Extensions::GetPlayerTeam(local)) return {};
    }
    // The nickname is escaped so that markup in it cannot restyle the line. With an empty
    // nickname, actor 3 saying hello to the team gives "[TEAM] [Player 3]:hello".
    std::string name;
    if (!player)
        name = "anonymous";
    else if (player->nickName().empty())
        name = engine::Format("Player {0}", player->actorNumber());
    else
        name = kx_Extensions::EscapeRichText(player->nickName());
    return engine::Format("[{0}] [{1}]:{2}", messageTarget == MessageTarget::Team ? "TEAM" : "ALL", name,
                          ShownText(*chat));
}

void kx_RoomChat::OnChatEvent(const NetHashtable& data, std::int32_t sender) {
    const std::string line = LineFor(data, sender);
    if (line.empty()) return;
    AddLine(line);
    Refresh();
    // The pending fade is dropped before a new one is set. With lines at 0 s and 8 s, the text
    // stays until 18 s instead of fading at 10 s.
    CancelInvoke("HideChat");
    if (chatText) chatText->CrossFadeAlpha(1, 0.3f, true);
    Invoke("HideChat", 10);
}

void kx_RoomChat::AddLine(const std::string& line) {
    messages.push_back(line);
    // One line is removed for each one added beyond the limit, oldest first: with a limit of 5,
    // the sixth line pushes out the first.
    if (static_cast<int>(messages.size()) > messageBufferLenght) messages.erase(messages.begin());
}

void kx_RoomChat::SetChatLocally(const std::string& line) { AddLine(line); }

void kx_RoomChat::Refresh() {
    if (!chatText) return;
    std::string text;
    for (const std::string& line : messages) text += line + "\n";
    chatText->SetText(text);
}

void kx_RoomChat::HideChat() {
    if (chatText) chatText->CrossFadeAlpha(0, 2, true);
}

// Input -----------------------------------------------------------------------------------

void kx_RoomChat::OnSubmit() {
    kx_GameData* data = kx_GameData::Instance();
    if (!data) return;
    // One call both opens and closes the chat, depending on the current state.
    data->isChating = !data->isChating;
    // While typing, the joystick image takes no touches, so they do not steer the player.
    if (joyStick) joyStick->raycastTarget = !data->isChating;
    SetActiveUI(data->isChating);
    engine::ui::InputField* field = chatInputField.get();
    if (data->isChating) {
        if (field) {
            // Cleared on opening, so the text of the last message is not sent again.
            field->SetText("");
            field->ActivateInputField();
        }
        return;
    }
    // Reached on closing only. An empty field still closes the chat, as SendChatLine drops empty
    // text.
    SetChat(field ? field->text() : std::string());
    if (field) field->DeactivateInputField();
}

void kx_RoomChat::OnTeamSubmit() {
    // Set before OnSubmit, since SetChat reads the target when the text is sent.
    messageTarget = MessageTarget::Team;
    OnSubmit();
}

void kx_RoomChat::OnGlobalSubmit() {
    messageTarget = MessageTarget::All;
    OnSubmit();
}

void kx_RoomChat::SetActiveUI(bool active) {
    if (chatInputField) chatInputField->gameObject()->SetActive(active);
}

void kx_RoomChat::OnUpdate() {
    if (!CanUseTheChat()) return;
    const kx_GameData* data = kx_GameData::Instance();
    if (!data) return;
    // The chat keys count only while the field is closed, so typing their letters in a message
    // does not toggle it.
    if (!data->isChating) {
        if (kx_GameInput::GeneralChat(GameInputType::Down)) {
            OnGlobalSubmit();
        } else if (kx_GameInput::TeamChat(GameInputType::Down)) {
            OnTeamSubmit();
        }
        return;
    }
    // Calls OnSubmit directly, which keeps the target chosen when the field was opened.
    if (engine::Input::GetKeyDown(engine::KeyCode::Return) || engine::Input::GetKeyDown(engine::KeyCode::KeypadEnter))
        OnSubmit();
}

// Life cycle ------------------------------------------------------------------------------

void kx_RoomChat::Awake() {
    kx_RoomChatBase::Awake();
    // Ties the name to the method, so that the Invoke and CancelInvoke calls elsewhere can refer
    // to it as a string.
    RegisterMethod("HideChat", [this] { HideChat(); });
}

void kx_RoomChat::Start() {
    // The flag is kept outside this component and could still be set from before, which would make
    // the first submit close instead of open.
    if (kx_GameData* data = kx_GameData::Instance()) data->isChating = false;
    if (!joyStick)
        if (KorvaneJoystick* stick = engine::FindObjectOfType<KorvaneJoystick>(true))
            joyStick = stick->GetComponent<engine::ui::Image>();
    Invoke("HideChat", 5);
    SetActiveUI(false);
    SetChatLocally(std::string(kx_GameTexts::OpenChatStart));
}

void kx_RoomChat::OnEnable() {
    kx_RoomChatBase::OnEnable();
    // Registered under this object as owner, the key by which OnDisable removes it. The lambda
    // holds a bare pointer, so the callback must not outlive the component.
    kx_RoomNetwork::AddNetworkCallback(EventCodes::Chat, this, [this](const NetHashtable& data, std::int32_t sender) { OnChatEvent(data, sender); });
}

void kx_RoomChat::OnDisable() {
    if (kx_RoomNetwork* facade = kx_RoomNetwork::Instance()) facade->RemoveCallbacks(this);
    kx_RoomChatBase::OnDisable();
}

}  // namespace Vantor
