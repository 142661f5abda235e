#pragma once
// The in-match text chat: the last lines on the HUD, and writing to everybody
// or to the own team. A line travels as event 105 {"sender", "target", "chat"}
// and shows when it comes back; a team line goes only to the sender and its
// team mates.

#include <string>
#include <vector>

#include "match/chat/kx_RoomChatBase.h"
#include "platform/net/NetValue.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace Vantor {

class kx_RoomChat : public kx_RoomChatBase {
    KX_BEHAVIOUR(kx_RoomChat)
public:
    enum class MessageTarget : std::int32_t { All = 0, Team = 1 };

    int messageBufferLenght = 7;
    engine::Ref<engine::GameObject> chatUIRoot;
    engine::Ref<engine::ui::InputField> chatInputField;
    engine::Ref<engine::ui::Text> chatText;
    std::vector<std::string> messages;
    MessageTarget messageTarget = MessageTarget::All;
    engine::Ref<engine::ui::Image> joyStick;

    bool CanUseTheChat() const { return canUseTheChat_; }
    void SetCanUseTheChat(bool value) { canUseTheChat_ = value; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void SetChat(const std::string& text) override;
    void SetChatLocally(const std::string& line) override;
    void OnSubmit() override;
    void OnTeamSubmit() override;
    void OnGlobalSubmit() override;
    void SetActiveUI(bool active) override;
    void SubmitInputField() { OnSubmit(); }
    // Fades the lines out over 2 s.
    void HideChat();
    // Rebuilds the label from the kept lines.
    void Refresh();

    // Sends a chat line as event 105: to everybody, or to the local player and its team mates.
    static void SendChatLine(MessageTarget target, const std::string& text);
    // The shown line of a received 105 from `sender`, or empty when it is dropped (a team line of another
    // team, a malformed payload). Text other than a radio line's yellow colour shows with its markup neutralised.
    static std::string LineFor(const engine::net::NetHashtable& data, std::int32_t sender);

private:
    void OnChatEvent(const engine::net::NetHashtable& data, std::int32_t sender);
    void AddLine(const std::string& line);

    bool canUseTheChat_ = true;
};

}  // namespace Vantor
