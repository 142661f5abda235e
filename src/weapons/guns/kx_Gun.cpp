#include "weapons/guns/kx_Gun.h"

#include "foundation/config/kx_GameData.h"

namespace Vantor {

const kx_GunInfo& kx_Gun::Info() const {
    static const kx_GunInfo none;
    const kx_GameData* data = kx_GameData::Instance();
    if (!data || data->AllWeapons.empty()) return none;
    return data->GetWeapon(GunID);
}

}  // namespace Vantor
