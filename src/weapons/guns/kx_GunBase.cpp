/*
 * Resolves a gun's id to its catalogue entry and stores the magazine count, announcing each write.
 * Without game data both lookups return one blank entry per thread, so callers always get a valid
 * reference, but guns on that thread share it.
 */
#include "weapons/guns/kx_GunBase.h"

#include "foundation/config/kx_GameData.h"
#include "foundation/events/kx_EventHandler.h"

namespace Vantor {

namespace {
thread_local kx_GunInfo t_noEntry;
}

const kx_GunInfo& kx_GunBase::Info() const {
    const kx_GameData* data = kx_GameData::Instance();
    return data ? data->GetWeapon(GunID) : t_noEntry;
}

kx_GunInfo& kx_GunBase::MutableInfo() {
    kx_GameData* data = kx_GameData::Instance();
    // The empty test must come first, because the fallback to index 0 needs at least one entry.
    if (!data || data->AllWeapons.empty()) return t_noEntry;
    const bool inside = GunID >= 0 && GunID < static_cast<int>(data->AllWeapons.size());
    return data->AllWeapons[inside ? static_cast<std::size_t>(GunID) : 0];
}

void kx_GunBase::SetBulletsLeft(int value) {
    m_bulletsLeft = value;
    kx_EventHandler::DispatchLocalPlayerAmmoUpdate(value);
}

}  // namespace Vantor
