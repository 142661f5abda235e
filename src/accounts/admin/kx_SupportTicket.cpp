/*
 * Binds one ticket to its row: GetInfo caches the ticket and its manager, and Select hands the row
 * back to that manager.
 */
#include "accounts/admin/kx_SupportTicket.h"

#include "accounts/admin/kx_SupportTicketManager.h"
#include "platform/ui/Text.h"

namespace Vantor {

void kx_SupportTicket::GetInfo(const Ticket& info, kx_SupportTicketManager* manager) {
    Manager = manager;
    cacheInfo = info;
    if (TitleText) TitleText->SetText(info.Title);
}

void kx_SupportTicket::Select() {
    if (Manager) Manager->SelectTicket(this);
}

}  // namespace Vantor
