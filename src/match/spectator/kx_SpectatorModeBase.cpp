/*
 * Finds and caches the scene's spectator mode per thread, holds the request to enter as spectator,
 * and decides whether a team may be chosen.
 */
#include "match/spectator/kx_SpectatorModeBase.h"

#include "foundation/config/kx_GameData.h"
#include "foundation/types/SceneSingleton.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_SpectatorModeBase> t_instance;
}

thread_local bool kx_SpectatorModeBase::EnterAsSpectator = false;

kx_SpectatorModeBase* kx_SpectatorModeBase::Instance() { return FindCachedInScene(t_instance); }

bool kx_SpectatorModeBase::CanSelectTeam() {
    if (!isActive()) return true;
    const kx_GameData* data = kx_GameData::Instance();
    // Missing game data counts as permission, matching the default that kx_SpectatorMode uses on
    // leaving.
    return !data || data->onLeaveSpectatorMode == LeaveSpectatorModeAction::AllowSelectTeam;
}

}  // namespace Vantor
