/*
 * Passes a decal request from static callers to the scene's decal manager, whose lookup goes
 * through a reference cached per thread.
 */
#include "weapons/fx/kx_BulletDecalManagerBase.h"

#include "foundation/types/SceneSingleton.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_BulletDecalManagerBase> t_instance;
}

kx_BulletDecalManagerBase* kx_BulletDecalManagerBase::Instance() { return FindCachedInScene(t_instance); }

void kx_BulletDecalManagerBase::InstantiateDecal(const engine::RaycastHit& hit) {
    if (auto* manager = Instance()) manager->InstanceDecal(hit);
}

}  // namespace Vantor
