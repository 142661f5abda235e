#pragma once
// What player code shows on the match HUD without knowing it: the HUD's hub
// and panels listen, and without a HUD nothing happens (or, for the two
// questions, the asker's own fallback applies).

#include <memory>
#include <string>

#include "foundation/events/kx_Event.h"
#include "platform/render/Sprite.h"

namespace Vantor {

struct kx_HudEvents {
    // The local player's state icon (standing, crouching, ...).
    static thread_local kx_Event<const std::shared_ptr<engine::Sprite>&> onLocalStateIcon;
    // The context prompt: shown with the input's name and what it does, or hidden while it shows
    // that description.
    static thread_local kx_Event<bool, const std::string&, const std::string&> onInteractionPrompt;
    // The transform the game-pad pointer goes under; null when no HUD answers.
    static thread_local kx_EventList<engine::Transform*> askPointerParent;
    // Shows or hides the HUD while the touch layout is edited; false when no HUD answers.
    static thread_local kx_EventList<bool, bool> askShowHud;
};

}  // namespace Vantor
