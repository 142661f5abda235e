/*
 * Defines the Instance lookups of the crosshair, damage indicator and kill cam, each passing its
 * own per-thread reference to the shared scene search as the cache. The name plates' draw block
 * also lives here, per thread and initially off.
 */
#include "foundation/types/SceneSingleton.h"
#include "match/hud/kx_CrosshairBase.h"
#include "match/hud/kx_DamageIndicatorBase.h"
#include "match/hud/kx_KillCamBase.h"
#include "match/hud/kx_NamePlateBase.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_CrosshairBase> t_crosshair;
thread_local engine::Ref<kx_DamageIndicatorBase> t_indicator;
thread_local engine::Ref<kx_KillCamBase> t_killCam;
}  // namespace

thread_local bool kx_NamePlateBase::BlockDraw = false;

kx_CrosshairBase* kx_CrosshairBase::Instance() { return FindCachedInScene(t_crosshair); }
kx_DamageIndicatorBase* kx_DamageIndicatorBase::Instance() { return FindCachedInScene(t_indicator); }
kx_KillCamBase* kx_KillCamBase::Instance() { return FindCachedInScene(t_killCam); }

}  // namespace Vantor
