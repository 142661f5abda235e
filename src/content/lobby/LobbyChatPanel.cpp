/*
 * Builds the lobby chat under a given canvas and wires it to one kx_LobbyChat component on the
 * chat's root object. The builder creates labels, buttons, a channel tab and the input field,
 * stores them in the component's fields, and sends user actions back through handlers that call
 * the component. The handlers hold a Ref and test it first, so input that arrives after the
 * component is gone does nothing. The connection line, show button and last-message line hang on
 * the root, while the channel name, tabs, messages and input sit on the inner panel.
 */
#include "content/lobby/LobbyChatPanel.h"

#include "accounts/lobby/chat/kx_LobbyChat.h"
#include "accounts/lobby/chat/kx_LobbyChatScroll.h"
#include "content/ui/Widgets.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

using namespace engine;
using namespace content::widgets;

namespace content::lobby {

namespace {

// The tab of one channel: choosing it shows the channel.
void AddChannelTab(GameObject* tabs, Vantor::kx_LobbyChat* chat, const std::string& channel, int index) {
    // Tabs are spaced 90 apart at a width of 86, which leaves a gap of 4: index 0 goes to x 50 and
    // index 1 would go to 140.
    GameObject* tab = Place(Child(tabs, "Tab " + channel), Vector2(0, 0.5f), Vector2(50 + 90.0f * index, 0),
                            Vector2(86, 26));
    Fill(tab, Color(1, 1, 1, 0.12f));
    Label(tab, "Name", channel);
    auto* toggle = tab->AddComponent<ui::Toggle>();
    Ref<Vantor::kx_LobbyChat> self(chat);
    toggle->onValueChanged.AddListener([self, channel](bool on) {
        // The event carries the new state, and a tab being switched off must not show its own
        // channel.
        if (on && self) self.get()->ShowChannel(channel);
    });
    chat->channelToggles[channel] = toggle;
}

}  // namespace

void BuildLobbyChatPanel(GameObject* canvas) {
    GameObject* root = Place(Child(canvas, "Lobby Chat"), Vector2(0, 0), Vector2(200, 160), Vector2(380, 300));
    auto* chat = root->AddComponent<Vantor::kx_LobbyChat>();
    Ref<Vantor::kx_LobbyChat> self(chat);
    chat->ChatRoot = root;
    chat->Title = Place(Label(root, "Title", "LOBBY CHAT")->gameObject(), Vector2(0.5f, 1), Vector2(0, -12),
                        Vector2(360, 24));
    chat->StateText = Label(root, "State");
    Place(chat->StateText.get()->gameObject(), Vector2(0.5f, 1), Vector2(0, -36), Vector2(360, 20));
    // The connection line; a tap reconnects.
    ui::Button* user = MakeButton(root, "User", "", [self] {
        // A tap while connected is ignored, so a working connection is left alone.
        if (self && !self.get()->isConnected()) self.get()->Reconnect();
    });
    Place(user->gameObject(), Vector2(0.5f, 1), Vector2(0, -58), Vector2(360, 22));
    chat->UserIdText = user->GetComponentInChildren<ui::Text>();
    // Parented to the root and not to the panel, so deactivating the panel alone does not take
    // this button away with it.
    chat->ChatButton = Place(MakeButton(root, "Show", "CHAT", [self] {
                                 if (self) self.get()->SetShow();
                             })->gameObject(),
                             Vector2(1, 1), Vector2(-30, -12), Vector2(56, 22));

    GameObject* panel = Place(Child(root, "Panel"), Vector2(0.5f, 0), Vector2(0, 110), Vector2(380, 220));
    Fill(panel, Color(0.04f, 0.05f, 0.08f, 0.85f));
    chat->ChatPanel = panel;
    chat->ChannelText = Label(panel, "Channel");
    Place(chat->ChannelText.get()->gameObject(), Vector2(0.5f, 1), Vector2(0, -10), Vector2(360, 20));
    GameObject* tabs = Place(Child(panel, "Tabs"), Vector2(0.5f, 1), Vector2(0, -34), Vector2(360, 26));
    AddChannelTab(tabs, chat, "global", 0);

    GameObject* view = Place(Child(panel, "Messages"), Vector2(0.5f, 0.5f), Vector2(0, -4), Vector2(360, 110));
    auto* scroll = view->AddComponent<ui::ScrollRect>();
    chat->CurrentChannelText = Label(view, "Lines");
    Stretch(chat->CurrentChannelText.get()->gameObject());
    // The lines label is itself the scrolled content; no container sits between it and the view.
    scroll->SetContent(ui::RectTransform::Of(chat->CurrentChannelText.get()->gameObject()));
    view->AddComponent<Vantor::kx_LobbyChatScroll>()->scrollRect = scroll;
    chat->CurrentChannelTextMini = Label(root, "Last Message");
    Place(chat->CurrentChannelTextMini.get()->gameObject(), Vector2(0.5f, 0), Vector2(0, -12), Vector2(360, 20));

    GameObject* field = Place(Child(panel, "Input"), Vector2(0, 0), Vector2(150, 20), Vector2(290, 30));
    Fill(field, Color(1, 1, 1, 0.1f));
    auto* input = field->AddComponent<ui::InputField>();
    input->SetTextComponent(Stretch(Label(field, "Text")->gameObject())->GetComponent<ui::Text>());
    // The text passed in is ignored, because the component reaches the field itself through
    // InputFieldChat, set below.
    input->onEndEdit.AddListener([self](const std::string&) {
        if (self) self.get()->OnEnterSend();
    });
    chat->InputFieldChat = input;
    Place(MakeButton(panel, "Send", "SEND", [self] {
              if (self) self.get()->OnClickSend();
          })->gameObject(),
          Vector2(1, 0), Vector2(-40, 20), Vector2(70, 30));
}

}  // namespace content::lobby
