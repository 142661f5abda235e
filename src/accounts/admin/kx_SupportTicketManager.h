#pragma once
// The staff's support ticket review: lists the open tickets, shows one and sends its reply.
// The backend serves it to staff accounts only, by the session of the request.

#include <string>
#include <vector>

#include "accounts/admin/kx_SupportTicket.h"
#include "accounts/backend/SignwellResult.h"
#include "accounts/backend/kx_SignwellBase.h"

namespace engine::ui {
class InputField;
class Text;
}  // namespace engine::ui

namespace Vantor {

class kx_SupportTicketManager : public kx_SignwellBase {
public:
    engine::Ref<engine::GameObject> TicketViewUI;
    engine::Ref<engine::GameObject> TicketTemplate;  // hidden once the rows are made
    std::string ticketTemplateName;                   // the row template its copies are made from
    engine::Ref<engine::Transform> TicketsPanel;
    engine::Ref<engine::ui::Text> MessageText, TitleText, NameText;
    engine::Ref<engine::ui::InputField> ReplyInput;
    engine::Ref<kx_SupportTicket> CurrentTicket;
    std::vector<engine::Ref<kx_SupportTicket>> rows;

    void LoadTickets();
    void SelectTicket(kx_SupportTicket* ticket);
    void Reply();
    static std::string SanitazeText(const std::string& text);
    // What a ticket's text becomes before it is sent: no "|" and no "&" (the list's separators).
    static std::string CleanTicketText(const std::string& text);
    // The tickets of a list reply; entries too short or with fewer than five parts are skipped.
    static std::vector<kx_SupportTicket::Ticket> ParseTickets(const std::string& text);
    // The replies, as they arrive.
    void OnTicketsReply(const SignwellResult& result);
    void OnReplyReply(const SignwellResult& result);

    void Start() override;
};

}  // namespace Vantor
