#pragma once
// The pop-up menu of a scoreboard row; what its options do is up to whoever
// listens to onScoreboardMenuAction.

#include <functional>
#include <string>

#include "foundation/events/kx_Event.h"
#include "foundation/update/kx_Behaviour.h"
#include "platform/net/Player.h"

namespace engine::ui {
class Button;
}

namespace Vantor {

class kx_ScoreboardPopUpMenuBase : public kx_Behaviour {
public:
    struct MenuOptions {
        std::string Title;
        bool AllowedForLocal = false;
        bool AllowedForBots = false;
        engine::Ref<engine::ui::Button> OptionButton;
    };

    // Raised with the index of the chosen option.
    static thread_local kx_Event<int> onScoreboardMenuAction;
    // The row's player the menu was opened for (null for a bot: see TargetBot).
    static thread_local engine::net::PlayerPtr TargetPlayer;
    static thread_local std::string TargetBot;

    // Shows the menu for a row: options not allowed for the local player or for bots are not interactable.
    virtual void Show(bool isLocalPlayer, bool isBot) = 0;
    virtual void Close() = 0;
};

}  // namespace Vantor
