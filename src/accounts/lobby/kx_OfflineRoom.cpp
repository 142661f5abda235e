#include "accounts/lobby/kx_OfflineRoom.h"

#include "accounts/lobby/zt_OfflineModeManager.h"
#include "foundation/types/SceneSingleton.h"

namespace Vantor {

thread_local bool zt_OfflineModeManager::OfflineModeRoomInfo::IsOfflineMode = false;

namespace {
thread_local engine::Ref<kx_OfflineRoom> t_instance;
}

kx_OfflineRoom* kx_OfflineRoom::Instance() { return FindCachedInScene(t_instance); }

}  // namespace Vantor
