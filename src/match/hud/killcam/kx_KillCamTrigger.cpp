#include "match/hud/killcam/kx_KillCamTrigger.h"

#include "foundation/config/ModeRules.h"
#include "foundation/events/kx_EventHandler.h"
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
    // Where the mode says so, the camera waits until nobody is left alive.
    if (RulesOf(GetGameMode()).killCamOnlyWhenAllDead && !kx_EventHandler::askEveryoneDead.Raise()) return;
    kx_KillCamBase* killCam = kx_KillCamBase::Instance();
    if (!killCam) return;
    kx_KillCamBase::KillCamInfo info;
    info.RealPlayer = death.killerPlayer;
    info.TargetName = death.killer;
    info.GunID = death.gunID;
    info.Target = death.body;
    info.FallbackTarget = death.ragdoll;
    killCam->SetTarget(info);
    killCam->SetActive(true);
}

}  // namespace Vantor
