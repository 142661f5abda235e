#include "foundation/types/SceneSingleton.h"
#include "match/hud/kx_CrosshairBase.h"
#include "match/hud/kx_DamageIndicatorBase.h"
#include "match/hud/kx_KillCamBase.h"
#include "match/hud/kx_NamePlateBase.h"
#include "match/hud/kx_PauseMenuBase.h"
#include "match/hud/kx_PlayerScoreboardBase.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_CrosshairBase> t_crosshair;
thread_local engine::Ref<kx_DamageIndicatorBase> t_indicator;
thread_local engine::Ref<kx_KillCamBase> t_killCam;
thread_local engine::Ref<kx_PauseMenuBase> t_pauseMenu;
thread_local engine::Ref<kx_PlayerScoreboardBase> t_scoreboards;
}  // namespace

thread_local bool kx_NamePlateBase::BlockDraw = false;

kx_CrosshairBase* kx_CrosshairBase::Instance() { return FindCachedInScene(t_crosshair); }
kx_DamageIndicatorBase* kx_DamageIndicatorBase::Instance() { return FindCachedInScene(t_indicator); }
kx_KillCamBase* kx_KillCamBase::Instance() { return FindCachedInScene(t_killCam); }
kx_PauseMenuBase* kx_PauseMenuBase::Instance() { return FindCachedInScene(t_pauseMenu); }
kx_PlayerScoreboardBase* kx_PlayerScoreboardBase::Instance() { return FindCachedInScene(t_scoreboards); }

}  // namespace Vantor
