/*
 * Listens for deaths while enabled and, for the local player's own, fills a KillCamInfo from the
 * event, gives it to the kill camera and activates it.
 */
#include "match/hud/killcam/kx_KillCamTrigger.h"

#include "foundation/events/kx_EventHandler.h"
#include "match/flow/kx_GameManager.h"
#include "match/hud/kx_KillCamBase.h"

namespace Vantor {

void kx_KillCamTrigger::OnEnable() {
    kx_Behaviour::OnEnable();
    kx_EventHandler::onPlayerDied.Add(this, kx_ListenerOrder::KillCam,
                                      [this](const PlayerDied& death) { OnPlayerDied(death); });
}

void kx_KillCamTrigger::OnDisable() {
    kx_EventHandler::onPlayerDied.RemoveAll(this);
    kx_Behaviour::OnDisable();
}

void kx_KillCamTrigger::OnPlayerDied(const PlayerDied& death) {
    if (!death.local) return;
    // The match's mode may hold the camera back (its own spectating takes over).
    if (const kx_GameManager* manager = kx_GameManager::Instance(); manager && !manager->ShowKillCamOnLocalDeath()) return;
    // Without a kill camera in the scene the death passes with no view change.
    kx_KillCamBase* killCam = kx_KillCamBase::Instance();
    if (!killCam) return;
    kx_KillCamBase::KillCamInfo info;
    info.RealPlayer = death.killerPlayer;
    info.TargetName = death.killer;
    info.GunID = death.gunID;
    info.Target = death.body;
    info.FallbackTarget = death.ragdoll;
    // The target goes in first, so the camera is already placed and its card filled when it turns
    // active.
    killCam->SetTarget(info);
    killCam->SetActive(true);
}

}  // namespace Vantor
