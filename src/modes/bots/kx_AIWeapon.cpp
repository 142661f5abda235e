/*
 * Copies the gun's catalogue entry on the first call; without game data a default entry is kept
 * instead.
 */
#include "modes/bots/kx_AIWeapon.h"

#include "foundation/config/kx_GameData.h"

namespace Vantor {

const kx_GunInfo& kx_AIWeapon::Info() {
    if (!info_) {
        const kx_GameData* data = kx_GameData::Instance();
        info_ = data ? data->GetWeapon(GunID) : kx_GunInfo{};
    }
    return *info_;
}

}  // namespace Vantor
