/*
 * Gives access to the scene's pickup manager through a reference cached separately for each
 * thread.
 */
#include "weapons/pickups/kx_GunPickUpManagerBase.h"

#include "foundation/types/SceneSingleton.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_GunPickUpManagerBase> t_instance;
}

kx_GunPickUpManagerBase* kx_GunPickUpManagerBase::Instance() { return FindCachedInScene(t_instance); }

}  // namespace Vantor
