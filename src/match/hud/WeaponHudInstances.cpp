/*
 * Resolves the weapon HUD's Instance lookups, each with its own per-thread cached reference. The
 * equipped-weapon and loadout panels fall back to the HUD hub when the scene search finds nothing;
 * the scope and pick-up panels use the scene search alone.
 */
#include "foundation/types/SceneSingleton.h"
#include "match/hud/kx_EquippedWeaponUIBase.h"
#include "match/hud/kx_PickUpUIBase.h"
#include "match/hud/kx_ScopeUIBase.h"
#include "match/hud/kx_UIReferences.h"
#include "match/hud/kx_WeaponLoadoutUIBase.h"
#include "platform/core/GameObject.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_EquippedWeaponUIBase> t_equipped;
thread_local engine::Ref<kx_WeaponLoadoutUIBase> t_loadout;
thread_local engine::Ref<kx_ScopeUIBase> t_scope;
thread_local engine::Ref<kx_PickUpUIBase> t_pickUp;

// The scene search, then the HUD hub's children (inactive included).
template <class T>
T* FindInSceneOrHud(engine::Ref<T>& cache) {
    if (T* found = FindCachedInScene(cache)) return found;
    kx_UIReferences* hud = kx_UIReferences::Instance();
    if (!hud) return nullptr;
    // Stored in the same cache the scene search uses. The result is null when the hub has no such
    // child, so callers must check.
    cache = hud->gameObject()->template GetComponentInChildren<T>(true);
    return cache.get();
}
}  // namespace

kx_EquippedWeaponUIBase* kx_EquippedWeaponUIBase::Instance() { return FindInSceneOrHud(t_equipped); }
kx_WeaponLoadoutUIBase* kx_WeaponLoadoutUIBase::Instance() { return FindInSceneOrHud(t_loadout); }
kx_ScopeUIBase* kx_ScopeUIBase::Instance() { return FindCachedInScene(t_scope); }
kx_PickUpUIBase* kx_PickUpUIBase::Instance() { return FindCachedInScene(t_pickUp); }

}  // namespace Vantor
