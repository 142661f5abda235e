/*
 * Loads the tutorial in one step or two: OnStartTutorial() loads directly or disconnects first,
 * and OnDisconnected() then finishes the job.
 */
#include "accounts/lobby/zt_TutorialController.h"

#include "accounts/lobby/kx_LobbyUI.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "platform/core/Log.h"

namespace Vantor {

void zt_TutorialController::OnEnable() { listener_.Listen(this); }
void zt_TutorialController::OnDisable() { listener_.Stop(this); }

void zt_TutorialController::OnStartTutorial() {
    // Set before Disconnect(), because the callback tests it to tell this disconnect from others.
    isFromTutorial = true;
    auto& net = engine::net::Network();
    if (net.IsConnected() && !net.OfflineMode()) {
        engine::Debug::Log("Tutorial: leaving the room service first");
        kx_LobbyUI::ShowEmptyLoading(true);
        net.Disconnect();
        return;
    }
    LoadTutorial();
}

void zt_TutorialController::OnDisconnected(engine::net::DisconnectCause /*cause*/) {
    if (isFromTutorial) LoadTutorial();
}

void zt_TutorialController::LoadTutorial() {
    // Cleared first, so a later disconnect does not load the tutorial again.
    isFromTutorial = false;
    kx_LobbyUI::ShowEmptyLoading(false);
    kx_UtilityHelper::LoadLevel(kTutorialScene);
}

}  // namespace Vantor
