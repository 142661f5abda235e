#pragma once
// The interaction prompt of the zombie map's defences ("HOLD TO REPAIR", "TO
// OPEN"): the defences ask for it to be shown (with the input's name and what
// a click does) or hidden; the scene binds these to the HUD's prompt.

#include <functional>
#include <string>

#include "foundation/events/kx_Event.h"

namespace Vantor {

struct ZombiePrompt {
    // input name, description, the click's action
    static thread_local kx_Event<const std::string&, const std::string&, std::function<void()>> onShow;
    // description: hidden only while it shows that one
    static thread_local kx_Event<const std::string&> onHide;

    // The local player's interact input by its name on this platform.
    static std::string InteractInput();
    static void Show(const std::string& description, std::function<void()> action);
    static void Hide(const std::string& description);
};

}  // namespace Vantor
