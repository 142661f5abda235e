/*
 * Defines the HUD's events and questions, one separate set per thread, so a raise reaches only
 * listeners added on the same thread. Events call the live listeners by order key; questions also
 * return the last answer, or null or false when no listener is live.
 */
#include "foundation/events/kx_HudEvents.h"

namespace Vantor {

thread_local kx_Event<const std::shared_ptr<engine::Sprite>&> kx_HudEvents::onLocalStateIcon("onLocalStateIcon");
thread_local kx_Event<bool, const std::string&, const std::string&> kx_HudEvents::onInteractionPrompt(
    "onInteractionPrompt");
// The result starts as null, and a listener that throws leaves the earlier answer in place.
thread_local kx_EventList<engine::Transform*> kx_HudEvents::askPointerParent("askPointerParent");
// With two listeners answering true and then false, the asker gets false.
thread_local kx_EventList<bool, bool> kx_HudEvents::askShowHud("askShowHud");
thread_local kx_Event<bool> kx_HudEvents::onCrosshairAllowFade("onCrosshairAllowFade");
thread_local kx_Event<bool> kx_HudEvents::onShowMenu("onShowMenu");
thread_local kx_Event<bool> kx_HudEvents::onAutoTeam("onAutoTeam");
thread_local kx_Event<> kx_HudEvents::onSetUpUI("onSetUpUI");
thread_local kx_Event<> kx_HudEvents::onSetUpJoinButtons("onSetUpJoinButtons");
thread_local kx_Event<const std::string&, bool> kx_HudEvents::onWaitingPlayersText("onWaitingPlayersText");
thread_local kx_Event<> kx_HudEvents::onResetRound("onResetRound");
thread_local kx_Event<bool, bool, float> kx_HudEvents::onFinalFade("onFinalFade");
thread_local kx_Event<> kx_HudEvents::onResume("onResume");
thread_local kx_Event<bool> kx_HudEvents::onPlayerCanvas("onPlayerCanvas");
thread_local kx_Event<bool> kx_HudEvents::onMaxKillsUI("onMaxKillsUI");
thread_local kx_Event<bool> kx_HudEvents::onChangeTeamButton("onChangeTeamButton");
// The list keeps no past raises, so a listener added later misses this screen; askResumeScreen
// asks for it instead.
thread_local kx_Event<engine::Component*> kx_HudEvents::onResumeScreen("onResumeScreen");
thread_local kx_EventList<engine::Component*> kx_HudEvents::askResumeScreen("askResumeScreen");
thread_local kx_EventList<engine::GameObject*> kx_HudEvents::askKillZonePanel("askKillZonePanel");
thread_local kx_EventList<engine::ui::Text*> kx_HudEvents::askTimeText("askTimeText");
thread_local kx_EventList<Runtime::UI::kx_ConfirmationWindow*> kx_HudEvents::askLeaveRoomConfirmation(
    "askLeaveRoomConfirmation");

}  // namespace Vantor
