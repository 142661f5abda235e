#pragma once
// The waiting room's text chat (event 105 {"chat", "player"}, to everyone in
// the room, the sender too, unreliable). A line shows when its event comes
// back; the sender's name and team come from the event's sender and the text
// shows as written, its markup neutralised.

#include <string>

#include "foundation/net/ServiceListener.h"
#include "foundation/net/kx_NetworkHelper.h"
#include "platform/net/NetworkService.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace Vantor {

class kx_WaitingRoomChat : public kx_NetworkHelper, public engine::net::IOnEventCallback {
public:
    engine::Ref<engine::ui::Text> ChatText;
    engine::Ref<engine::ui::InputField> chatInput;
    static thread_local engine::net::RaiseEventOptions EventsAll;
    std::string team1Color = "0000FFFF", team2Color = "00FF00FF";  // 8-digit RGBA hex

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Sends the input's text (only in a room, only a non-empty text) and empties the input.
    void Send();
    void Send(const std::string& text);
    void OnEvent(const engine::net::EventData& event) override;

    // One chat line as shown.
    static std::string FormatLine(const std::string& name, const std::string& text, bool oneTeamMode, Team team,
                                  const std::string& team1Color, const std::string& team2Color);

private:
    ServiceListener listener_;
};

}  // namespace Vantor
