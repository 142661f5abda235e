#pragma once
// What player and match code show on the match HUD without knowing it: the
// HUD's hub and panels listen, and without a HUD nothing happens (or, for the
// questions, the asker's own fallback applies). The match flow's calls go to
// the scene's one HUD hub through the HUD's binding (MatchHudBinding).

#include <memory>
#include <string>

#include "foundation/events/kx_Event.h"
#include "platform/render/Sprite.h"

namespace engine {
class Component;
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace Vantor {

namespace Runtime::UI {
class kx_ConfirmationWindow;
}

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
    // Lets the crosshair fade out (a sniper aimed in third person) or keeps it shown.
    static thread_local kx_Event<bool> onCrosshairAllowFade;

    // The match flow on the HUD hub: the pause menu shown or hidden, the automatic team choice
    // under way or over, the HUD set up, the team join buttons set up (forced), the waiting-players line, a new
    // round, the fade to black (in, then to the lobby) after a delay, the menu resumed, the
    // player canvas, the max-kills display, the change-team button.
    static thread_local kx_Event<bool> onShowMenu;
    static thread_local kx_Event<bool> onAutoTeam;
    static thread_local kx_Event<> onSetUpUI;
    static thread_local kx_Event<> onSetUpJoinButtons;
    static thread_local kx_Event<const std::string&, bool> onWaitingPlayersText;
    static thread_local kx_Event<> onResetRound;
    static thread_local kx_Event<bool, bool, float> onFinalFade;
    static thread_local kx_Event<> onResume;
    static thread_local kx_Event<bool> onPlayerCanvas;
    static thread_local kx_Event<bool> onMaxKillsUI;
    static thread_local kx_Event<bool> onChangeTeamButton;
    // The end-of-match screen enabled (it registers itself with the hub), and the one registered.
    static thread_local kx_Event<engine::Component*> onResumeScreen;
    static thread_local kx_EventList<engine::Component*> askResumeScreen;
    // The HUD's kill-zone warning panel; the hub's leave-the-room confirmation (null: none).
    static thread_local kx_EventList<engine::GameObject*> askKillZonePanel;
    // The match timer's text on the player bank (null: none).
    static thread_local kx_EventList<engine::ui::Text*> askTimeText;
    static thread_local kx_EventList<Runtime::UI::kx_ConfirmationWindow*> askLeaveRoomConfirmation;
};

}  // namespace Vantor
