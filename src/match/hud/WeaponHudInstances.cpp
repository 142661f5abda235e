#include "foundation/types/SceneSingleton.h"
#include "match/hud/kx_EquippedWeaponUIBase.h"
#include "match/hud/kx_WeaponLoadoutUIBase.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_EquippedWeaponUIBase> t_equipped;
thread_local engine::Ref<kx_WeaponLoadoutUIBase> t_loadout;
}  // namespace

kx_EquippedWeaponUIBase* kx_EquippedWeaponUIBase::Instance() { return FindCachedInScene(t_equipped); }
kx_WeaponLoadoutUIBase* kx_WeaponLoadoutUIBase::Instance() { return FindCachedInScene(t_loadout); }

}  // namespace Vantor
