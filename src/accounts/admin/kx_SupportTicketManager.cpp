/*
 * Loads the support tickets into rows and sends the staff's answers. Start hides the detail view
 * and calls LoadTickets; OnTicketsReply parses the list and makes one row for each ticket, whose
 * click comes back through SelectTicket. That call sets CurrentTicket, which Reply needs before it
 * can post, and OnReplyReply clears it once the server confirms. Both requests use the same form
 * and URL and differ in their type number, 3 for the list and 4 for a reply.
 */
#include "accounts/admin/kx_SupportTicketManager.h"

#include "accounts/backend/kx_DataBase.h"
#include "accounts/backend/kx_DataBaseUtils.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/text/Split.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace Vantor {

namespace {
void SetLabel(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

// A staff form: the session says who acts; the name is the signed-in nickname.
SignwellForm StaffForm(int type) {
    // With nobody signed in the name is empty, and the hash is then made from that empty name.
    std::shared_ptr<LoginUserInfo> me = kx_DataBase::LocalUserInstance();
    const std::string name = me ? me->NickName : std::string();
    SignwellForm form;
    form.AddField("hash", kx_DataBaseUtils::CreateSecretHash(name));
    form.AddField("name", name);
    form.AddField("type", type);
    return form;
}
}  // namespace

std::string kx_SupportTicketManager::SanitazeText(const std::string& text) { return kx_DataBaseUtils::SanitazeString(text); }

std::string kx_SupportTicketManager::CleanTicketText(const std::string& text) {
    std::string clean = kx_DataBaseUtils::SanitazeString(text);
    // An "&" left in the text would split the ticket in two when the list is parsed, so "a&b" is
    // sent as "ab".
    std::erase(clean, '&');
    return clean;
}

// Entries are separated by "&" and their parts by "|", in the order title, message, reply, id,
// user. "Lag|Help me|Done|12|user7" gives ticket 12 of user7; isClose is not part of the text and
// stays false.
std::vector<kx_SupportTicket::Ticket> kx_SupportTicketManager::ParseTickets(const std::string& text) {
    std::vector<kx_SupportTicket::Ticket> tickets;
    for (const std::string& entry : engine::Split(text, '&')) {
        // Passes over empty pieces, such as one after a closing "&", without a warning.
        if (entry.size() < 3) continue;
        const std::vector<std::string> parts = engine::Split(entry, '|');
        if (parts.size() < 5) {
            engine::Debug::LogWarning("A support ticket entry with " + std::to_string(parts.size()) + " parts was skipped.");
            continue;
        }
        kx_SupportTicket::Ticket ticket;
        ticket.Title = parts[0];
        ticket.Message = parts[1];
        ticket.Reply = parts[2];
        ticket.ID = kx_DataBaseUtils::ToInt(parts[3]);
        ticket.User = parts[4];
        tickets.push_back(std::move(ticket));
    }
    return tickets;
}

void kx_SupportTicketManager::Start() {
    if (TicketViewUI) TicketViewUI->SetActive(false);
    LoadTickets();
}

void kx_SupportTicketManager::LoadTickets() {
    engine::Ref<kx_SupportTicketManager> self(this);
    WebRequest().POST(GetURL(kx_SignwellDataBase::URLType::Support), StaffForm(3), [self](const SignwellResult& result) {
        if (self) self->OnTicketsReply(result);
    });
}

void kx_SupportTicketManager::OnTicketsReply(const SignwellResult& result) {
    // A failed reload leaves the rows and the selected ticket as they were.
    if (result.isError()) {
        result.PrintError();
        return;
    }
    // A new list replaces the rows of an earlier one.
    for (const engine::Ref<kx_SupportTicket>& row : rows)
        if (row && row->gameObject() != TicketTemplate.get()) engine::Destroy(row->gameObject());
    rows.clear();
    // The selection pointed at one of the rows just removed, so it cannot outlive them.
    CurrentTicket = nullptr;
    for (const kx_SupportTicket::Ticket& ticket : ParseTickets(result.RawText())) {
        engine::GameObject* copy = engine::Templates::Instantiate(ticketTemplateName, TicketsPanel.get());
        kx_SupportTicket* row = copy ? copy->GetComponent<kx_SupportTicket>() : nullptr;
        if (!row) continue;
        row->GetInfo(ticket, this);
        // Switched on explicitly, so that the row shows whatever active state its template had.
        copy->SetActive(true);
        rows.push_back(row);
    }
    if (TicketTemplate) TicketTemplate->SetActive(false);
}

// The details come from the row's cached ticket, so selecting one sends no request.
void kx_SupportTicketManager::SelectTicket(kx_SupportTicket* ticket) {
    if (!ticket) return;
    CurrentTicket = ticket;
    const kx_SupportTicket::Ticket& info = ticket->cacheInfo;
    SetLabel(MessageText, info.Message);
    SetLabel(TitleText, info.Title);
    SetLabel(NameText, info.User);
    if (ReplyInput) ReplyInput->SetText(info.Reply.empty() ? "Reply..." : info.Reply);
    if (TicketViewUI) TicketViewUI->SetActive(true);
}

void kx_SupportTicketManager::Reply() {
    // Nothing is sent without a selected ticket, an input field and some text in it.
    if (!CurrentTicket || !ReplyInput || ReplyInput->text().empty()) return;
    SignwellForm form = StaffForm(4);
    form.AddField("id", CurrentTicket->cacheInfo.ID);
    form.AddField("reply", CleanTicketText(ReplyInput->text()));
    engine::Ref<kx_SupportTicketManager> self(this);
    WebRequest().POST(GetURL(kx_SignwellDataBase::URLType::Support), std::move(form), [self](const SignwellResult& result) {
        if (self) self->OnReplyReply(result);
    });
}

void kx_SupportTicketManager::OnReplyReply(const SignwellResult& result) {
    if (result.isError()) {
        result.PrintError();
        return;
    }
    // The word may stand anywhere in the body. On other answers the method returns before the
    // clearing below, so the typed reply and the selection are kept for another try.
    if (result.RawText().find("success") == std::string::npos) {
        engine::Debug::LogWarning("Unexpected support reply: " + result.RawText());
        return;
    }
    if (CurrentTicket) engine::Destroy(CurrentTicket->gameObject());
    CurrentTicket = nullptr;
    if (ReplyInput) ReplyInput->SetText("");
    SetLabel(MessageText, "");
    SetLabel(TitleText, "");
    SetLabel(NameText, "");
}

}  // namespace Vantor
