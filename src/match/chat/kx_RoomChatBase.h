#pragma once
// The scene's chat as other parts see it: submit from the touch buttons,
// local lines, showing the chat. The concrete chat derives from it.

#include <string>

#include "foundation/update/kx_Behaviour.h"

namespace Vantor {

class kx_RoomChatBase : public kx_Behaviour {
public:
    bool isChatAvailable = true;
    bool IsChatAvailable() const { return isChatAvailable; }
    void SetIsChatAvailable(bool value) { isChatAvailable = value; }

    // The scene's chat (found by search and cached), or null.
    static kx_RoomChatBase* Instance();

    virtual void SetChat(const std::string& text) = 0;
    virtual void SetChatLocally(const std::string& line) = 0;
    virtual void OnSubmit() = 0;
    virtual void OnTeamSubmit() = 0;
    virtual void OnGlobalSubmit() = 0;
    virtual void SetActiveUI(bool active) = 0;
};

}  // namespace Vantor
