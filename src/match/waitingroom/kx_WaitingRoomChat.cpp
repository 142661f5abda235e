/*
 * Sends the local player's chat text as a room event and turns chat events that arrive into lines
 * on a label. Sending adds nothing to the label: a line is written only in OnEvent, so the
 * sender's own words take the same path as everyone else's. OnEnable prepares the raise options
 * and the team colours and starts listening, and OnDisable stops it, so lines arriving while the
 * component is disabled are not collected.
 */
#include "match/waitingroom/kx_WaitingRoomChat.h"

#include "foundation/config/kx_GameData.h"
#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_Extensions.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/math/ColorUtility.h"
#include "platform/text/Format.h"

namespace Vantor {

using engine::net::NetHashtable;
using engine::net::NetValue;
using engine::net::Network;

// Thread-local, so OnEnable must have run on the thread that sends; before that the options hold
// their defaults.
thread_local engine::net::RaiseEventOptions kx_WaitingRoomChat::EventsAll;

namespace {
constexpr const char* kChatKey = "chat";
constexpr const char* kPlayerKey = "player";
}  // namespace

void kx_WaitingRoomChat::OnEnable() {
    if (ChatText) ChatText->SetText("");
    EventsAll = engine::net::RaiseEventOptions(engine::net::ReceiverGroup::All);
    listener_.Listen(this);
    // The cache is checked first so that opening the chat does not ask for game data that is not
    // there yet; the colours then keep their present values.
    if (kx_GameData::isDataCached())
        if (const kx_GameData* data = kx_GameData::Instance()) {
            team1Color = engine::ColorUtility::ToHtmlStringRGBA(data->Team1Color);
            team2Color = engine::ColorUtility::ToHtmlStringRGBA(data->Team2Color);
        }
}

void kx_WaitingRoomChat::OnDisable() { listener_.Stop(this); }

void kx_WaitingRoomChat::Update() {
    engine::ui::InputField* input = chatInput.get();
    if (!input) return;
    // An Enter press on an empty input is dropped here, before any send is tried.
    if ((engine::Input::GetKeyDown(engine::KeyCode::Return) || engine::Input::GetKeyDown(engine::KeyCode::KeypadEnter)) &&
        !input->text().empty())
        Send();
}

void kx_WaitingRoomChat::Send() {
    engine::ui::InputField* input = chatInput.get();
    if (!input) return;
    const std::string text = input->text();
    Send(text);
}

void kx_WaitingRoomChat::Send(const std::string& text) {
    // A refused send returns before the input is emptied, so the player keeps what was typed.
    if (!Network().InRoom() || text.empty() || !Network().LocalPlayer()) return;
    NetHashtable payload{{kChatKey, NetValue(text)},
                         {kPlayerKey, NetValue(engine::net::PlayerRef{Network().LocalPlayer()->actorNumber()})}};
    Network().RaiseEvent(EventCodes::Chat, NetValue(std::move(payload)), EventsAll, engine::net::SendOptions{false});
    if (engine::ui::InputField* input = chatInput.get()) input->SetText("");
}

std::string kx_WaitingRoomChat::FormatLine(const std::string& name, const std::string& text, bool oneTeamMode,
                                           Team team, const std::string& team1Color, const std::string& team2Color) {
    // Only the text is escaped here; the name goes into the line as the caller passes it.
    const std::string shown = kx_Extensions::EscapeRichText(text);
    if (oneTeamMode) return engine::Format("{0}: {1}", name, shown);
    // The colour is argument 2 although it comes first in the pattern, and it wraps the name only.
    // Any team other than Team1 takes team2Color.
    return engine::Format("<color=#{2}>{0}</color>: {1}", name, shown, team == Team::Team1 ? team1Color : team2Color);
}

void kx_WaitingRoomChat::OnEvent(const engine::net::EventData& event) {
    if (event.code != EventCodes::Chat) return;
    const NetHashtable* payload = event.table();
    if (!payload) return;
    const NetValue* chat = payload->Find(kChatKey);
    // Get gives null when "chat" holds something other than a string, so a wrong type is treated
    // like a missing text.
    const std::string* text = chat ? chat->Get<std::string>() : nullptr;
    // The line belongs to whoever raised the event, whatever its "player" says.
    const engine::net::PlayerPtr sender = Network().FindPlayer(event.sender);
    if (!text || !sender) {
        engine::Debug::LogWarning("Waiting-room chat: a line without its text or sender was ignored.");
        return;
    }
    const std::string line = FormatLine(kx_Extensions::NickNameAndRole(sender), *text, isOneTeamModeUpdate(),
                                        kx_Extensions::GetPlayerTeam(sender), team1Color, team2Color);
    if (engine::ui::Text* label = ChatText.get()) label->SetText(label->text() + "\n\n" + line);
}

}  // namespace Vantor
