#pragma once
// One row of the staff's support ticket list.

#include <string>

#include "platform/core/Engine.h"

namespace engine::ui {
class Text;
}

namespace Vantor {

class kx_SupportTicketManager;

class kx_SupportTicket : public engine::Behaviour {
public:
    struct Ticket {
        std::string Title, Message, Reply;
        bool isClose = false;
        std::string User;
        int ID = 0;
    };

    engine::Ref<engine::ui::Text> TitleText;
    Ticket cacheInfo;
    engine::Ref<kx_SupportTicketManager> Manager;

    void GetInfo(const Ticket& info, kx_SupportTicketManager* manager);
    // The row's click.
    void Select();
};

}  // namespace Vantor
